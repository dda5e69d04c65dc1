/*
 * Turns driver values into C++ values and back through one conversion call. Each reader asks for
 * the widest type of its kind, and a value that cannot be converted ends in std::invalid_argument.
 */
#include "standins/runtime/values.h"

#include <stdexcept>

#include "foundation/text/code_pages.h"
#include "host/values/value_operations.h"

namespace korvan::runtime {
namespace {

// A NULL or untyped value never reaches the conversion: a new value of the wanted type stands in,
// so readers need no branch of their own.
CTypedValue ReadAs(eHostType type, const CTypedValue& value) {
    return value.bIsNullOrUntyped() ? CTypedValue(type) : ValueAs(type, value);
}

}  // namespace

CTypedValue ValueAs(eHostType type, const CTypedValue& value) {
    CTypedValue converted;
    if (bValueFailed(nConvertValue(value, type, converted))) {
        throw std::invalid_argument("a value of type " + std::to_string(value.nGetType()) +
                                    " does not convert to type " + std::to_string(type));
    }
    return converted;
}

int64_t IntegerOf(const CTypedValue& value) { return ReadAs(HT_INT8, value).As<int64_t>(); }
double RealOf(const CTypedValue& value) { return ReadAs(HT_REAL8, value).As<double>(); }
// The text is copied because the converted value is a temporary that ends with this expression.
std::u16string TextOf(const CTypedValue& value) { return std::u16string(ReadAs(HT_STRING, value).wideText()); }

std::string ToUtf8(std::u16string_view text) { return WideToCodePage(kCodePageUtf8, text); }

std::u16string FromUtf8(std::string_view text) { return CodePageToWide(kCodePageUtf8, text); }

}  // namespace korvan::runtime
