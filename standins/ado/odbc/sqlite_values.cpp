#include "standins/ado/odbc/sqlite_values.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <vector>

#include "standins/ado/backend/provider_error.h"
#include "standins/ado/backend/text.h"
#include "standins/ado/odbc/sql_scanner.h"

namespace korvan::adostandin {
namespace {

constexpr size_t kDateLength = kDayZero.size() - 1;
constexpr std::string_view kNoMilliseconds = ".000";

bool bIsMidnight(std::string_view moment) {
    return moment.size() > kDateLength && moment[kDateLength] == ' ' &&
           moment.find_first_not_of("0:.", kDateLength + 1) == moment.npos;
}

/// As SQLite's date functions write it: without milliseconds when there are none.
std::string_view SqliteMoment(std::string_view moment) {
    if (moment.ends_with(kNoMilliseconds)) moment.remove_suffix(kNoMilliseconds.size());
    return moment;
}

ValueView NumberOf(std::string_view digits) {
    const char* const last = digits.data() + digits.size();
    ValueView number{ValueKind::Integer};
    const auto [end, error] = std::from_chars(digits.data(), last, number.integer);
    if (error == std::errc() && std::string_view(end, last).find_first_not_of(".0") == digits.npos) return number;
    if (uint64_t above = 0; std::from_chars(digits.data(), last, above).ec == std::errc() &&
                            std::from_chars(digits.data(), last, above).ptr == last) {
        throw CProviderError(ado::kDbDataOverflow, "SQLite holds no integer beyond 9223372036854775807.", "22003");
    }
    number = {ValueKind::Real};
    std::from_chars(digits.data(), last, number.real);
    return number;
}

bool bIsComparison(const SqlToken& token) {
    return token.kind == SqlToken::Kind::Symbol &&
           std::string_view("=<>!").find(token.text.front()) != std::string_view::npos;
}

/// How a place is compared with its column, from the column's side.
enum class Comparison {
    /// Set, put or listed.
    None,
    Equal,
    /// >= and <, which must stand before every text of the instant.
    FromBelow,
    /// > and <=, which must stand after every text of the instant.
    FromAbove,
};

struct Equality {
    size_t start, end;
    /// What stands before the IN: nothing when the column stays before it.
    std::string column;
};

/// A marker or an escaped moment of a statement, and the column that the text puts it beside.
struct Place {
    /// Of the marker, or of the whole escape.
    size_t start = 0, end = 0;
    /// Empty for a marker.
    std::string_view literal;
    std::string column;
    /// In the table, of a value of an INSERT without a column list.
    std::optional<size_t> position;
    Comparison comparison = Comparison::None;
    /// The text of "column = place", or of "place = column", which can become "column IN (...)".
    std::optional<Equality> equality;
};

struct StatementPlaces {
    std::vector<std::string> tables;
    std::vector<Place> places;
};

using Tokens = std::vector<SqlToken>;

/// The position of the last part of the name, perhaps qualified, that starts at `at`; nothing if none starts there.
std::optional<size_t> nNameFrom(const Tokens& tokens, size_t at) {
    if (at >= tokens.size() || !bIsSqlName(tokens[at])) return std::nullopt;
    while (at + 2 < tokens.size() && tokens[at + 1].bIs('.') && bIsSqlName(tokens[at + 2])) at += 2;
    return at;
}

/// The operator of tokens `first` to `last`, not included, seen from the column's side.
Comparison ComparisonOf(const Tokens& tokens, size_t first, size_t last, bool columnFirst) {
    std::string op;
    for (size_t i = first; i < last; ++i) op += tokens[i].text;
    if (op == "=" || op == "==") return Comparison::Equal;
    const bool below = op == ">=" || op == "<";
    if (!below && op != ">" && op != "<=") return Comparison::None;
    return below == columnFirst ? Comparison::FromBelow : Comparison::FromAbove;
}

/// Whether the token may stand next to a whole condition, such as the token before "column = value" or after it.
bool bBoundsCondition(const Tokens& tokens, size_t at) {
    if (at >= tokens.size()) return true;
    const SqlToken& token = tokens[at];
    return token.bIs('(') || token.bIs(')') || token.bIs(',') || token.bIs(';') ||
           token.bIsOneOf({"AND", "OR", "NOT", "WHERE", "ON", "HAVING", "WHEN", "THEN", "ORDER", "GROUP", "LIMIT"});
}

/// Fills in the column that a comparison puts beside the place of tokens `first` to `last`, and how it compares. An
/// equality that stands alone between other conditions can become an IN.
bool bFindComparedColumn(std::string_view sql, const Tokens& tokens, size_t first, size_t last, Place& place) {
    const auto offsetOf = [&](size_t token) { return static_cast<size_t>(tokens[token].text.data() - sql.data()); };
    size_t before = first;
    while (before > 0 && bIsComparison(tokens[before - 1])) --before;
    if (before < first && before > 0 && bIsSqlName(tokens[before - 1])) {
        size_t start = before - 1;
        while (start >= 2 && tokens[start - 1].bIs('.') && bIsSqlName(tokens[start - 2])) start -= 2;
        place.column = SqlNameOf(tokens[before - 1]);
        place.comparison = ComparisonOf(tokens, before, first, /*columnFirst=*/true);
        const bool alone = (start == 0 || bBoundsCondition(tokens, start - 1)) && bBoundsCondition(tokens, last + 1);
        if (place.comparison == Comparison::Equal && alone) place.equality = Equality{offsetOf(before), place.end, ""};
        return true;
    }
    size_t after = last + 1;
    while (after < tokens.size() && bIsComparison(tokens[after])) ++after;
    const std::optional<size_t> name = after > last + 1 ? nNameFrom(tokens, after) : std::nullopt;
    // A name before a parenthesis is a function's.
    if (!name || (*name + 1 < tokens.size() && tokens[*name + 1].bIs('('))) return false;
    place.column = SqlNameOf(tokens[*name]);
    place.comparison = ComparisonOf(tokens, last + 1, after, /*columnFirst=*/false);
    const bool alone = (first == 0 || bBoundsCondition(tokens, first - 1)) && bBoundsCondition(tokens, *name + 1);
    if (place.comparison == Comparison::Equal && alone) {
        const size_t end = offsetOf(*name) + tokens[*name].text.size();
        place.equality = Equality{place.start, end, std::string(sql.substr(offsetOf(after), end - offsetOf(after)))};
    }
    return true;
}

/// Whether tokens `first` to `last` are an item of a list in parentheses as a whole, and not a part of a subquery.
bool bIsListItem(const Tokens& tokens, size_t first, size_t last) {
    return first > 0 && (tokens[first - 1].bIs('(') || tokens[first - 1].bIs(',')) && last + 1 < tokens.size() &&
           (tokens[last + 1].bIs(')') || tokens[last + 1].bIs(','));
}

/// The AND that ends the first end of the BETWEEN at `between`; nothing if there is none.
std::optional<size_t> nBetweenAnd(const Tokens& tokens, size_t between) {
    int depth = 0;
    for (size_t i = between + 1; i < tokens.size(); ++i) {
        if (tokens[i].bIs('(')) ++depth;
        if (tokens[i].bIs(')') && --depth < 0) return std::nullopt;
        if (depth == 0 && tokens[i].bIsOneOf({"AND"})) return i;
    }
    return std::nullopt;
}

/// The places in the order of the text. A column is known where the text compares the place with it or sets it to
/// the place, and where the place is a value of an INSERT whose column list, if any, precedes it.
StatementPlaces PlacesOf(std::string_view sql, Tokens& tokens) {
    StatementPlaces found;
    for (CSqlScanner scanner(sql, Product::Sqlite); !scanner.token().bIsLast(); scanner.Advance()) {
        tokens.push_back(scanner.token());
    }
    std::vector<std::string> insertColumns;
    int depth = 0, valuesDepth = -1, inDepth = -1;
    size_t valueIndex = 0;
    bool inSet = false;
    // The column of an IN, for its list.
    std::string subject;
    // The column of the last BETWEEN, and the token of the AND between its ends. An end is a place only if it is one
    // as a whole, since the other end may be a literal or an expression.
    std::string betweenSubject;
    std::optional<size_t> betweenAnd;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& token = tokens[i];
        if (token.bIsOneOf({"FROM", "JOIN", "UPDATE", "INTO"})) {
            if (const auto last = nNameFrom(tokens, i + 1)) {
                found.tables.push_back(SqlNameOf(tokens[*last]));
                if (token.bIsOneOf({"INTO"}) && *last + 1 < tokens.size() && tokens[*last + 1].bIs('(')) {
                    for (size_t j = *last + 2; j < tokens.size() && !tokens[j].bIs(')'); ++j) {
                        if (bIsSqlName(tokens[j])) insertColumns.push_back(SqlNameOf(tokens[j]));
                    }
                }
            }
        }
        if (token.bIsOneOf({"SET", "WHERE"}) && depth == 0) inSet = token.bIsOneOf({"SET"});
        const size_t beforeKeyword = i > 0 && tokens[i - 1].bIsOneOf({"NOT"}) ? i - 1 : i;
        const bool hasSubject = beforeKeyword > 0 && bIsSqlName(tokens[beforeKeyword - 1]);
        if (token.bIsOneOf({"BETWEEN"})) {
            betweenSubject = hasSubject ? SqlNameOf(tokens[beforeKeyword - 1]) : "";
            betweenAnd = nBetweenAnd(tokens, i);
        }
        if (token.bIsOneOf({"IN"}) && i + 1 < tokens.size() && tokens[i + 1].bIs('(')) {
            subject = hasSubject ? SqlNameOf(tokens[beforeKeyword - 1]) : "";
            inDepth = depth + 1;
        }
        if (token.bIsOneOf({"VALUES"})) valuesDepth = depth + 1;
        if (token.bIs('(')) {
            if (++depth == valuesDepth) valueIndex = 0;
        } else if (token.bIs(')')) {
            if (depth-- == inDepth) inDepth = -1;
        } else if (token.bIs(',') && depth == valuesDepth) {
            ++valueIndex;
        }

        const bool isEscape = token.bIs('{') && i + 2 < tokens.size() && tokens[i + 1].bIsOneOf({"ts", "t", "d"}) &&
                              tokens[i + 2].kind == SqlToken::Kind::Literal;
        if (!token.bIs('?') && !isEscape) continue;
        Place place;
        size_t last = i;
        if (isEscape) {
            place.literal = tokens[i + 2].text.substr(1, tokens[i + 2].text.size() - 2);
            last = i + 3 < tokens.size() && tokens[i + 3].bIs('}') ? i + 3 : i + 2;
        }
        place.start = token.text.data() - sql.data();
        place.end = tokens[last].text.data() + tokens[last].text.size() - sql.data();
        const bool isFirstEnd = betweenAnd && i > 0 && tokens[i - 1].bIsOneOf({"BETWEEN"}) && last + 1 == *betweenAnd;
        const bool isSecondEnd = betweenAnd && i == *betweenAnd + 1 && bBoundsCondition(tokens, last + 1);
        if (isFirstEnd || isSecondEnd) {
            place.column = betweenSubject;
            // Of a NOT BETWEEN too, the first end is compared by < or >=, the second by > or <=.
            place.comparison = isFirstEnd ? Comparison::FromBelow : Comparison::FromAbove;
        } else if (inDepth >= 0 && depth == inDepth && bIsListItem(tokens, i, last)) {
            place.column = subject;
        } else if (bFindComparedColumn(sql, tokens, i, last, place)) {
            if (inSet) place.comparison = Comparison::None;
        } else if (place.column.empty() && depth == valuesDepth && found.tables.size() == 1) {
            if (valueIndex < insertColumns.size()) {
                place.column = insertColumns[valueIndex];
            } else if (insertColumns.empty()) {
                place.position = valueIndex;
            }
        }
        found.places.push_back(std::move(place));
        i = last;
    }
    return found;
}

std::optional<ado::DataTypeEnum> TypeOfColumn(const StatementPlaces& statement, const Place& place,
                                              const TableFinder& findTable) {
    if (place.column.empty() && !place.position) return std::nullopt;
    for (const std::string& name : statement.tables) {
        const std::shared_ptr<const TableInfo> table = findTable(name);
        const std::vector<ColumnInfo>& columns = table->columns;
        if (place.position) {
            return *place.position < columns.size() ? std::optional(columns[*place.position].type) : std::nullopt;
        }
        for (const ColumnInfo& column : columns) {
            if (bEqualsNoCase(column.name, place.column)) return column.type;
        }
    }
    return std::nullopt;
}

struct InstantTexts {
    /// SQLite's own, which is written.
    std::string written;
    /// Every text that may hold the instant in the column, in their order: with the written one, SQLite's with
    /// milliseconds, and for a midnight the date alone before them, as this provider wrote it once.
    std::vector<std::string> all;
};

InstantTexts TextsOfInstant(std::string_view moment, std::optional<ado::DataTypeEnum> column) {
    if (moment.starts_with(kDayZero)) moment.remove_prefix(kDayZero.size());
    const bool isTimestamp = column == ado::adDBTimeStamp || column == ado::adDate;
    if (isTimestamp && moment.size() == kDateLength) {
        const std::string date(moment);
        return {date + " 00:00:00", {date, date + " 00:00:00", date + " 00:00:00.000"}};
    }
    if (column == ado::adDBDate && bIsMidnight(moment)) {
        const std::string date(moment.substr(0, kDateLength));
        return {date, {date}};
    }
    InstantTexts texts{std::string(SqliteMoment(moment))};
    texts.all.push_back(texts.written);
    if (!isTimestamp && column != ado::adDBTime) return texts;
    if (texts.written != moment) texts.all.emplace_back(moment);
    if (bIsMidnight(moment)) texts.all.insert(texts.all.begin(), std::string(moment.substr(0, kDateLength)));
    return texts;
}

std::string LiteralOf(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

ValueView ToSqliteValue(ValueView value) {
    if (value.kind == ValueKind::Decimal) return NumberOf(value.data);
    if (value.kind == ValueKind::Moment) value.data = SqliteMoment(value.data);
    return value;
}

SqliteStatement ToSqliteStatement(std::string_view sql, std::span<const Value> parameters,
                                  const TableFinder& findTable) {
    SqliteStatement result;
    result.parameters.reserve(parameters.size());
    const bool hasMoment =
        sql.find('{') != sql.npos || std::any_of(parameters.begin(), parameters.end(),
                                                 [](const Value& value) { return value.kind == ValueKind::Moment; });
    if (!hasMoment) {
        std::transform(parameters.begin(), parameters.end(), std::back_inserter(result.parameters), ToSqliteValue);
        return result;
    }

    std::string& rewritten = result.rewritten.emplace();
    Tokens tokens;
    const StatementPlaces statement = PlacesOf(sql, tokens);
    size_t copied = 0, parameter = 0;
    for (const Place& place : statement.places) {
        const bool isMarker = place.literal.empty();
        if (isMarker && parameter >= parameters.size()) break;
        const ValueView given = isMarker ? parameters[parameter++] : ValueView{ValueKind::Moment, 0, 0, place.literal};
        if (given.kind != ValueKind::Moment) {
            result.parameters.push_back(ToSqliteValue(given));
            continue;
        }
        InstantTexts instant = TextsOfInstant(given.data, TypeOfColumn(statement, place, findTable));
        std::vector<std::string> texts{std::move(instant.written)};
        if (place.comparison == Comparison::FromBelow) texts = {instant.all.front()};
        if (place.comparison == Comparison::FromAbove) texts = {instant.all.back()};
        if (place.comparison == Comparison::Equal && place.equality) texts = std::move(instant.all);

        const bool asList = texts.size() > 1;
        rewritten.append(sql, copied, (asList ? place.equality->start : place.start) - copied);
        copied = asList ? place.equality->end : place.end;
        std::string list;
        for (std::string& text : texts) {
            if (!list.empty()) list += ", ";
            list += isMarker ? "?" : LiteralOf(text);
            if (isMarker)
                result.parameters.push_back({ValueKind::Moment, 0, 0, result.held.emplace_back(std::move(text))});
        }
        if (asList) {
            rewritten += place.equality->column + " IN (" + list + ")";
        } else if (isMarker) {
            rewritten += "?";
        } else {
            // An escape keeps its keyword, which SQLite's driver takes off.
            const size_t from = place.literal.data() - sql.data(), to = from + place.literal.size();
            rewritten.append(sql.substr(place.start, from - place.start)).append(texts.front());
            rewritten.append(sql.substr(to, place.end - to));
        }
    }
    for (; parameter < parameters.size(); ++parameter)
        result.parameters.push_back(ToSqliteValue(parameters[parameter]));
    rewritten.append(sql, copied);
    return result;
}

}  // namespace korvan::adostandin
