// Reads the host's date and time digits into a calendar date.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvan {

class CCalendarDate;

/// Replaces the time of day by HHMMSS and up to three digits of a fraction. Missing digits count as 0.
void ParseTimeText(CCalendarDate& date, std::string_view digits);
void ParseTimeTextW(CCalendarDate& date, std::u16string_view digits);

/// YYYYMMDD as year << 16 | month << 8 | day: the first four bytes of a calendar date.
uint32_t PackDateText(std::string_view digits);
uint32_t PackDateTextW(std::u16string_view digits);

}  // namespace korvan
