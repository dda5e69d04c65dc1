// A decimal number of up to 38 digits: the form in which the runtime calculates with everything but reals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace korvan::runtime {

using Int128 = __int128;

/// `exponent` is at most 38.
Int128 PowerOfTen(uint32_t exponent);

/// `units` / 10^`scale`. An operation answers nothing when its result would need more than 38 digits.
struct ExactNumber {
    Int128 units = 0;
    uint32_t scale = 0;

    /// Reads a sign, digits, a point or a comma, and an exponent; nothing else. Surplus decimals are rounded away.
    static std::optional<ExactNumber> FromText(std::string_view text);
    /// With all `scale` decimals.
    std::string ToText() const;

    bool bFits(uint32_t digits) const { return units < PowerOfTen(digits) && units > -PowerOfTen(digits); }
    /// Rounds a half away from zero.
    std::optional<ExactNumber> WithScale(uint32_t newScale) const;
    std::optional<ExactNumber> Times(const ExactNumber& other) const;

    /// The largest integer that is not larger, and what is left in units of 10^-38. Pairs order as their numbers do.
    std::pair<Int128, Int128> Split() const;
};

}  // namespace korvan::runtime
