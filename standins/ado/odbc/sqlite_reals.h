// SQLite's driver hands a double over as SQLite writes it as a text, with 15 digits, which may be another double. So a
// query of SQLite also selects, behind its own columns, the digits that tell each of its doubles exactly.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "standins/ado/backend/value.h"
#include "standins/ado/odbc/sqlite_values.h"

namespace korvan::adostandin {

/// An expression that gives the exact digits of the value of `expression` when that is a double, and NULL otherwise.
/// It names `expression` twice.
std::string ExactDigitsSql(std::string_view expression);
/// The same for a column, named more often, which gives NULL also for a double that SQLite's own text tells exactly.
std::string ExactDigitsOfColumnSql(std::string_view name);

/// For each of a result's own columns, which of the columns behind them holds its exact digits, if any.
using ExactColumns = std::vector<std::optional<size_t>>;

struct SelectWithExactReals {
    std::string sql;
    /// The parameters of `sql`, as positions among those of the query.
    std::vector<size_t> parameters;
    /// The query's own markers, for which it must be given a parameter each.
    size_t markers = 0;
    ExactColumns exact;
    /// The columns behind the query's own.
    size_t added = 0;
};

/// The query with the digits of its columns that may hold doubles behind its own; nothing for a query that it cannot
/// tell the columns of, that has no such column, or whose rows the digits could make more, as those of a DISTINCT. A
/// column of a table counts if the table declares it as a real.
std::optional<SelectWithExactReals> WithExactReals(std::string_view sql, const TableFinder& findTable);

/// The double that exact digits give; nothing for digits of no finite double.
std::optional<double> ExactReal(std::string_view digits);

}  // namespace korvan::adostandin
