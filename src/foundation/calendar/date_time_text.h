// A date and time in separate fields, read from and written as the host's digit texts.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/calendar/calendar_date.h"
#include "foundation/text/wide_string.h"

namespace korvan {

/// The fields count as the calendar does: the year in full, January as 1. Reading does not check them; bHasValidFields
/// does.
struct CDateTimeText {
    static constexpr int32_t kNotSet = -1;

    int32_t year = 0;
    int32_t month = 1;
    int32_t day = 1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;
    int32_t dayOfWeek = kNotSet;

    CDateTimeText() = default;
    explicit CDateTimeText(const SYSTEMTIME& time) { SetFromSystemTime(time); }

    void Clear() { *this = {}; }
    void SetFromSystemTime(const SYSTEMTIME& time);
    void ToSystemTime(SYSTEMTIME& time) const;
    /// A field that `date` refuses keeps the value it had there.
    void ToCalendarDate(CCalendarDate& date) const;

    /// Tests each field by itself, and tolerates a leap second, day 0 and any year.
    bool bHasValidFields() const;

    /// Reads YYYYMMDD, an optional blank and HHMMSSmmm. The text may end anywhere: missing digits are zeros, and a
    /// month or day of 0 is 1. Always true.
    bool bSetFromText(std::u16string_view text);
    /// Reads HHMMSSmmm; the date, and the fields that the text does not reach, are kept. Always true.
    bool bSetTimeFromText(std::u16string_view text);

    /// Becomes the first date-time, or time, after all those whose text starts with `prefix`. False when there is none
    /// or the prefix is empty or too long.
    bool bSetAfterDatePrefix(std::u16string_view prefix);
    bool bSetAfterTimePrefix(std::u16string_view prefix);

    /// The texts are empty when a field that they show is out of range.
    CWideString FormatDate() const;           ///< YYYYMMDD
    CWideString FormatHourMinute() const;     ///< HHMM
    CWideString FormatTime() const;           ///< HHMMSS
    CWideString FormatTimeMs() const;         ///< HHMMSSmmm
    CWideString FormatDateSpaceTime() const;  ///< YYYYMMDD HHMMSS
    CWideString FormatDateTimeMs() const;     ///< YYYYMMDDHHMMSSmmm
};

/// Unlike CCalendarDate, these three follow the Gregorian rule in every year.
bool bIsLeapYear(int32_t year);
/// -1 for a month outside 1 to 12.
int32_t nDaysInMonth(int32_t year, int32_t month);
/// Of a text that starts with YYYYMM; a missing month is January.
int32_t nDaysInMonthOfText(std::u16string_view text);

}  // namespace korvan
