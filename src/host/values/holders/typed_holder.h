// What the holders of all types share. No holder adds a field: each is only the behaviour of its type.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "korvan/typed_value.h"

namespace korvan {

/// The native form is the first `kSize` bytes of the value area; unless a holder says otherwise, so is the data form.
template <size_t kSize>
class CTypedHolder : public CValueHolder {
public:
    void SetType(eHostType type) { typeWord_ = type; }
    /// Turns a value area of zeros into the type's new value.
    void Initialise() {}

    void CopyTo(CTypedValue& target) const override { CopyAs(target, nGetType(), area_); }
    uint32_t nGetSize(uint64_t& size) const override { return nAnswer(size, kSize); }
    uint32_t nGetAddress(const void*& address) const override { return nAnswer(address, area_); }
    uint32_t nRead(void* destination) const override { return nCopyOut(destination, area_, kSize); }
    uint32_t nGetDataSize(uint64_t& size) const override { return nAnswer(size, kSize); }
    uint32_t nGetDataAddress(const void*& address) const override { return nAnswer(address, area_); }
    uint32_t nReadData(void* destination) const override { return nCopyDataOut(destination, nDataSize()); }
    uint32_t nReadText(void* destination) const override {
        uint64_t size = 0;
        nGetTextSize(size);
        return nCopyDataOut(destination, size);
    }

protected:
    eHostType nGetType() const { return static_cast<eHostType>(typeWord_ & kTypeCodeMask); }

    template <class T>
    T Load() const {
        T native;
        std::memcpy(static_cast<void*>(&native), area_, sizeof native);
        return native;
    }

    template <class T>
    uint32_t nStore(const T& native) {
        return nCopyOut(area_, &native, sizeof native);
    }

    /// Makes `target` a value of `type` with these flags, and gives `value` to its nSetValue.
    void CopyAs(CTypedValue& target, eHostType type, const void* value) const {
        if (&target.holder() == this) return;
        target.ClearFlags();
        ChangeValueType(target, type);
        target.holder().nSetValue(value);
        target.SetFlags(typeWord_);
    }

    template <class Out, class Value>
    static uint32_t nAnswer(Out& out, Value value) {
        out = value;
        return kValueDone;
    }

    static uint32_t nCopyOut(void* destination, const void* source, size_t size) {
        if (size != 0) std::memmove(destination, source, size);
        return kValueDone;
    }

    /// Takes at most `room` of the bytes into the value area, and fills the rest of the room with zeros.
    uint32_t nFillArea(size_t room, const void* data, uint64_t length) {
        const size_t taken = data ? std::min<uint64_t>(length, room) : 0;
        nCopyOut(area_, data, taken);
        std::memset(area_ + taken, 0, room - taken);
        return kValueDone;
    }

private:
    uint64_t nDataSize() const {
        uint64_t size = 0;
        nGetDataSize(size);
        return size;
    }

    uint32_t nCopyDataOut(void* destination, size_t size) const {
        const void* data = nullptr;
        const uint32_t code = nGetDataAddress(data);
        return bValueFailed(code) ? code : nCopyOut(destination, data, size);
    }
};

/// For the types whose value area holds one pointer.
using CPointerHolder = CTypedHolder<sizeof(void*)>;

}  // namespace korvan
