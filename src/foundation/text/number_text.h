// Numbers to and from decimal text, as in the "C" locale whatever locale the process has.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvan {

/// Room for any 64-bit integer and a terminator.
inline constexpr size_t kInt64TextSize = 21;

/// Write the digits and a terminator to `out`, which has kInt64TextSize characters, and answer it.
template <class Char>
Char* pUInt64ToText(uint64_t value, Char* out);
template <class Char>
Char* pInt64ToText(int64_t value, Char* out);

/// The integer at the start of the text, after white space and a sign; 0 when there is none. A number beyond the range
/// gives the nearest limit.
int64_t nTextToInt64(std::u16string_view text);
int32_t nTextToInt(std::u16string_view text);

/// The decimal number at the start of the text, whose exponent may be written with D as well as E. Anything else,
/// "INF" and hexadecimal included, gives 0.
double dTextToDouble(std::u16string_view text);

/// The number in the `count` characters from `start`. When the text ends among them, the missing digits count as zeros
/// with `allowShort`, and the answer is 0 without it.
int32_t nParseDigits(std::u16string_view text, size_t start, size_t count, bool allowShort);
int32_t nParseDigitsA(std::string_view text, size_t start, size_t count, bool allowShort);

}  // namespace korvan
