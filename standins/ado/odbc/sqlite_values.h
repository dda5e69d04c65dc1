// SQLite has neither decimals nor dates, so values must take one agreed form to be equal when they should be.
//
// A decimal is an integer if it can be, else a double. A moment is a text in the form that SQLite's own date functions
// write, "YYYY-MM-DD HH:MM:SS" with ".SSS" only when there are milliseconds, so that rows that other programs wrote
// compare as they should; a date alone is "YYYY-MM-DD", and a time of day alone "HH:MM:SS".
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/constants.h"
#include "standins/ado/backend/value.h"
#include "standins/ado/odbc/table_info.h"

namespace korvan::adostandin {

/// The form in which a value is stored and compared. Throws CProviderError for an integer beyond 64 signed bits, which
/// SQLite would keep as a double, another number.
ValueView ToSqliteValue(ValueView value);

/// The table of a name that a statement holds; one that is missing has no columns.
using TableFinder = std::function<std::shared_ptr<const TableInfo>(std::string_view name)>;

struct SqliteStatement {
    /// The text as SQLite is to run it, where it differs from the one given; mostly it does not.
    std::optional<std::string> rewritten;
    std::vector<ValueView> parameters;
    /// What parameters that are made here point into. A list, which costs nothing while it is empty, as it mostly is.
    std::list<std::string> held;
};

/// The statement with its parameters in their stored forms, and its ODBC escapes of moments too. A parameter has no
/// column to tell its form, so it takes that of the column that the text compares it with, sets or puts it in, if the
/// text says so plainly; otherwise a moment on the day zero of Automation is a time of day. An instant may be held in
/// several texts: SQLite's own, with ".SSS" as SQLite's strftime writes it, and, for a midnight, the date alone, as
/// this provider once wrote it. A bound of a range stands beyond all of them, and "column = value" becomes an IN of
/// them all. The parameters may point into `parameters`.
SqliteStatement ToSqliteStatement(std::string_view sql, std::span<const Value> parameters,
                                  const TableFinder& findTable);

}  // namespace korvan::adostandin
