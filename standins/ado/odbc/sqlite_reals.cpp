#include "standins/ado/odbc/sqlite_reals.h"

#include <charconv>

#include "standins/ado/backend/text.h"
#include "standins/ado/odbc/sql_scanner.h"

namespace korvan::adostandin {
namespace {

using Tokens = std::vector<SqlToken>;

/// SQLite's printf does not round its last digit exactly, so 17 digits may name a neighbour of the double; 21 read back
/// as the very double.
constexpr std::string_view kExactFormat = "'%!.20e'";
/// The largest double below 1e9, in the shortest digits that read back as it.
constexpr std::string_view kBelowBillion = "999999999.9999999";

bool bIsRealType(ado::DataTypeEnum type) { return type == ado::adDouble || type == ado::adSingle; }

bool bEndsSelectList(const SqlToken& token) {
    return token.bIs(';') || token.bIsOneOf({"FROM", "WHERE", "GROUP", "HAVING", "WINDOW", "ORDER", "LIMIT", "UNION",
                                             "INTERSECT", "EXCEPT"});
}

bool bEndsTables(const SqlToken& token) {
    return token.bIs(';') || token.bIsOneOf({"WHERE", "GROUP", "HAVING", "WINDOW", "ORDER", "LIMIT"});
}

/// A word that may end an expression although it is no name.
bool bIsValueKeyword(const SqlToken& token) {
    return token.bIsOneOf({"END", "NULL", "TRUE", "FALSE", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP"});
}

/// Tokens `first` to `last`, not included, are a name, perhaps qualified.
bool bIsQualifiedName(const Tokens& tokens, size_t first, size_t last) {
    if (last <= first || (last - first) % 2 == 0) return false;
    for (size_t i = first; i < last; ++i) {
        if ((i - first) % 2 == 0 ? !bIsSqlName(tokens[i]) : !tokens[i].bIs('.')) return false;
    }
    return true;
}

struct Statement {
    std::string_view sql;
    Tokens tokens;

    size_t nStart(size_t token) const { return tokens[token].text.data() - sql.data(); }
    size_t nEnd(size_t token) const { return nStart(token) + tokens[token].text.size(); }
    std::string_view Text(size_t first, size_t last) const {
        return sql.substr(nStart(first), nEnd(last - 1) - nStart(first));
    }
};

/// The tokens of a plain SELECT whose parameters are all plain markers; nothing for any other statement.
std::optional<Statement> ScanSelect(std::string_view sql) {
    Statement statement{sql};
    CSqlScanner scanner(sql, Product::Sqlite);
    if (!scanner.token().bIsOneOf({"SELECT"})) return std::nullopt;
    int depth = 0;
    for (; !scanner.token().bIsLast(); scanner.Advance()) {
        const SqlToken& token = scanner.token();
        if (token.bIs('(')) ++depth;
        if (token.bIs(')')) --depth;
        // Named and numbered parameters would be repeated otherwise than markers; a compound's arms would differ.
        if (token.bIs(':') || token.bIs('@')) return std::nullopt;
        if (depth == 0 && token.bIsOneOf({"UNION", "INTERSECT", "EXCEPT"})) return std::nullopt;
        if (!statement.tokens.empty() && statement.tokens.back().bIs('?') && token.kind == SqlToken::Kind::Word &&
            token.text.data() == statement.tokens.back().text.data() + 1) {
            return std::nullopt;
        }
        statement.tokens.push_back(token);
    }
    if (scanner.token().kind != SqlToken::Kind::End) return std::nullopt;
    return statement;
}

/// The items of the select list, as ranges of tokens; and where the list ends.
struct SelectList {
    std::vector<std::pair<size_t, size_t>> items;
    size_t end = 0;
};

SelectList ListOf(const Tokens& tokens) {
    SelectList list;
    size_t i = 1;
    if (i < tokens.size() && tokens[i].bIsOneOf({"DISTINCT", "ALL"})) ++i;
    size_t first = i;
    for (int depth = 0; i < tokens.size(); ++i) {
        if (tokens[i].bIs('(')) ++depth;
        if (tokens[i].bIs(')')) --depth;
        if (depth > 0) continue;
        if (bEndsSelectList(tokens[i])) break;
        if (tokens[i].bIs(',')) {
            list.items.emplace_back(first, i);
            first = i + 1;
        }
    }
    if (first < i) list.items.emplace_back(first, i);
    list.end = i;
    return list;
}

/// The tables that the FROM clause names, or nothing when it reads from anything else.
std::optional<std::vector<std::string>> TablesOf(const Tokens& tokens, size_t from) {
    std::vector<std::string> tables;
    if (from >= tokens.size() || !tokens[from].bIsOneOf({"FROM"})) return tables;
    int depth = 0;
    for (size_t i = from; i < tokens.size(); ++i) {
        if (tokens[i].bIs('(')) ++depth;
        if (tokens[i].bIs(')')) --depth;
        if (depth > 0) continue;
        if (bEndsTables(tokens[i])) break;
        if (!tokens[i].bIsOneOf({"FROM", "JOIN"}) && !tokens[i].bIs(',')) continue;
        size_t name = i + 1;
        if (name >= tokens.size() || !bIsSqlName(tokens[name])) return std::nullopt;
        // The columns are looked up by the bare name, which another schema may hold first.
        if (name + 1 < tokens.size() && (tokens[name + 1].bIs('.') || tokens[name + 1].bIs('('))) return std::nullopt;
        tables.push_back(SqlNameOf(tokens[name]));
    }
    return tables;
}

/// The end of an item's expression, before its alias if it has one.
size_t nExpressionEnd(const Tokens& tokens, size_t first, size_t last) {
    if (last - first >= 3 && tokens[last - 2].bIsOneOf({"AS"})) return last - 2;
    if (last - first < 2 || !bIsSqlName(tokens[last - 1])) return last;
    const SqlToken& before = tokens[last - 2];
    const bool endsExpression =
        bIsSqlName(before) || before.kind == SqlToken::Kind::Literal || before.bIs(')') || bIsValueKeyword(before) ||
        (before.kind == SqlToken::Kind::Word && before.text.front() >= '0' && before.text.front() <= '9');
    return endsExpression ? last - 1 : last;
}

}  // namespace

std::string ExactDigitsSql(std::string_view expression) {
    const std::string value(expression);
    return "CASE WHEN typeof(" + value + ") = 'real' THEN printf(" + std::string(kExactFormat) + ", " + value + ") END";
}

std::string ExactDigitsOfColumnSql(std::string_view name) {
    const std::string column(name);
    // When round(x * 1e6) / 1e6 = x, x is the double nearest to k / 10^6 for a whole k, which has at most 15 digits
    // for -1e9 < x < 1e9. SQLite's 15 digits are then that decimal, and they read back as x. That test comes first,
    // since it holds for most values: a text or a blob is greater than any number, and NULL fails it, so every value
    // that is not a double but passes is a whole number, which needs no digits either. The bounds are the doubles just
    // inside -1e9 and 1e9, so that a BETWEEN, which reads the column once, holds where the strict comparisons would.
    return "CASE WHEN " + column + " BETWEEN -" + std::string(kBelowBillion) + " AND " + std::string(kBelowBillion) +
           " AND round(" + column + " * 1e6) / 1e6 = " + column + " THEN NULL WHEN typeof(" + column +
           ") = 'real' THEN printf(" + std::string(kExactFormat) + ", " + column + ") END";
}

std::optional<SelectWithExactReals> WithExactReals(std::string_view sql, const TableFinder& findTable) {
    const std::optional<Statement> statement = ScanSelect(sql);
    if (!statement) return std::nullopt;
    const Tokens& tokens = statement->tokens;
    // A DISTINCT takes an integer and a double of the same value for one row, which their digits would part.
    if (tokens.size() > 1 && tokens[1].bIsOneOf({"DISTINCT"})) return std::nullopt;
    const SelectList list = ListOf(tokens);
    const std::optional<std::vector<std::string>> tables = TablesOf(tokens, list.end);
    if (list.items.empty()) return std::nullopt;

    const auto typeOf = [&](std::string_view column) -> std::optional<ado::DataTypeEnum> {
        for (const std::string& table : tables.value_or(std::vector<std::string>())) {
            const std::shared_ptr<const TableInfo> info = findTable(table);
            for (const ColumnInfo& candidate : info->columns) {
                if (bEqualsNoCase(candidate.name, column)) return candidate.type;
            }
        }
        return std::nullopt;
    };

    SelectWithExactReals result;
    std::string digits;
    // The markers of each added expression, by their order among the query's.
    std::vector<size_t> repeated;
    std::vector<size_t> markersBefore(tokens.size() + 1, 0);
    for (size_t i = 0; i < tokens.size(); ++i) markersBefore[i + 1] = markersBefore[i] + (tokens[i].bIs('?') ? 1 : 0);
    size_t added = 0;
    const auto add = [&](std::string_view expression, size_t first, size_t last) {
        result.exact.back() = added++;
        // A name holds no markers, which could be repeated as often as the column form names it.
        digits += ", " + (bIsQualifiedName(tokens, first, last) ? ExactDigitsOfColumnSql(expression)
                                                                : ExactDigitsSql(expression));
        for (int use = 0; use < 2; ++use) {
            for (size_t marker = markersBefore[first]; marker < markersBefore[last]; ++marker)
                repeated.push_back(marker);
        }
    };
    for (const auto& [first, last] : list.items) {
        const bool isStar =
            tokens[last - 1].bIs('*') && (last - first == 1 || bIsQualifiedName(tokens, first, last - 2));
        if (isStar) {
            // The columns of a star are known only for a single table.
            if (!tables || tables->size() != 1) break;
            const std::string prefix = last - first == 1 ? "" : std::string(statement->Text(first, last - 1));
            const std::shared_ptr<const TableInfo> table = findTable(tables->front());
            for (const ColumnInfo& column : table->columns) {
                result.exact.emplace_back();
                if (!bIsRealType(column.type)) continue;
                result.exact.back() = added++;
                digits += ", " + ExactDigitsOfColumnSql(prefix + Quoted(column.name, '"'));
            }
            continue;
        }
        result.exact.emplace_back();
        const size_t end = nExpressionEnd(tokens, first, last);
        if (bIsQualifiedName(tokens, first, end)) {
            const std::optional<ado::DataTypeEnum> type = typeOf(SqlNameOf(tokens[end - 1]));
            if (type && !bIsRealType(*type)) continue;
        }
        add(statement->Text(first, end), first, end);
    }
    if (added == 0) return std::nullopt;
    result.added = added;
    result.markers = markersBefore[tokens.size()];

    const size_t at = statement->nEnd(list.end - 1);
    result.sql = std::string(sql.substr(0, at)) + digits + std::string(sql.substr(at));
    const size_t listMarkers = markersBefore[list.end];
    for (size_t marker = 0; marker < listMarkers; ++marker) result.parameters.push_back(marker);
    result.parameters.insert(result.parameters.end(), repeated.begin(), repeated.end());
    for (size_t marker = listMarkers; marker < markersBefore[tokens.size()]; ++marker)
        result.parameters.push_back(marker);
    return result;
}

std::optional<double> ExactReal(std::string_view digits) {
    double number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

}  // namespace korvan::adostandin
