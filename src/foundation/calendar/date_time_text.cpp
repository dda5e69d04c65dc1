#include "foundation/calendar/date_time_text.h"

#include <algorithm>

#include "foundation/text/number_text.h"
#include "foundation/text/text_buffer.h"

namespace korvan {
namespace {

constexpr size_t kMonthAt = 4, kDayAt = 6, kTimeAt = CCalendarDate::kDateDigits;
constexpr size_t kMinuteAt = 2, kSecondAt = 4, kMillisecondAt = 6;
constexpr size_t kDateTimeDigits = CCalendarDate::kDateDigits + CCalendarDate::kTimeDigits;

/// The number in `count` characters from `start`, of which those beyond the end are zeros.
int32_t nReadField(std::u16string_view text, size_t start, size_t count) {
    std::u16string digits(text.substr(std::min(start, text.size()), count));
    digits.resize(count, u'0');
    return nTextToInt(digits);
}

// The largest digit that can stand at `position`, given the digits before it.
int nLargestTimeDigit(std::u16string_view time, size_t position) {
    switch (position) {
        case 0: return 2;
        case 1: return time[0] < u'2' ? 9 : time[0] == u'2' ? 3 : 0;
        case kMinuteAt:
        case kSecondAt: return 5;
        default: return 9;
    }
}

int nLargestDateTimeDigit(std::u16string_view text, size_t position) {
    if (position >= kTimeAt) return nLargestTimeDigit(text.substr(kTimeAt), position - kTimeAt);
    switch (position) {
        case kMonthAt: return 1;
        case kMonthAt + 1: return text[kMonthAt] == u'0' ? 9 : 2;
        case kDayAt: return nDaysInMonthOfText(text) / 10;
        case kDayAt + 1: {
            const int days = nDaysInMonthOfText(text);
            const int tens = nDigitValue(text[kDayAt]);
            return tens < days / 10 ? 9 : tens == days / 10 ? days % 10 : 0;
        }
        default: return 9;
    }
}

/// Raises the last digit that can be raised, and cuts the text after it. False when there is none.
bool bRaisePrefix(std::u16string& digits, int (*largestDigit)(std::u16string_view, size_t)) {
    for (; !digits.empty(); digits.pop_back()) {
        if (nDigitValue(digits.back()) < largestDigit(digits, digits.size() - 1)) {
            ++digits.back();
            return true;
        }
    }
    return false;
}

/// Expands a layout in which Y, m, d, H, M, S and c (the milliseconds) stand for the fields.
CWideString FormatFields(const CDateTimeText& value, std::u16string_view layout) {
    static constexpr struct Field {
        char16_t letter;
        int32_t CDateTimeText::*member;
        int32_t least, most;
        size_t digits;
    } kFields[] = {
        {u'Y', &CDateTimeText::year, 0, 9999, 4},       {u'm', &CDateTimeText::month, 1, 12, 2},
        {u'd', &CDateTimeText::day, 1, 31, 2},          {u'H', &CDateTimeText::hour, 0, 23, 2},
        {u'M', &CDateTimeText::minute, 0, 59, 2},       {u'S', &CDateTimeText::second, 0, 60, 2},
        {u'c', &CDateTimeText::millisecond, 0, 999, 3},
    };

    CWideString text;
    for (char16_t letter : layout) {
        const Field* field =
            std::find_if(kFields, std::end(kFields), [&](const Field& known) { return known.letter == letter; });
        if (field == std::end(kFields)) {
            text += letter;
            continue;
        }
        const int32_t number = value.*field->member;
        if (number < field->least || number > field->most) return {};
        CWideTextBuffer digits;
        AppendInt(digits, number);
        PadLeftZeros(digits, field->digits);
        text += digits;
    }
    return text;
}

}  // namespace

void CDateTimeText::SetFromSystemTime(const SYSTEMTIME& time) {
    year = time.wYear;
    month = time.wMonth;
    day = time.wDay;
    dayOfWeek = time.wDayOfWeek;
    hour = time.wHour;
    minute = time.wMinute;
    second = time.wSecond;
    millisecond = time.wMilliseconds;
}

void CDateTimeText::ToSystemTime(SYSTEMTIME& time) const {
    const auto word = [](int32_t field) { return static_cast<WORD>(field); };
    time = {word(year), word(month),  word(dayOfWeek), word(day),
            word(hour), word(minute), word(second),    word(millisecond)};
}

void CDateTimeText::ToCalendarDate(CCalendarDate& date) const {
    SYSTEMTIME time;
    ToSystemTime(time);
    date.FromSystemTime(time);
}

bool CDateTimeText::bHasValidFields() const {
    const auto within = [](int32_t field, int32_t least, int32_t most) { return field >= least && field <= most; };
    return within(month, 1, 12) && within(day, 0, 31) && within(hour, 0, 23) && within(minute, 0, 59) &&
           within(second, 0, 60);
}

bool CDateTimeText::bSetFromText(std::u16string_view text) {
    Clear();
    year = nReadField(text, 0, 4);
    month = std::max(nReadField(text, kMonthAt, 2), 1);
    day = std::max(nReadField(text, kDayAt, 2), 1);
    if (text.size() <= kTimeAt) return true;
    return bSetTimeFromText(text.substr(text[kTimeAt] == u' ' ? kTimeAt + 1 : kTimeAt));
}

bool CDateTimeText::bSetTimeFromText(std::u16string_view text) {
    hour = nReadField(text, 0, 2);
    if (text.size() > kMinuteAt) minute = nReadField(text, kMinuteAt, 2);
    if (text.size() > kSecondAt) second = nReadField(text, kSecondAt, 2);
    if (text.size() > kMillisecondAt) millisecond = nReadField(text, kMillisecondAt, 3);
    return true;
}

bool CDateTimeText::bSetAfterDatePrefix(std::u16string_view prefix) {
    Clear();
    std::u16string digits(prefix.substr(0, kDateTimeDigits + 1));
    if (digits.size() > kTimeAt && digits[kTimeAt] == u' ') digits.erase(kTimeAt, 1);
    return digits.size() <= kDateTimeDigits && bRaisePrefix(digits, nLargestDateTimeDigit) && bSetFromText(digits);
}

bool CDateTimeText::bSetAfterTimePrefix(std::u16string_view prefix) {
    Clear();
    std::u16string digits(prefix);
    return digits.size() <= CCalendarDate::kTimeDigits && bRaisePrefix(digits, nLargestTimeDigit) &&
           bSetTimeFromText(digits);
}

CWideString CDateTimeText::FormatDate() const { return FormatFields(*this, u"Ymd"); }

CWideString CDateTimeText::FormatHourMinute() const { return FormatFields(*this, u"HM"); }

CWideString CDateTimeText::FormatTime() const { return FormatFields(*this, u"HMS"); }

CWideString CDateTimeText::FormatTimeMs() const { return FormatFields(*this, u"HMSc"); }

CWideString CDateTimeText::FormatDateSpaceTime() const { return FormatFields(*this, u"Ymd HMS"); }

CWideString CDateTimeText::FormatDateTimeMs() const { return FormatFields(*this, u"YmdHMSc"); }

bool bIsLeapYear(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int32_t nDaysInMonth(int32_t year, int32_t month) {
    constexpr int32_t kSomeLeapYear = 2000, kSomeCommonYear = 2001;
    const int32_t days = CCalendarDate::nDaysInMonth(month, bIsLeapYear(year) ? kSomeLeapYear : kSomeCommonYear);
    return days == 0 ? -1 : days;
}

int32_t nDaysInMonthOfText(std::u16string_view text) {
    const int32_t month = nReadField(text, kMonthAt, 2);
    return nDaysInMonth(nReadField(text, 0, 4), month == 0 ? 1 : month);
}

}  // namespace korvan
