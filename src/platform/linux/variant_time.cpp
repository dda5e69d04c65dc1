// Between calendar times and Automation dates, in the Gregorian calendar.
#include <chrono>
#include <cmath>

#include "platform/automation.h"

using namespace std::chrono;

namespace {

constexpr sys_days kOrigin = 1899y / December / 30;
constexpr sys_days kFirstDay = 100y / January / 1;
constexpr sys_days kLastDay = 9999y / December / 31;
constexpr double kSecondsPerDay = 86400;

int nFullYearOf(int year) {
    if (year >= 100) return year;
    return year < 50 ? year + 2000 : year + 1900;
}

}  // namespace

INT SystemTimeToVariantTime(SYSTEMTIME* time, double* date) noexcept {
    if (time->wYear > 9999 || time->wMonth > 12 || time->wDay > 31) return FALSE;
    const year_month month = year(nFullYearOf(time->wYear)) / January + months(time->wMonth - 1);
    const sys_seconds moment = sys_days(month / 1) + days(time->wDay - 1) + hours(time->wHour) +
                               minutes(time->wMinute) + seconds(time->wSecond);
    const sys_days day = floor<days>(moment);
    if (day < kFirstDay || day > kLastDay) return FALSE;
    const double whole = (day - kOrigin).count();
    const double fraction = (moment - day).count() / kSecondsPerDay;
    *date = whole < 0 ? whole - fraction : whole + fraction;
    return TRUE;
}

INT VariantTimeToSystemTime(double date, SYSTEMTIME* time) noexcept {
    double whole = 0;
    const double fraction = std::fabs(std::modf(date, &whole));
    if (!(whole >= (kFirstDay - kOrigin).count() && whole <= (kLastDay - kOrigin).count())) return FALSE;
    const sys_seconds moment =
        kOrigin + days(static_cast<int>(whole)) + seconds(std::lround(fraction * kSecondsPerDay));
    const sys_days day = floor<days>(moment);
    if (day > kLastDay) return FALSE;
    const year_month_day calendar(day);
    const hh_mm_ss clock(moment - day);
    *time = {.wYear = WORD(int(calendar.year())),
             .wMonth = WORD(unsigned(calendar.month())),
             .wDayOfWeek = WORD(weekday(day).c_encoding()),
             .wDay = WORD(unsigned(calendar.day())),
             .wHour = WORD(clock.hours().count()),
             .wMinute = WORD(clock.minutes().count()),
             .wSecond = WORD(clock.seconds().count())};
    return TRUE;
}
