/*
 * Answers questions about one held typed value and changes it, mostly by passing the work to the
 * value's holder or to the shared value operations. Hashing, the tests for empty and zero, and the
 * text output read through virtual methods, so a subclass that overrides these changes their
 * results. The zero and precision tests convert a private copy, while bConvertToType changes the
 * held value in place. Failure codes become a plain bool or an empty result on the way out.
 */
#include "host/values/host_value.h"

#include <cstring>

#include "datamodel/descriptions/column_types.h"
#include "foundation/text/wide_string.h"
#include "host/values/value_file.h"
#include "host/values/value_operations.h"
#include "korvan/numeric.h"

namespace korvan {

eItemType CHostValue::nColumnTypeOfValue() const { return nColumnTypeOfValueType(nGetType()); }

// The code can be ignored because data starts out null. The pointer may lead into the value's own
// area, so it must not be used after the value changes or dies.
const void* CHostValue::pGetValueData() const {
    const void* data = nullptr;
    value_.holder().nGetDataAddress(data);
    return data;
}

size_t CHostValue::nGetValueDataSize() const {
    uint64_t size = 0;
    value_.holder().nGetDataSize(size);
    return size;
}

size_t CHostValue::nGetValueTextSize() const {
    uint64_t size = 0;
    value_.holder().nGetTextSize(size);
    return size;
}

bool CHostValue::bAssignFrom(const CTypedValue& value) {
    value_ = value;
    return true;
}

void CHostValue::SetNullOfType(const CHostValue* other) {
    if (other) {
        value_ = other->value_;
        return;
    }
    // With a flag set the type word matches no type, so the value is built anew.
    value_.MarkNull();
    ChangeValueType(value_, nGetType());
    // The rebuilt holder starts without flags, so the mark set before the rebuild is gone and has
    // to be set again.
    value_.MarkNull();
}

bool CHostValue::bConvertToType(eHostType type) { return !bValueFailed(ConvertValueType(value_, type)); }

// Calls the virtual bRetype, so a subclass can act on noPadding and error; the base version
// ignores both and leaves error untouched.
bool CHostValue::bConvertToColumnType(eItemType type, bool noPadding, CErrorState* error) {
    return bRetype(nValueTypeOfColumnType(type), noPadding, error);
}

bool CHostValue::bRetype(eHostType type, bool, CErrorState*) { return bConvertToType(type); }

bool CHostValue::bCopyValueOut(CTypedValue& out) const {
    out = value_;
    return true;
}

bool CHostValue::nCompareHostValues(const CTypedValue& other) const {
    if (value_.bIsNullOrUntyped() || other.bIsNullOrUntyped()) {
        return value_.bIsNullOrUntyped() && other.bIsNullOrUntyped();
    }
    bool equal = false;
    // A comparison that fails counts as unequal, so false does not prove that the two values could
    // be compared.
    return !bValueFailed(nValuesEqual(value_, other, equal)) && equal;
}

// An object equals itself without any comparison, even where comparing its value would fail.
bool CHostValue::bHostValuesEqual(const CHostValue& other) const {
    return this == &other || nCompareHostValues(other.value_);
}

uint32_t CHostValue::nHashBuffer() const {
    const auto* data = static_cast<const uint8_t*>(pGetData());
    const size_t size = data ? nGetDataSize() : 0;
    uint32_t sum = 0;
    size_t at = 0;
    for (uint32_t word; at + sizeof word <= size; at += sizeof word) {
        // Copied with memcpy because the data may lie at any alignment. The sum wraps at 32 bits:
        // on a little-endian machine the bytes 01 00 00 00 02 03 give 1 + 2 + 3 = 6.
        std::memcpy(&word, data + at, sizeof word);
        sum += word;
    }
    for (; at < size; ++at) sum += data[at];
    return sum;
}

bool CHostValue::bIsNullOrEmpty() const {
    if (value_.bIsNullOrUntyped()) return true;
    if (!bIsTextKind(nGetType())) return false;
    const size_t unit = bIsWideTextKind(nGetType()) ? sizeof(char16_t) : sizeof(char);
    // The size is tested first, since the data may be null or shorter than one character.
    return nGetDataSize() < unit || std::memcmp(pGetData(), u"", unit) == 0;
}

bool CHostValue::bIsZeroNumber() const {
    if (value_.bIsNullOrUntyped()) return true;
    if (!bIsNumberKind(nGetType())) return false;
    CTypedValue copy;
    if (!bGetAsTypedValue(copy)) return true;
    // A value that does not convert to a real counts as not zero, whereas one that could not be
    // fetched has already counted as zero.
    return !bValueFailed(ConvertValueType(copy, HT_REAL8)) && copy.As<double>() == 0.0;
}

bool CHostValue::bGetNumericPrecision(uint32_t& digits, uint32_t& decimals) const {
    digits = decimals = 0;
    CTypedValue copy;
    if (!bGetAsTypedValue(copy) || bValueFailed(ConvertValueType(copy, HT_NUMERIC))) return false;
    auto* numeric = copy.As<INumeric*>();
    if (!numeric) return false;
    digits = numeric->nGetDigits();
    decimals = numeric->nGetDecimals();
    return true;
}

bool CHostValue::bLoadFromFileEntry(std::u16string_view path, bool asBuffer, CErrorState* error) {
    return bLoadValueFromFile(value_, path, asBuffer, error);
}

bool CHostValue::bSaveToFile(std::u16string_view path, CErrorState* error) const {
    return bSaveValueToFile(value_, path, error);
}

void CHostValue::CopyValueText(CWideString& out) const {
    CTypedValue copy;
    bGetAsTypedValue(copy);
    nValueToText(out, &copy);
}

uint32_t GetValueTextOf(const CHostValue& object, CHostString& out, std::u16string_view prefix, bool withDetails) {
    CTypedValue copy;
    object.bGetAsTypedValue(copy);
    return DumpTypedValue(out, copy, prefix, withDetails);
}

}  // namespace korvan
