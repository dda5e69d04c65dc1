// Automation dates: the whole part counts days, and the fraction runs forwards even when the whole part is negative.
#include <algorithm>
#include <cmath>

#include "foundation/calendar/date_time_text.h"
#include "host/values/variant_conversion.h"

namespace korvan {
namespace {

constexpr uint32_t kDay = CCalendarDate::kMillisecondsPerDay;
/// Automation takes a smaller year for the last two digits of a recent one.
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;
/// 31 December of kLastYear.
constexpr double kLastDay = 2958465;

// An empty text counts as digits, which lets a date without a time pass.
bool bIsDigits(std::u16string_view text) { return std::all_of(text.begin(), text.end(), bIsDigit); }

/// Automation would carry a day or an hour too many into the next field.
bool bExists(const SYSTEMTIME& time) {
    // 30 February 2023 is refused here because its day is beyond 28, instead of turning into 2
    // March. The hour 24 is refused likewise.
    return time.wYear >= kFirstYear && time.wYear <= kLastYear && time.wDay >= 1 &&
           time.wDay <= nDaysInMonth(time.wYear, time.wMonth) && time.wHour < 24 && time.wMinute < 60 &&
           time.wSecond < 60 && time.wMilliseconds < 1000;
}

std::optional<DATE> FieldsToVariantDate(const CDateTimeText& fields) {
    SYSTEMTIME time{};
    fields.ToSystemTime(time);
    return ToVariantDate(time);
}

}  // namespace

std::optional<DATE> ToVariantDate(const SYSTEMTIME& time) {
    // Automation converts the bare day, and the time of day is added below with its milliseconds.
    SYSTEMTIME midnight{.wYear = time.wYear, .wMonth = time.wMonth, .wDay = time.wDay};
    DATE day = 0;
    if (!bExists(time) || !SystemTimeToVariantTime(&midnight, &day)) return std::nullopt;
    const double milliseconds = ((time.wHour * 60 + time.wMinute) * 60 + time.wSecond) * 1000 + time.wMilliseconds;
    // On a negative day the fraction is subtracted, as its size alone counts: 06:00 on 29 December
    // 1899 is day -1 and a quarter, thus -1.25.
    return day < 0 ? day - milliseconds / kDay : day + milliseconds / kDay;
}

std::optional<SYSTEMTIME> FromVariantDate(DATE date) {
    if (!std::isfinite(date)) return std::nullopt;
    // Truncating towards zero undoes this: -1.25 gives day -1 and a fraction of 0.25, which is
    // 06:00. Rounding down would give day -2.
    DATE day = std::trunc(date);
    auto milliseconds = static_cast<uint32_t>(std::abs(date - day) * kDay + 0.5);
    // Rounding up in the last half millisecond would lead to a day after 9999, which has no date,
    // so the last day stops at 23:59:59.999.
    if (day == kLastDay) milliseconds = std::min(milliseconds, kDay - 1);
    // A fraction that rounds to a full 86400000 milliseconds moves on to the next day at midnight.
    // The division is one of integers, so it adds 0 or 1.
    day += milliseconds / kDay;
    milliseconds %= kDay;

    SYSTEMTIME time{};
    // `day` is whole by now, so the call supplies the date, and the time fields are filled in from
    // `milliseconds`.
    if (!VariantTimeToSystemTime(day, &time)) return std::nullopt;
    time.wHour = static_cast<WORD>(milliseconds / CCalendarDate::kMillisecondsPerHour);
    time.wMinute = milliseconds / CCalendarDate::kMillisecondsPerMinute % 60;
    time.wSecond = milliseconds / CCalendarDate::kMillisecondsPerSecond % 60;
    time.wMilliseconds = milliseconds % CCalendarDate::kMillisecondsPerSecond;
    return time;
}

std::optional<DATE> DateTextToVariantDate(std::u16string_view digits) {
    digits = TrimRightSpacesWide(digits);
    const auto date = digits.substr(0, CCalendarDate::kDateDigits);
    auto time = digits.substr(date.size());
    // One blank may stand between date and time. A second one stays in `time` and fails the digit
    // test.
    if (time.starts_with(u' ')) time.remove_prefix(1);
    if (!bIsDigits(date) || !bIsDigits(time)) return std::nullopt;
    CDateTimeText fields;
    fields.bSetFromText(digits);
    return FieldsToVariantDate(fields);
}

std::optional<DATE> TimeTextToVariantDate(std::u16string_view digits) {
    digits = TrimRightSpacesWide(digits);
    if (!bIsDigits(digits)) return std::nullopt;
    // Day zero is the date 0, so the result is the bare fraction: 060000 gives 0.25.
    CDateTimeText fields(kVariantDayZero);
    fields.bSetTimeFromText(digits);
    return FieldsToVariantDate(fields);
}

}  // namespace korvan
