// Automation dates as the texts that databases take and give. Both ways keep milliseconds, and know no time zone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ado/constants.h"
#include "platform/automation.h"

namespace korvan::adostandin {

/// The date alone for adDBDate, the time alone for adDBTime, else both. Nothing outside the years 100 to 9999.
std::optional<std::string> MomentText(DATE date, ado::DataTypeEnum type);

/// Nothing unless the text is a valid date, time or both. What follows the milliseconds is dropped.
std::optional<DATE> ParseMoment(std::string_view text);

}  // namespace korvan::adostandin
