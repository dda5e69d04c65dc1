// What the names of a parsed text stand for, and what the columns of its results are.
#include <algorithm>

#include "foundation/text/plain_text.h"
#include "standins/runtime/analysis/query_parser.h"
#include "standins/runtime/values.h"

namespace korvan::runtime {
namespace {

/// A code of QueryColumn::typeCode, and the size that goes with it.
struct ResultType {
    uint32_t code;
    uint32_t size;

    bool operator==(const ResultType&) const = default;
};

constexpr ResultType kReal{7, 8}, kDate{14, 9}, kInteger{25, 8}, kDateTime{34, 8}, kText{39, 512};

// Types not listed are told apart only by whether they are numeric.
ResultType TypeOfColumn(IColumnDesc& column) {
    switch (column.nGetType()) {
        case IT_DATE: return kDate;
        case IT_DATETIME: return kDateTime;
        case IT_REAL4:
        case IT_REAL8:
        case IT_CURRENCY:
        case IT_NUMERIC: return kReal;
        default: return column.bIsNumeric() ? kInteger : kText;
    }
}

/// The driver takes the data source's type wherever this one cannot hold its values.
ResultType GuessType(const QueryNode& node) {
    using enum QueryNodeKind;
    const auto isReal = [](const QueryNode* operand) { return GuessType(*operand) == kReal; };
    switch (node.kind) {
        case Column: return node.column ? TypeOfColumn(*node.column) : kText;
        case Literal:
            if (!bIsNumberKind(node.value->nGetType())) return kText;
            // Relies on the order of the host types: number kinds up to HT_INT8 count as integers,
            // later ones as reals.
            return node.value->nGetType() <= HT_INT8 ? kInteger : kReal;
        case Plus:
        case Minus:
        case Multiply:
        case Modulo:
        // One real operand makes the result real; without one it is an integer, whatever the
        // operands are.
        case Sum: return std::ranges::any_of(node.operands, isReal) ? kReal : kInteger;
        case Divide:
        case Average:
        case Round:
        case Trunc:
        case Ceiling: return kReal;
        case Count:
        case Length:
        case Len:
        case CharLength:
        case CharacterLength:
        case OctetLength:
        case Position: return kInteger;
        // The last operand decides. For CASE that is the ELSE value or the last THEN, so "CASE
        // WHEN a = 1 THEN 1 ELSE 2.5 END" has the type of 2.5.
        case Minimum:
        case Maximum:
        case Coalesce:
        case Parentheses:
        case SimpleCase:
        case SearchedCase: return node.operands.count > 0 ? GuessType(*node.operands.end()[-1]) : kText;
        case SubQuery: {
            // An entry without an expression is a plain column, as CompleteColumns leaves it; the
            // sub-query must have been completed before.
            const QueryColumn& first = node.subQuery->GetColumns()[0];
            return first.expression ? GuessType(*first.expression) : TypeOfColumn(*first.column);
        }
        default: return kText;
    }
}

bool bHasAlias(const QueryColumn& entry, const char16_t* name) {
    return entry.aliasRange.bIsPresent() && bEqualsAsciiNoCase(entry.name, name);
}

// Compares addresses, so a name inside a larger term, as in "ORDER BY total + 1", does not count.
bool bIsSortTerm(const QueryNode& node, const CAnalysedQuery& query) {
    return std::ranges::find(query.sortEntries, &node, &QuerySortEntry::expression) != query.sortEntries.end();
}

}  // namespace

// The reference is given up on return, so the pointer is good only while the table keeps its
// column. Composite keys are treated as not found.
IColumnDesc* pFindPlainColumn(ITableDesc& table, const char16_t* name) {
    const auto column = Ref<IColumnDesc>::Adopt(table.pFindColumn(name));
    return column && !column->bIsCompositeKey() ? column.get() : nullptr;
}

void CQueryParser::ResolveNames() {
    // All names go first: the types below depend on the columns found, and bIsSortTerm needs the
    // sort expressions that MatchSortEntry clears.
    for (const auto& [node, query] : columnNodes_) ResolveColumn(*node, *query);
    // A sub-query's columns give the type of the expression that it stands in.
    for (auto select = selects_.rbegin(); select != selects_.rend(); ++select) {
        CompleteColumns(**select);
        // Positions are matched once stars are expanded, since they count the final columns.
        for (QuerySortEntry& entry : (*select)->sortEntries) MatchSortEntry(entry, **select);
    }
}

// A table's column goes before an alias of the same name, except as a whole term of ORDER BY.
void CQueryParser::ResolveColumn(QueryNode& node, const CAnalysedQuery& query) const {
    // Settled before the search, which writes tableName itself.
    const bool qualified = *node.tableName != 0;
    const bool isAlias = !qualified && std::ranges::any_of(query.columns, [&](const QueryColumn& entry) {
        return bHasAlias(entry, node.columnName);
    });
    if (isAlias && bIsSortTerm(node, query)) return;

    const CAnalysedQuery* outermost = &query;
    // Inner queries hide outer ones: the search ends after the first scope that has the column.
    // Only a search that finds nothing reaches the real outermost query.
    for (const CAnalysedQuery* scope = &query; scope && !node.column; scope = scope->outer) {
        outermost = scope;
        for (const QueryTable& table : scope->tables) {
            if (qualified && !bEqualsAsciiNoCase(table.alias, node.tableName)) continue;
            IColumnDesc* column = pFindPlainColumn(*analysis_.pFindTable(table.name), node.columnName);
            if (!column) continue;
            // Two tables of one scope have the column, as with "SELECT id FROM a, b" where both
            // have an id, so the name is ambiguous.
            if (node.column) throw NotUnderstood();
            node.column = column;
            // Stores the table's own alias pointer, even for a qualified name; CompleteColumns and
            // MatchSortEntry compare these pointers, not their text.
            node.tableName = table.alias;
        }
    }
    if (node.column || isAlias) return;

    // The table that a condition filters is known only to the driver.
    const bool inCondition = outermost->clauses.where.root && !outermost->clauses.range.bIsPresent();
    ITableDesc* table = analysis_.pFindTable(node.tableName);
    if (inCondition && table) node.column = pFindPlainColumn(*table, node.columnName);
    // Directly in a bare condition an unknown name may stay without a column; in a sub-query of
    // it, or in a statement, it ends the parse.
    if (!inCondition || (&query != outermost && !node.column)) throw NotUnderstood();
}

void CQueryParser::CompleteColumns(CAnalysedQuery& query) const {
    std::vector<QueryColumn> columns;
    for (QueryColumn entry : query.columns) {
        const QueryNode* node = entry.expression;
        if (entry.isFromStar) {
            ExpandStar(entry, query, columns);
            continue;
        }
        const auto isItsTable = [&](const QueryTable& table) { return table.alias == node->tableName; };
        const auto table = std::ranges::find_if(query.tables, isItsTable);
        // Only the query's own tables count. A column of an outer query stays an expression and
        // gets a guessed type.
        if (node->column && table != query.tables.end()) {
            entry.expression = nullptr;
            entry.column = node->column;
            entry.tableName = table->name;
            entry.tableAlias = table->alias;
            if (!entry.aliasRange.bIsPresent()) entry.name = node->column->pszGetName();
        } else {
            const ResultType type = GuessType(*node);
            entry.typeCode = type.code;
            entry.size = type.size;
        }
        columns.push_back(entry);
    }
    query.columns = std::move(columns);
}

void CQueryParser::ExpandStar(const QueryColumn& star, const CAnalysedQuery& query,
                              std::vector<QueryColumn>& columns) const {
    const size_t before = columns.size();
    for (const QueryTable& table : query.tables) {
        if (*star.tableAlias != 0 && !bEqualsAsciiNoCase(star.tableAlias, table.alias)) continue;
        ITableDesc& description = *analysis_.pFindTable(table.name);
        for (uint32_t i = 0; i < description.nGetColumnCount(); ++i) {
            IColumnDesc* column = Ref<IColumnDesc>::Adopt(description.pGetColumn(i)).get();
            // Assumes that plain columns come before the composite keys.
            if (column->bIsCompositeKey()) break;
            columns.push_back({.name = column->pszGetName(),
                               .range = star.range,
                               .isFromStar = true,
                               .tableName = table.name,
                               .tableAlias = table.alias,
                               .column = column});
        }
    }
    // Nothing was added, for instance because no table has the alias of "x.*".
    if (columns.size() == before) throw NotUnderstood();
}

// Turns a term that is also a result column into its zero-based index and clears the expression;
// any other term keeps its expression.
void CQueryParser::MatchSortEntry(QuerySortEntry& entry, const CAnalysedQuery& query) const {
    const QueryNode& term = *entry.expression;
    const auto textOf = [this](QueryRange range) {
        // The end of a range is inclusive: 7 to 9 is three characters.
        return analysis_.text.substr(range.start, range.end - range.start + 1);
    };
    const auto isSortedOn = [&](const QueryColumn& column) {
        // Other terms must match the column's text exactly, so "a+b" is not found for "a + b".
        if (term.kind != QueryNodeKind::Column) return column.expression && textOf(column.range) == textOf(term.range);
        // The alias is compared too, because in a self-join both sides share one column
        // description.
        return term.column ? column.column == term.column && column.tableAlias == term.tableName
                           : bHasAlias(column, term.columnName);
    };

    // "ORDER BY 2" means the second column, index 1. A parameter is a value and never a position.
    if (term.kind == QueryNodeKind::Literal && !term.isParameter && term.value->nGetType() == HT_INT8) {
        entry.column = static_cast<int32_t>(IntegerOf(*term.value)) - 1;
    } else if (const auto found = std::ranges::find_if(query.columns, isSortedOn); found != query.columns.end()) {
        entry.column = static_cast<int32_t>(found - query.columns.begin());
    } else {
        return;
    }
    entry.expression = nullptr;
}

}  // namespace korvan::runtime
