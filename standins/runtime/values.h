// Making and reading the values that a host program exchanges with the driver.
//
//     CTypedValue price = ValueAs(HT_CURRENCY, u"12.50"), count = 3, name = u"Ada";
//     int64_t n = IntegerOf(count);
//
// The runtime must have been loaded (see runtime.h). A value that does not convert throws std::invalid_argument.
#pragma once

#include <cstdint>
#include <string>

#include "korvan/typed_value.h"

namespace korvan::runtime {

/// Dates and times are written as digits, from the year or the hour down; separators may stand between them.
CTypedValue ValueAs(eHostType type, const CTypedValue& value);

// NULL reads as 0 or as the empty text; CTypedValue::bIsNull tells it apart.
int64_t IntegerOf(const CTypedValue& value);
double RealOf(const CTypedValue& value);
std::u16string TextOf(const CTypedValue& value);

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace korvan::runtime
