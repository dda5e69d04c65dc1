// A date with its time of day: the eight bytes of the host's date-time value.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win32.h"

namespace korvan {

/// Years run from 1 to 9999. Before 1583 every fourth year is a leap year, and no days are dropped in 1582.
/// All zero is the empty date.
class CCalendarDate {
public:
    static constexpr uint32_t kMillisecondsPerSecond = 1000;
    static constexpr uint32_t kMillisecondsPerMinute = 60 * kMillisecondsPerSecond;
    static constexpr uint32_t kMillisecondsPerHour = 60 * kMillisecondsPerMinute;
    static constexpr uint32_t kMillisecondsPerDay = 24 * kMillisecondsPerHour;
    static constexpr size_t kDateDigits = 8;
    static constexpr size_t kTimeDigits = 9;

    uint32_t nGetYear() const { return year_; }
    uint32_t nGetMonth() const { return month_; }
    uint32_t nGetDay() const { return day_; }
    uint32_t nGetHour() const { return milliseconds_ / kMillisecondsPerHour; }
    uint32_t nGetMinute() const { return milliseconds_ % kMillisecondsPerHour / kMillisecondsPerMinute; }
    uint32_t nGetSecond() const { return milliseconds_ % kMillisecondsPerMinute / kMillisecondsPerSecond; }
    uint32_t nGetMillisecond() const { return milliseconds_ % kMillisecondsPerSecond; }
    uint32_t nGetMillisecondsOfDay() const { return milliseconds_; }
    bool bHasDate() const { return day_ != 0 || month_ != 0 || year_ != 0; }

    /// A setter refuses a value out of its range and changes nothing. Once year, month and day are all set, the day is
    /// cut to the length of the month.
    bool bSetYear(uint32_t year);
    bool bSetMonth(uint32_t month);
    bool bSetDay(uint32_t day);
    bool bSetHour(uint32_t hour);
    bool bSetMinute(uint32_t minute);
    bool bSetSecond(uint32_t second);
    bool bSetMillisecond(uint32_t millisecond);

    void Clear() { *this = {}; }

    /// Goes through the setters, so a field that is refused keeps its value.
    void FromSystemTime(const SYSTEMTIME& time);
    /// Leaves the day of the week alone.
    void ToSystemTime(SYSTEMTIME& time) const;

    /// False, with the date unchanged, when it is not valid or would leave the range. A value without a date stays so.
    bool bAddDays(int64_t days);
    /// Carries into the date. The time of day changes even when the date cannot.
    bool bAddMilliseconds(int64_t milliseconds);

    /// Write as many digits of YYYYMMDD, or HHMMSSCCC, as fit before a terminator.
    void FormatDate(std::span<char16_t> out) const;
    void FormatTime(std::span<char16_t> out) const;
    void FormatTimeA(std::span<char> out) const;

    static bool bIsLeapYear(int32_t year);
    /// 0 for a month outside 1 to 12.
    static int32_t nDaysInMonth(int32_t month, int32_t year);

    /// 1 January 1800 is day 1. Without `validate`, the year may lie outside the range.
    static bool bDateToDayNumber(int32_t day, int32_t month, int32_t year, int32_t& number, bool validate = true);
    static bool bDayNumberToDate(int32_t number, int32_t& day, int32_t& month, int32_t& year);

    friend bool operator==(const CCalendarDate&, const CCalendarDate&) = default;

private:
    bool bSetTimeField(uint32_t value, uint32_t unit, uint32_t limit);
    void CutDayToMonth();

    uint8_t day_ = 0;
    uint8_t month_ = 0;
    uint16_t year_ = 0;
    uint32_t milliseconds_ = 0;
};

static_assert(sizeof(CCalendarDate) == 8);

}  // namespace korvan
