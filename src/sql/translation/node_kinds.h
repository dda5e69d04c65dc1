// What the operators and functions of a host query mean for the dialects, and for the types of their operands.
#pragma once

#include <cstddef>
#include <string_view>

#include "korvan/item_type.h"
#include "korvan/query_structure.h"
#include "sql/dialects/sql_dialect.h"

namespace korvan {

class CConnection;

/// One of the six operators from "=" to ">=".
bool bIsComparisonOperator(QueryNodeKind kind);
/// Those, BETWEEN and IN.
bool bComparesValues(QueryNodeKind kind);
/// Whether it takes its operand as a text, be that a date.
bool bWorksOnText(QueryNodeKind kind);
/// Whether its operands stand in parentheses behind a name.
bool bIsFunctionKind(QueryNodeKind kind);

/// The dialect's name for a function; empty when that is the host's.
std::u16string_view pSqlFunctionName(QueryNodeKind kind, eSqlDialect dialect);

/// Whether the result still has the type of a column among the operands.
bool bKeepsColumnType(QueryNodeKind kind, eItemType column);

/// What a literal among the operands must be.
struct ExpectedArgument {
    /// IT_NONE leaves it to the column, if there is one.
    eItemType type = IT_NONE;
    /// The operand has nothing to do with the column that the others work on.
    bool dropsColumn = false;
};

/// `inherited` is what is expected of the node itself, and `column` the type of the column that it works on.
ExpectedArgument nExpectedArgumentType(const QueryNode& node, size_t index, eItemType inherited, eItemType column,
                                       const CConnection& connection);

/// What the comparison of a date column with an empty date comes to.
struct NullComparison {
    std::u16string_view text;
    /// The text follows the column; else it replaces the whole comparison.
    bool followsColumn;
};

NullComparison NullComparisonOf(QueryNodeKind comparison, bool nullSortsFirst);

/// The types whose values can be empty without being texts.
constexpr bool bHoldsDate(eItemType type) { return type == IT_DATE_ALT || type == IT_DATE || type == IT_DATETIME; }

}  // namespace korvan
