// SQLite has neither decimals nor dates, so values must take one agreed form to be equal when they should be.
//
// A decimal is an integer if it can be, else a double. A moment is a text with milliseconds, and one at midnight is
// its date alone, so that dates and timestamps compare with each other as they do elsewhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "standins/ado/backend/value.h"

namespace korvan::adostandin {

/// The form in which a value is stored and compared.
ValueView ToSqliteValue(ValueView value);

/// The same for a parameter, whose column is not known: a moment on the day zero of Automation is a time of day.
ValueView ToSqliteParameter(ValueView value);

/// `sql` with ODBC's escapes {ts '... 00:00:00'} in that form; nothing if it has none.
std::optional<std::string> WithSqliteTimestamps(std::string_view sql);

}  // namespace korvan::adostandin
