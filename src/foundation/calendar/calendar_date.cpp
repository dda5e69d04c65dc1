#include "foundation/calendar/calendar_date.h"

#include <algorithm>
#include <initializer_list>

namespace korvan {
namespace {

constexpr int32_t kMaxYear = 9999;
constexpr int32_t kMonthsPerYear = 12;
constexpr int32_t kMaxDay = 31;
constexpr int32_t kFebruary = 2;
constexpr int32_t kFirstGregorianYear = 1583;
constexpr int32_t kMonthLengths[kMonthsPerYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

/// The Gregorian days from the start of the era to day 0.
constexpr int64_t kDaysBeforeOrigin = 657071;

/// The number of the day before 1 January. Earlier years are counted back from the first Gregorian one.
constexpr int64_t nDayBeforeYear(int64_t year) {
    const int64_t past = year - 1;
    const int64_t centuriesFrom = std::max<int64_t>(past, kFirstGregorianYear - 1);
    return 365 * past + past / 4 - centuriesFrom / 100 + centuriesFrom / 400 - kDaysBeforeOrigin;
}

constexpr int64_t kFirstDayNumber = nDayBeforeYear(1) + 1;
constexpr int64_t kLastDayNumber = nDayBeforeYear(kMaxYear + 1);

struct DigitField {
    uint32_t value;
    uint32_t firstPlace;  ///< 10 for a field of two digits.
};

/// Writes the digits that fit and a terminator. A field too large for its digits shows nines.
template <class Char>
void WriteDigits(std::span<Char> out, std::initializer_list<DigitField> fields) {
    if (out.empty()) return;
    size_t length = 0;
    for (const DigitField& field : fields) {
        const uint32_t value = std::min(field.value, field.firstPlace * 10 - 1);
        for (uint32_t place = field.firstPlace; place != 0 && length + 1 < out.size(); place /= 10) {
            out[length++] = static_cast<Char>('0' + value / place % 10);
        }
    }
    out[length] = 0;
}

template <class Char>
void WriteTime(std::span<Char> out, const CCalendarDate& time) {
    WriteDigits(
        out, {{time.nGetHour(), 10}, {time.nGetMinute(), 10}, {time.nGetSecond(), 10}, {time.nGetMillisecond(), 100}});
}

}  // namespace

bool CCalendarDate::bSetYear(uint32_t year) {
    if (year < 1 || year > kMaxYear) return false;
    year_ = static_cast<uint16_t>(year);
    CutDayToMonth();
    return true;
}

bool CCalendarDate::bSetMonth(uint32_t month) {
    if (month < 1 || month > kMonthsPerYear) return false;
    month_ = static_cast<uint8_t>(month);
    CutDayToMonth();
    return true;
}

bool CCalendarDate::bSetDay(uint32_t day) {
    if (day < 1 || day > kMaxDay) return false;
    day_ = static_cast<uint8_t>(day);
    CutDayToMonth();
    return true;
}

void CCalendarDate::CutDayToMonth() {
    const int32_t length = nDaysInMonth(month_, year_);
    if (year_ != 0 && length != 0 && day_ > length) day_ = static_cast<uint8_t>(length);
}

bool CCalendarDate::bSetHour(uint32_t hour) {
    if (hour >= 24) return false;
    milliseconds_ = hour * kMillisecondsPerHour + milliseconds_ % kMillisecondsPerHour;
    return true;
}

bool CCalendarDate::bSetMinute(uint32_t minute) { return bSetTimeField(minute, kMillisecondsPerMinute, 60); }

bool CCalendarDate::bSetSecond(uint32_t second) { return bSetTimeField(second, kMillisecondsPerSecond, 60); }

bool CCalendarDate::bSetMillisecond(uint32_t millisecond) { return bSetTimeField(millisecond, 1, 1000); }

bool CCalendarDate::bSetTimeField(uint32_t value, uint32_t unit, uint32_t limit) {
    if (value >= limit) return false;
    milliseconds_ += (value - milliseconds_ / unit % limit) * unit;
    return true;
}

void CCalendarDate::FromSystemTime(const SYSTEMTIME& time) {
    bSetYear(time.wYear);
    bSetMonth(time.wMonth);
    bSetDay(time.wDay);
    bSetHour(time.wHour);
    bSetMinute(time.wMinute);
    bSetSecond(time.wSecond);
    bSetMillisecond(time.wMilliseconds);
}

void CCalendarDate::ToSystemTime(SYSTEMTIME& time) const {
    time.wYear = year_;
    time.wMonth = month_;
    time.wDay = day_;
    time.wHour = static_cast<WORD>(nGetHour());
    time.wMinute = static_cast<WORD>(nGetMinute());
    time.wSecond = static_cast<WORD>(nGetSecond());
    time.wMilliseconds = static_cast<WORD>(nGetMillisecond());
}

bool CCalendarDate::bAddDays(int64_t days) {
    if (!bHasDate()) return true;
    int32_t number = 0, day = 0, month = 0, year = 0;
    if (!bDateToDayNumber(day_, month_, year_, number)) return false;
    if (days < kFirstDayNumber - number || days > kLastDayNumber - number) return false;
    bDayNumberToDate(static_cast<int32_t>(number + days), day, month, year);
    day_ = static_cast<uint8_t>(day);
    month_ = static_cast<uint8_t>(month);
    year_ = static_cast<uint16_t>(year);
    return true;
}

bool CCalendarDate::bAddMilliseconds(int64_t milliseconds) {
    constexpr int64_t kDay = kMillisecondsPerDay;
    // A day is borrowed first, so that the time is never negative.
    const int64_t time = kDay + milliseconds_ + milliseconds % kDay;
    const int64_t days = milliseconds / kDay + time / kDay - 1;
    milliseconds_ = static_cast<uint32_t>(time % kDay);
    return days == 0 || bAddDays(days);
}

void CCalendarDate::FormatDate(std::span<char16_t> out) const {
    WriteDigits(out, {{year_, 1000}, {month_, 10}, {day_, 10}});
}

void CCalendarDate::FormatTime(std::span<char16_t> out) const { WriteTime(out, *this); }

void CCalendarDate::FormatTimeA(std::span<char> out) const { WriteTime(out, *this); }

bool CCalendarDate::bIsLeapYear(int32_t year) {
    return year % 4 == 0 && (year < kFirstGregorianYear || year % 100 != 0 || year % 400 == 0);
}

int32_t CCalendarDate::nDaysInMonth(int32_t month, int32_t year) {
    if (month < 1 || month > kMonthsPerYear) return 0;
    return kMonthLengths[month - 1] + (month == kFebruary && bIsLeapYear(year) ? 1 : 0);
}

bool CCalendarDate::bDateToDayNumber(int32_t day, int32_t month, int32_t year, int32_t& number, bool validate) {
    if (validate && (year < 1 || year > kMaxYear)) return false;
    if (day < 1 || day > nDaysInMonth(month, year)) return false;
    for (int32_t earlier = 1; earlier < month; ++earlier) day += nDaysInMonth(earlier, year);
    number = static_cast<int32_t>(nDayBeforeYear(year) + day);
    return true;
}

bool CCalendarDate::bDayNumberToDate(int32_t number, int32_t& day, int32_t& month, int32_t& year) {
    if (number < kFirstDayNumber || number > kLastDayNumber) return false;
    year = static_cast<int32_t>((number - kFirstDayNumber) / 365 + 1);
    while (nDayBeforeYear(year) >= number) --year;
    day = static_cast<int32_t>(number - nDayBeforeYear(year));
    for (month = 1; day > nDaysInMonth(month, year); ++month) day -= nDaysInMonth(month, year);
    return true;
}

}  // namespace korvan
