// A typed value as a shared framework object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/ref_counted.h"
#include "korvan/item_type.h"
#include "korvan/typed_value.h"

namespace korvan {

class CErrorState;
class CHostString;
class CWideString;

/// Operations with "Value" in their name work on the held value itself. The virtual ones, and the tests built on them,
/// also find a value that a converter keeps in a buffer.
class CHostValue : public CRefCounted {
public:
    CHostValue() = default;

    CTypedValue& bGetTypedValue() { return value_; }
    const CTypedValue& bGetTypedValue() const { return value_; }
    eHostType nGetType() const { return value_.nGetType(); }
    bool bIsNull() const { return value_.bIsNull(); }
    bool bHasNoType() const { return nGetType() == HT_NONE; }
    eItemType nColumnTypeOfValue() const;

    /// The data form; null for a type that has no address.
    const void* pGetValueData() const;
    size_t nGetValueDataSize() const;
    size_t nGetValueTextSize() const;

    bool bAssignFrom(const CTypedValue& value);
    /// Copies the other's held value; without one, becomes a fresh NULL of the present type.
    void SetNullOfType(const CHostValue* other);
    bool bConvertToType(eHostType type);
    /// bRetype to the host type of a column type.
    bool bConvertToColumnType(eItemType type, bool noPadding, CErrorState* error);

    virtual bool bRetype(eHostType type, bool noPadding, CErrorState* error);
    virtual bool bGetAsTypedValue(CTypedValue& out) const { return bCopyValueOut(out); }
    virtual const void* pGetData() const { return pGetValueData(); }
    virtual size_t nGetDataSize() const { return nGetValueDataSize(); }
    bool bCopyValueOut(CTypedValue& out) const;

    /// Whether the held value equals `other`. NULL and untyped values equal each other and nothing else.
    bool nCompareHostValues(const CTypedValue& other) const;
    bool bHostValuesEqual(const CHostValue& other) const;
    /// The sum of the data's 32-bit words and of its remaining bytes.
    uint32_t nHashBuffer() const;

    // NULL and untyped values count as empty and as zero.
    bool bIsNullOrEmpty() const;
    bool bIsZeroNumber() const;
    bool bIsNullOrZero() const { return bIsNullOrEmpty() || bIsZeroNumber(); }

    /// The precision that the value has as a numeric; zeros and false when it cannot be one.
    bool bGetNumericPrecision(uint32_t& digits, uint32_t& decimals) const;

    bool bLoadFromFileEntry(std::u16string_view path, bool asBuffer, CErrorState* error);
    bool bSaveToFile(std::u16string_view path, CErrorState* error) const;

    /// The plain text, as nValueToText gives it.
    void CopyValueText(CWideString& out) const;

protected:
    CTypedValue value_;
};

/// DumpTypedValue of the object's value.
uint32_t GetValueTextOf(const CHostValue& object, CHostString& out, std::u16string_view prefix, bool withDetails);

}  // namespace korvan
