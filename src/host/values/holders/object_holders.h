// The holders of values that point to something: objects of the host, of COM or of the driver, and borrowed bytes.
#pragma once

#include "foundation/ref_counted.h"
#include "foundation/runtime_services.h"
#include "host/runtime_binding.h"
#include "host/values/holders/typed_holder.h"
#include "korvan/numeric.h"

namespace korvan {

/// Bytes are never taken for the address of an object.
template <class Object>
class CObjectHolder : public CPointerHolder {
public:
    void CopyTo(CTypedValue& target) const override { CopyAs(target, nGetType(), pGetObject()); }
    uint32_t nSetFromBuffer(const void*, uint64_t) override { return kValueNotSupported; }

protected:
    Object* pGetObject() const { return Load<Object*>(); }
    static Object* pAsObject(const void* value) { return static_cast<Object*>(const_cast<void*>(value)); }

    template <class Out>
    static uint32_t nRefuse(Out& out) {
        out = {};
        return kValueNotSupported;
    }
};

/// One reference on an object that has AddRef and Release.
template <class Object>
class CCountedObjectHolder : public CObjectHolder<Object> {
public:
    void Destroy() override { nSetValue(nullptr); }

    uint32_t nSetValue(const void* value) override {
        Object* dropped = this->pGetObject();
        Object* taken = this->pAsObject(value);
        if (taken == dropped) return kValueDone;
        if (taken) taken->AddRef();
        if (dropped) dropped->Release();
        return this->nStore(taken);
    }
};

/// The same for an object of the host or of COM, whose copy has no flags.
template <class Interface>
class CInterfaceHolder : public CCountedObjectHolder<Interface> {
public:
    void CopyTo(CTypedValue& target) const override {
        CCountedObjectHolder<Interface>::CopyTo(target);
        target.ClearFlags();
    }
};

/// A numeric object of its own. There is none only when the runtime lends no proxy.
class CNumericHolder : public CObjectHolder<INumeric> {
public:
    void Initialise() {
        if (gProxyInterface) nStore(gProxyInterface->pCreateNumeric(0, 0, 0));
    }
    void Destroy() override {
        if (pGetObject() && gProxyInterface) gProxyInterface->ReleaseNumeric(pGetObject());
    }

    uint32_t nGetDataSize(uint64_t& size) const override { return nAnswer(size, kNumericRecordSize); }
    uint32_t nGetDataAddress(const void*& address) const override { return nRefuse(address); }
    uint32_t nReadData(void* destination) const override {
        if (!pGetObject()) return kValueNotSupported;
        pGetObject()->WriteRecord(destination);
        return kValueDone;
    }
    uint32_t nReadText(void* destination) const override { return nReadData(destination); }
    Bool32 bIsNotNegative() const override { return !pGetObject() || !pGetObject()->bIsNegative(); }

    uint32_t nSetValue(const void* value) override {
        if (!pGetObject() || !value) return kValueNotSupported;
        pGetObject()->Assign(pAsObject(value));
        return kValueDone;
    }
    uint32_t nSetFromBuffer(const void* data, uint64_t length) override {
        return pGetObject() ? pGetObject()->nSetFromRecord(data, length) : kValueNotSupported;
    }
};

/// A delegate of its own, which has no data form.
class CDelegateHolder : public CObjectHolder<IDelegate> {
public:
    void Initialise() {
        if (gErrorService) nStore(gErrorService->pCreateDelegate());
    }
    void Destroy() override {
        if (pGetObject()) pGetObject()->Release();
    }

    /// Adds a reference for the caller.
    uint32_t nRead(void* destination) const override {
        if (pGetObject()) pGetObject()->AddRef();
        return CObjectHolder::nRead(destination);
    }
    uint32_t nGetDataSize(uint64_t& size) const override { return nRefuse(size); }
    uint32_t nGetDataAddress(const void*& address) const override { return nRefuse(address); }

    uint32_t nSetValue(const void* value) override {
        if (!pGetObject()) return kValueNotSupported;
        pGetObject()->Assign(value);
        return kValueDone;
    }
};

class CDataRefHolder : public CPointerHolder {
public:
    void CopyTo(CTypedValue& target) const override {
        const auto bytes = Load<Bytes>();
        CopyAs(target, HT_DATA_REF, bytes.data);
        target.holder().nSetFromBuffer(bytes.data, bytes.length);
    }

    uint32_t nGetDataSize(uint64_t& size) const override { return nAnswer(size, Load<Bytes>().length); }
    uint32_t nGetDataAddress(const void*& address) const override { return nAnswer(address, Load<Bytes>().data); }
    uint32_t nSetValue(const void* value) override { return nSetFromBuffer(value, 0); }
    uint32_t nSetFromBuffer(const void* data, uint64_t length) override { return nStore(Bytes{data, length}); }

private:
    struct Bytes {
        const void* data;
        uint64_t length;
    };
};

}  // namespace korvan
