// Reads the host's date and time digits into a calendar date.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvan {

class CCalendarDate;

/// Whether a date or a time can take the text as it stands: digits and blanks, and the largest character, with which
/// a host opens the end of a range. Any other text, such as "2024-02-29", is for the host to convert or refuse.
bool bIsDigitText(std::string_view text);
bool bIsDigitText(std::u16string_view text);

/// Replaces the time of day by HHMMSS and up to three digits of a fraction. Missing digits count as 0.
void ParseTimeText(CCalendarDate& date, std::string_view digits);
void ParseTimeTextW(CCalendarDate& date, std::u16string_view digits);

/// YYYYMMDD as year << 16 | month << 8 | day: the first four bytes of a calendar date.
uint32_t PackDateText(std::string_view digits);
uint32_t PackDateTextW(std::u16string_view digits);

}  // namespace korvan
