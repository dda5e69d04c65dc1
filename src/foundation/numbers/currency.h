// The host's exact decimal number.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string_view>

namespace korvan {

/// A signed 80-bit count of millionths, laid out as the host has it. An operation that fails keeps the value.
struct CCurrency {
    static constexpr int kDecimals = 6;
    /// Room for the longest text and a terminator.
    static constexpr size_t kTextSize = 27;

    /// Two's complement, the least significant word first.
    std::array<uint16_t, 5> words{};

    static CCurrency FromMillionths(int64_t millionths);

    bool bIsNegative() const { return (words.back() & 0x8000) != 0; }
    void Negate();

    /// Makes a value that is not negative ten times larger and adds `digit`, '0' to '9'. False on overflow.
    bool bMulAddDigit(char16_t digit);

    /// Adds whole units exactly, as incrementing and decrementing need. False on overflow.
    bool bAddUnits(int32_t units);

    /// Reads blanks, a sign, digits, a point and six decimals, and ignores what follows; no digit at all is 0.
    /// Answers this, or null on overflow.
    CCurrency* pFromText(std::u16string_view text);

    /// Rounds to six decimals. Answers this, or null when the number does not fit or is not finite.
    CCurrency* pFromDouble(double number);

    double dToDouble() const;

    /// Writes the shortest decimal text and a terminator to `out`, which has kTextSize characters, and answers it.
    char16_t* pToText(char16_t* out) const;

    friend bool operator==(const CCurrency&, const CCurrency&) = default;
    friend std::strong_ordering operator<=>(const CCurrency& a, const CCurrency& b);
};

static_assert(sizeof(CCurrency) == 10);

/// Ten bytes that sort under memcmp as the values do.
std::array<uint8_t, sizeof(CCurrency)> MakeCurrencySortKey(const CCurrency& value);

}  // namespace korvan
