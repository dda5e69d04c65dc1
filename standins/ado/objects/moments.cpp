#include "standins/ado/objects/moments.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace korvan::adostandin {
namespace {

using namespace std::chrono;

constexpr sys_days kDayZero = 1899y / December / 30;
constexpr double kFirstDay = (sys_days(100y / January / 1) - kDayZero).count();
constexpr double kLastDay = (sys_days(9999y / December / 31) - kDayZero).count();
constexpr double kMillisecondsPerDay = milliseconds(days(1)).count();

/// Takes `count` digits off the text, after the character `before` unless that is 0.
bool bTakeNumber(std::string_view& text, char before, size_t count, int& number) {
    const size_t start = before ? 1 : 0;
    if (text.size() < start + count || (before && text.front() != before)) return false;
    int taken = 0;
    for (char c : text.substr(start, count)) {
        if (c < '0' || c > '9') return false;
        taken = taken * 10 + (c - '0');
    }
    number = taken;
    text.remove_prefix(start + count);
    return true;
}

std::optional<milliseconds> ParseTime(std::string_view text) {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    if (!bTakeNumber(text, 0, 2, hour) || !bTakeNumber(text, ':', 2, minute)) return std::nullopt;
    if (bTakeNumber(text, ':', 2, second) && text.starts_with('.')) {
        text.remove_prefix(1);
        for (int weight = 100, digit = 0; bTakeNumber(text, 0, 1, digit); weight /= 10) millisecond += digit * weight;
    }
    if (!text.empty() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return hours(hour) + minutes(minute) + seconds(second) + milliseconds(millisecond);
}

}  // namespace

std::optional<std::string> MomentText(DATE date, ado::DataTypeEnum type) {
    double day = 0;
    const double fraction = std::abs(std::modf(date, &day));
    if (!(day >= kFirstDay && day <= kLastDay)) return std::nullopt;
    const auto moment =
        kDayZero + days(static_cast<int>(day)) + milliseconds(std::llround(fraction * kMillisecondsPerDay));
    const year_month_day calendar(floor<days>(moment));
    const hh_mm_ss clock(moment - floor<days>(moment));

    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d.%03d", int(calendar.year()),
                  unsigned(calendar.month()), unsigned(calendar.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()), int(clock.subseconds().count()));
    const std::string both = text;
    if (type == ado::adDBDate) return both.substr(0, both.find(' '));
    return type == ado::adDBTime ? both.substr(both.find(' ') + 1) : both;
}

std::optional<DATE> ParseMoment(std::string_view text) {
    double dayNumber = 0;
    if (int y = 0, m = 0, d = 0; bTakeNumber(text, 0, 4, y)) {
        if (!bTakeNumber(text, '-', 2, m) || !bTakeNumber(text, '-', 2, d)) return std::nullopt;
        const year_month_day calendar = year(y) / m / d;
        if (!calendar.ok()) return std::nullopt;
        dayNumber = (sys_days(calendar) - kDayZero).count();
        if (text.empty()) return dayNumber;
        if (text.front() != ' ' && text.front() != 'T') return std::nullopt;
        text.remove_prefix(1);
    }
    const std::optional<milliseconds> time = ParseTime(text);
    if (!time) return std::nullopt;
    const double fraction = time->count() / kMillisecondsPerDay;
    return dayNumber < 0 ? dayNumber - fraction : dayNumber + fraction;
}

}  // namespace korvan::adostandin
