// Conversion, arithmetic and comparison of typed values, all done by the host, and the text of a value.
//
// Every operation answers a code of "korvan/host_type.h"; test it with bValueFailed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "korvan/typed_value.h"

namespace korvan {

class CHostString;
class CWideString;

/// Converts in place and keeps the flags. A failure leaves the value as it was.
uint32_t ConvertValueType(CTypedValue& value, eHostType type);

/// The same into another value, which spares a copy. A failure leaves `result` as it was.
uint32_t nConvertValue(const CTypedValue& value, eHostType type, CTypedValue& result);
/// The same for a value of another type, given by its value area and its type word, whose flags the result takes.
uint32_t nConvertArea(const void* area, uint16_t typeWord, eHostType type, CTypedValue& result);

/// nConvertArea for a number in its native form, as a value of type `from`, without flags, would hold it.
template <class Native>
uint32_t nConvertNative(eHostType from, const Native& native, eHostType type, CTypedValue& result) {
    static_assert(sizeof native <= kValueAreaSize);
    alignas(void*) std::byte area[kValueAreaSize] = {};
    std::memcpy(area, &native, sizeof native);
    return nConvertArea(area, from, type, result);
}

/// Makes `value` the owner of a value area that a calculation of the host wrote.
void TakeHostResult(CTypedValue& value, eHostType type, const void* result);

// The result is NULL when an operand is.
uint32_t nNegateValue(const CTypedValue& source, CTypedValue& result, eHostType typeHint = HT_NONE);
uint32_t nMultiplyValues(const CTypedValue& a, const CTypedValue& b, CTypedValue& result, eHostType typeHint = HT_NONE);

// With a NULL operand these answer kValueNullOperand and leave the last argument alone.
uint32_t nCompareValues(const CTypedValue& a, const CTypedValue& b, int32_t& order);
uint32_t nValuesEqual(const CTypedValue& a, const CTypedValue& b, bool& equal);
uint32_t nValuesDiffer(const CTypedValue& a, const CTypedValue& b, bool& differ);
uint32_t nValueNotLess(const CTypedValue& a, const CTypedValue& b, bool& notLess);

/// `prefix`, then the value's text, or "<Empty>", "<NULL>" or "<ERROR>". Details are its type, size and bytes.
uint32_t DumpTypedValue(CHostString& out, const CTypedValue& value, std::u16string_view prefix, bool withDetails);

/// The same text without a prefix; "<NULL>" for no value.
uint32_t nValueToText(CWideString& out, const CTypedValue* value, bool withDetails = false);

}  // namespace korvan
