// One value of the host language, as both sides lay it out and pass it to each other.
//
// A value carries its behaviour with it: a holder, built in place by whichever side last changed the type. So a value
// that the driver has filled must be destroyed, or given another type, before the driver is unloaded.
//
// What a host supplies. The library exports none of the members below that are not defined in this header: each side
// brings its own, and only the layout and the holder's slots cross. So a host that declares `CTypedValue v;` defines,
// in a source of its own, at least the members of CValueHolder that are not defined here (they make the holder of a
// value without type, whose vtable the default constructor needs), and whichever of CTypedValue's and of the free
// functions it calls. Then, for each type that it hands to the driver, it derives a holder from CValueHolder, builds it
// in place of the bare one, and sets `typeWord_` and the value area itself.
//
// - A value that the host hands over is read through its holder's slots; the driver may call any of them, so every
//   holder answers each, with kValueNotSupported where its type has no such form.
// - A value that the driver fills (every `CTypedValue*` that an operation writes) may come in of any type; the
//   simplest is one without type. Unless its type word is already the one that the driver gives it, the driver calls
//   its holder's Destroy and builds a holder of its own in its place. The host then reads it through the slots, never
//   by its own code for that type, and destroys it through the Destroy slot.
// - The leading 32 bits are 0 and read by no one. The native forms in the value area are those of host_type.h; a
//   string is the pointer of services.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <string_view>

#include "korvan/host_type.h"
#include "korvan/interface.h"

namespace korvan {

class CTypedValue;

/// What a value of a host object type points to.
class IHostObject {
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;

protected:
    ~IHostObject() = default;
};

inline constexpr size_t kValueAreaSize = 20;
inline constexpr size_t kBlock32Size = 32;

#pragma pack(push, 2)

/// The operations that depend on a value's type; this class itself is the holder of a value without type. They answer
/// the codes of host_type.h. A setter leaves the flags alone, and the value too when it fails.
///
/// The *native form* is what the value area holds (for a string, its handle). The *data form* is the bytes that the
/// value stands for, a text with its terminator. The *text form* is the data form without the terminator.
class CValueHolder {
public:
    /// Releases what the value owns.
    virtual void Destroy() {}
    /// Gives `target` this type, value and flags. Strings and objects are shared; a copied interface is never NULL.
    virtual void CopyTo(CTypedValue& target) const;

    virtual uint32_t nGetSize(uint64_t& size) const;
    virtual uint32_t nGetAddress(const void*& address) const;
    /// For a string, `destination` is a valid handle, which comes to share it.
    virtual uint32_t nRead(void* destination) const;
    virtual uint32_t nGetDataSize(uint64_t& size) const;
    virtual uint32_t nGetDataAddress(const void*& address) const;
    virtual uint32_t nReadData(void* destination) const;

    /// Sets the data form from `length` bytes, and reads no more.
    virtual uint32_t nSetFromBuffer(const void* data, uint64_t length);
    /// Takes the address of a native form; for owned texts and objects, the pointer itself.
    virtual uint32_t nSetValue(const void* value);

    virtual uint32_t nGetAnsiTextAddress(const char*& text) const;
    virtual uint32_t nGetWideTextAddress(const char16_t*& text) const;
    virtual uint32_t nGetCharCount(uint64_t& count) const;
    virtual Bool32 bIsNotNegative() const { return true; }
    virtual uint32_t nGetTextSize(uint64_t& size) const { return nGetDataSize(size); }
    virtual uint32_t nReadText(void* destination) const { return nReadData(destination); }
    virtual uint32_t nIncrement() { return kValueNotSupported; }
    virtual uint32_t nDecrement() { return kValueNotSupported; }

    // Lengths count bytes. A text type converts the text; any other takes its bytes as nSetFromBuffer does.
    virtual uint32_t nSetFromAnsi(const char* text, uint64_t length);
    virtual uint32_t nSetFromAnsiZ(const char* text);
    virtual uint32_t nSetFromWide(const char16_t* text, uint64_t length);
    virtual uint32_t nSetFromWideZ(const char16_t* text);
    virtual uint32_t nSetFromAnsiCodePage(uint32_t codePage, const char* text, uint64_t length);
    virtual uint32_t nSetFromAnsiCodePageZ(uint32_t codePage, const char* text);
    virtual uint32_t nSetFromWideCodePage(uint32_t codePage, const char16_t* text, uint64_t length);
    virtual uint32_t nSetFromWideCodePageZ(uint32_t codePage, const char16_t* text);
    /// For owned texts `length` counts characters, and kReserveWholeLength makes room for them however short `text` is.
    virtual uint32_t nSetBuffer(const void* text, uint64_t length, uint32_t flags);

    static constexpr uint32_t kReserveWholeLength = 1;

protected:
    friend class CTypedValue;

    CValueHolder() = default;
    ~CValueHolder() = default;

    uint16_t typeWord_ = HT_NONE;
    std::byte area_[kValueAreaSize] = {};
};

/// NULL is a flag on top of a type. A value belongs to one owner and is not locked.
class CTypedValue {
public:
    /// No type, not NULL.
    CTypedValue() { BuildBareHolder(); }
    /// Zero or empty; untyped when nothing can hold `type`.
    explicit CTypedValue(eHostType type);
    /// A value of `type` set through CValueHolder::nSetFromBuffer.
    CTypedValue(eHostType type, const void* data, size_t length);
    CTypedValue(int32_t number) : CTypedValue(HT_INT4, &number, sizeof number) {}
    CTypedValue(int64_t number) : CTypedValue(HT_INT8, &number, sizeof number) {}
    CTypedValue(double number) : CTypedValue(HT_REAL8, &number, sizeof number) {}
    CTypedValue(std::u16string_view text) : CTypedValue(HT_STRING, text.data(), text.size() * sizeof(char16_t)) {}
    CTypedValue(const char16_t* text) : CTypedValue(std::u16string_view(text)) {}
    CTypedValue(const CTypedValue& other);
    CTypedValue& operator=(const CTypedValue& other);
    ~CTypedValue() { holder().Destroy(); }

    /// A value of a fixed-size `type` from its native form: `Of(HT_DATETIME, date)`.
    template <class T>
    static CTypedValue Of(eHostType type, const T& native) {
        return CTypedValue(type, &native, sizeof native);
    }
    static CTypedValue Null(eHostType type);

    CValueHolder& holder() { return *std::launder(reinterpret_cast<CValueHolder*>(holder_)); }
    const CValueHolder& holder() const { return *std::launder(reinterpret_cast<const CValueHolder*>(holder_)); }

    uint16_t nGetTypeWord() const { return holder().typeWord_; }
    eHostType nGetType() const { return static_cast<eHostType>(nGetTypeWord() & kTypeCodeMask); }
    bool bIsNull() const { return (nGetTypeWord() & kNullFlag) != 0; }
    bool bIsNullOrUntyped() const { return bIsNull() || nGetType() == HT_NONE; }
    /// Sets the NULL flag; type and bytes stay.
    void MarkNull() { holder().typeWord_ |= kNullFlag; }
    /// Replaces both flags by those of `typeWord`.
    void SetFlags(uint16_t typeWord) {
        holder().typeWord_ = (nGetTypeWord() & ~kValueFlags) | (typeWord & kValueFlags);
    }
    void ClearFlags() { SetFlags(0); }

    /// The value area, which is aligned for UTF-16 only.
    void* area() { return holder().area_; }
    const void* area() const { return holder().area_; }

    /// The native form, which must be a `T`: `As<int32_t>()`, `As<INumeric*>()`. Nothing is converted.
    template <class T>
    T As() const {
        static_assert(sizeof(T) <= kValueAreaSize);
        T native;
        std::memcpy(static_cast<void*>(&native), area(), sizeof native);
        return native;
    }

    // Views of the text form, valid until the value changes. Each is empty for a type that has no such form.
    std::span<const std::byte> bytes() const;
    std::string_view ansiText() const;
    std::u16string_view wideText() const;

    /// Becomes a value of `type`, without flags, set through CValueHolder::nSetFromBuffer.
    uint32_t nAssign(eHostType type, const void* data, size_t length);
    /// Becomes an HT_STRING, without flags.
    uint32_t nAssignText(std::u16string_view text) {
        return nAssign(HT_STRING, text.data(), text.size() * sizeof(char16_t));
    }

private:
    friend void ChangeValueType(CTypedValue& value, eHostType type, bool keepBytes);
    friend void MoveTypedValue(CTypedValue& target, CTypedValue& source);

    void BuildBareHolder() { new (holder_) CValueHolder; }

    uint32_t leading_ = 0;
    std::byte holder_[sizeof(CValueHolder)];
};

#pragma pack(pop)

static_assert(sizeof(CTypedValue) == 34 && alignof(CTypedValue) == 2);

/// Makes `value` a zero or empty value of `type` without flags, unless its whole type word already is `type`. With
/// `keepBytes` the value area stays, and the caller puts a value of the new type there.
void ChangeValueType(CTypedValue& value, eHostType type, bool keepBytes = false);

/// Copies type, value and flags; `operator=` does the same.
CTypedValue& AssignTypedValue(CTypedValue& target, const CTypedValue& source);

/// Gives `target` the type, value and flags of `source`, which is left without type. What the value owns changes
/// hands and is neither copied nor shared.
void MoveTypedValue(CTypedValue& target, CTypedValue& source);

}  // namespace korvan
