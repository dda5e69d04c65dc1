// A decimal number as the digits that carry its value, so that two writings of it can be compared, and so that one
// can tell whether a form with fewer digits or places keeps it whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvan {

class INumeric;

/// "-0012.500" and "-1.25e1" are both -125 with the last digit at the power -1. Zero has no digits and no sign.
struct DecimalDigits {
    bool negative = false;
    /// No zero at either end.
    std::string digits;
    /// The power of ten of the last digit.
    int64_t lastPower = 0;

    /// The decimal places that the number needs.
    uint64_t nPlaces() const { return lastPower < 0 ? static_cast<uint64_t>(-lastPower) : 0; }
    friend bool operator==(const DecimalDigits&, const DecimalDigits&) = default;
};

/// Blanks around, a sign, digits with at most one point, and an exponent; anything else has no digits.
std::optional<DecimalDigits> DecimalDigitsOf(std::u16string_view text);
std::optional<DecimalDigits> DecimalDigitsOf(INumeric& number);

}  // namespace korvan
