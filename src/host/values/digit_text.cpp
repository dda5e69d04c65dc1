#include "host/values/digit_text.h"

#include <algorithm>
#include <type_traits>

#include "foundation/calendar/calendar_date.h"
#include "foundation/text/number_text.h"
#include "foundation/text/plain_text.h"

namespace korvan {
namespace {

template <class Char>
bool bHasOnlyDigits(std::basic_string_view<Char> text) {
    constexpr auto kLargest = static_cast<Char>(~0);
    text = UpToZero(text);
    return std::all_of(text.begin(), text.end(), [](Char c) { return bIsDigit(c) || c == ' ' || c == kLargest; });
}

/// A field of a digit text, which may end among its digits.
template <class Char>
int32_t nDigitField(std::basic_string_view<Char> digits, size_t start, size_t count) {
    if constexpr (std::is_same_v<Char, char>) {
        return nParseDigitsA(digits, start, count, true);
    } else {
        return nParseDigits(digits, start, count, true);
    }
}

template <class Text>
void ParseTime(CCalendarDate& date, Text digits) {
    const auto field = [&](size_t start, size_t count) { return nDigitField(digits, start, count); };
    CCalendarDate time;
    time.bSetHour(field(0, 2));
    time.bSetMinute(field(2, 2));
    time.bSetSecond(field(4, 2));
    time.bSetMillisecond(field(6, 3));
    date.bAddMilliseconds(int64_t{time.nGetMillisecondsOfDay()} - date.nGetMillisecondsOfDay());
}

template <class Text>
uint32_t PackDate(Text digits) {
    const auto field = [&](size_t start, size_t count) -> uint32_t { return nDigitField(digits, start, count); };
    return field(0, 4) << 16 | (field(4, 2) & 0xFF) << 8 | (field(6, 2) & 0xFF);
}

}  // namespace

bool bIsDigitText(std::string_view text) { return bHasOnlyDigits(text); }
bool bIsDigitText(std::u16string_view text) { return bHasOnlyDigits(text); }
void ParseTimeText(CCalendarDate& date, std::string_view digits) { ParseTime(date, digits); }
void ParseTimeTextW(CCalendarDate& date, std::u16string_view digits) { ParseTime(date, digits); }
uint32_t PackDateText(std::string_view digits) { return PackDate(digits); }
uint32_t PackDateTextW(std::u16string_view digits) { return PackDate(digits); }

}  // namespace korvan
