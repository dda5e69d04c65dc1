#include "foundation/text/number_text.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "foundation/text/code_pages.h"
#include "foundation/text/plain_text.h"

namespace korvan {
namespace {

template <class Number, class Char>
Char* pWriteDigits(Number value, Char* out) {
    char digits[kInt64TextSize];
    *std::copy(digits, std::to_chars(digits, std::end(digits), value).ptr, out) = 0;
    return out;
}

/// Takes white space and one sign off the front of `text`, and answers whether it was a minus.
bool bTakeSign(std::u16string_view& text) {
    text = TrimLeftSpacesWide(text);
    const bool isNegative = text.starts_with(u'-');
    if (isNegative || text.starts_with(u'+')) text.remove_prefix(1);
    return isNegative;
}

/// What a number without a sign comes to when a double cannot hold it: infinity or zero.
double dOutOfRange(std::u16string_view number) {
    const size_t exponentAt = std::min(number.find_first_of(u"eEdD"), number.size());
    const std::u16string_view digits = number.substr(0, exponentAt);
    const auto point = static_cast<int64_t>(std::min(digits.find(u'.'), digits.size()));
    const auto firstDigit = static_cast<int64_t>(digits.find_first_of(u"123456789"));
    const int64_t exponent = nTextToInt(number.substr(std::min(exponentAt + 1, number.size())));
    return point - firstDigit + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

template <class Char>
Char* pUInt64ToText(uint64_t value, Char* out) {
    return pWriteDigits(value, out);
}

template <class Char>
Char* pInt64ToText(int64_t value, Char* out) {
    return pWriteDigits(value, out);
}

template char* pUInt64ToText(uint64_t, char*);
template char16_t* pUInt64ToText(uint64_t, char16_t*);
template char* pInt64ToText(int64_t, char*);
template char16_t* pInt64ToText(int64_t, char16_t*);

int64_t nTextToInt64(std::u16string_view text) {
    const bool isNegative = bTakeSign(text);
    const uint64_t limit = uint64_t{INT64_MAX} + (isNegative ? 1 : 0);
    uint64_t magnitude = 0;
    for (size_t i = 0; i < text.size() && bIsDigit(text[i]); ++i) {
        const int digit = nDigitValue(text[i]);
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    return static_cast<int64_t>(isNegative ? 0 - magnitude : magnitude);
}

int32_t nTextToInt(std::u16string_view text) {
    return static_cast<int32_t>(std::clamp<int64_t>(nTextToInt64(text), INT32_MIN, INT32_MAX));
}

double dTextToDouble(std::u16string_view text) {
    const bool isNegative = bTakeSign(text);
    if (text.empty() || !(bIsDigit(text.front()) || text.front() == u'.')) return 0.0;

    text = text.substr(0, text.find_first_not_of(u"0123456789.eEdD+-"));
    std::string number;
    for (char16_t character : text)
        number += character == u'd' || character == u'D' ? 'E' : static_cast<char>(character);

    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::invalid_argument) return 0.0;
    if (error == std::errc::result_out_of_range) value = dOutOfRange(text.substr(0, end - number.data()));
    return isNegative ? -value : value;
}

int32_t nParseDigits(std::u16string_view text, size_t start, size_t count, bool allowShort) {
    if (start >= text.size()) return 0;
    const std::u16string_view digits = text.substr(start, count);
    if (digits.size() < count && !allowShort) return 0;
    auto value = static_cast<uint32_t>(nTextToInt(digits));
    for (size_t length = digits.size(); length < count && value != 0; ++length) value *= 10;
    return static_cast<int32_t>(value);
}

int32_t nParseDigitsA(std::string_view text, size_t start, size_t count, bool allowShort) {
    if (start >= text.size()) return 0;
    return nParseDigits(CodePageToWide(kCodePageWestern, text.substr(start, count)), 0, count, allowShort);
}

}  // namespace korvan
