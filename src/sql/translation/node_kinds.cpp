#include "sql/translation/node_kinds.h"

#include <algorithm>
#include <span>

#include "platform/win32.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

using enum QueryNodeKind;

/// The host has many more kinds than the driver names, and numbers related ones in a row.
struct KindRun {
    constexpr KindRun(int32_t only) : first(only), last(only) {}
    constexpr KindRun(int32_t from, int32_t to) : first(from), last(to) {}

    int32_t first, last;
};

// clang-format off
constexpr KindRun kFunctions[] = {
    {6, 8}, {27, 31}, {34, 39}, {42, 46}, {50, 57}, {59, 66}, {68, 72}, {74, 95}, {97, 103}, 108, {136, 148},
    {150, 151}, {155, 162}, 170, {172, 187}, {189, 202}};
constexpr KindRun kResultOfOtherType[] = {
    7, {9, 26}, {31, 33}, {48, 49}, {54, 58}, {73, 74}, {77, 79}, {89, 96}, 100, {106, 108}, {115, 117}, 135,
    {150, 155}, {157, 162}, {169, 170}, {172, 174}, {176, 179}, {181, 182}, {184, 201}};
constexpr KindRun kResultIsText[] = {{42, 46}, {50, 53}, {75, 76}, {80, 88}, 105, {118, 130}, 136, 202};
constexpr KindRun kResultIsDate[] = {{97, 99}, {101, 102}, 104, 109};
// clang-format on

bool bIsAmong(QueryNodeKind kind, std::span<const KindRun> runs) {
    const auto number = static_cast<int32_t>(kind);
    return std::ranges::any_of(runs, [&](KindRun run) { return number >= run.first && number <= run.last; });
}

bool bIsBetween(QueryNodeKind kind, QueryNodeKind first, QueryNodeKind last) { return kind >= first && kind <= last; }

constexpr struct {
    QueryNodeKind kind;
    std::u16string_view oracle, sqlServer = {}, db2 = {};
} kFunctionNames[] = {
    {Left, u"SUBSTR"},
    {Right, u"SUBSTR"},
    {Mid, u"SUBSTR", u"SUBSTRING", u"SYSIBM.SUBSTR"},
    {Upper, {}, {}, u"UCASE"},
    {Lower, {}, {}, u"LCASE"},
    {Substr, {}, u"SUBSTRING", u"SYSIBM.SUBSTR"},
    {Substring, u"SUBSTR", {}, u"SYSIBM.SUBSTR"},
    {Length, {}, u"LEN"},
    {Len, u"LENGTH", {}, u"LENGTH"},
    {Ceiling, u"CEIL"},
    {SubstringFrom, u"SUBSTR"},
    {SubstringFromFor, u"SUBSTR"},
    {CharLength, u"LENGTH"},
    {CharacterLength, u"LENGTH"},
    {OctetLength, u"LENGTHB"},
    {Position, u"INSTR"},
    {Hex, u"TO_CHAR"},
};

bool bHasUnicodeSql(const CConnection& connection) {
    return connection.nGetTextCodePage() == kSqlTextUtf16 || connection.nGetTextCodePage() == CP_UTF8;
}

ExpectedArgument TextArgument(bool unicode) { return {unicode ? IT_WTEXT : IT_TEXT, /*dropsColumn=*/true}; }

}  // namespace

bool bIsComparisonOperator(QueryNodeKind kind) { return bIsBetween(kind, Equal, GreaterOrEqual); }

bool bComparesValues(QueryNodeKind kind) { return bIsComparisonOperator(kind) || kind == Between || kind == In; }

bool bWorksOnText(QueryNodeKind kind) {
    return bIsBetween(kind, FirstTextComparison, LastTextComparison) || kind == Like || bIsBetween(kind, Left, Lower) ||
           bIsBetween(kind, Substr, LastTextFunction);
}

bool bIsFunctionKind(QueryNodeKind kind) { return bIsAmong(kind, kFunctions); }

std::u16string_view pSqlFunctionName(QueryNodeKind kind, eSqlDialect dialect) {
    for (const auto& names : kFunctionNames) {
        if (names.kind != kind) continue;
        if (dialect == SQLD_ORACLE) return names.oracle;
        if (dialect == SQLD_SQLSERVER) return names.sqlServer;
        if (dialect == SQLD_DB2) return names.db2;
    }
    return {};
}

bool bKeepsColumnType(QueryNodeKind kind, eItemType column) {
    if (bIsAmong(kind, kResultIsText)) return column == IT_TEXT || column == IT_TEXT_MEMO || bIsUnicodeTextType(column);
    if (bIsAmong(kind, kResultIsDate)) return bHoldsDate(column);
    return !bIsAmong(kind, kResultOfOtherType);
}

ExpectedArgument nExpectedArgumentType(const QueryNode& node, size_t index, eItemType inherited, eItemType column,
                                       const CConnection& connection) {
    constexpr ExpectedArgument kUnrelated{.dropsColumn = true};
    const bool isFirst = index == 0;
    switch (node.kind) {
        case Plus:
        case Minus:
        case Parentheses: return {isFirst ? inherited : IT_NONE};
        case Like:
            return TextArgument(bIsUnicodeTextType(column) ||
                                (connection.bIsNotOracleDialect() && bHasUnicodeSql(connection)));
        case Concat: return TextArgument(bIsUnicodeTextType(column) || bHasUnicodeSql(connection));
        case Round:
        case Trunc: return {.dropsColumn = !isFirst};
        case OtherOperation:
        case SearchedCase: return kUnrelated;
        case Decode:
        case SimpleCase: {
            const bool isResult = index % 2 == 0 || index + 1 == node.operands.count;
            return {.dropsColumn = !isFirst && isResult};
        }
        case AddMonths:
            if (isFirst) return {bHoldsDate(column) ? IT_NONE : IT_DATETIME};
            return {IT_INT4, /*dropsColumn=*/true};
        case LastDay:
        case MonthsBetween: return {IT_DATE};
        case NextDay: return isFirst ? ExpectedArgument{IT_DATE} : kUnrelated;
        case NewTime: return isFirst ? ExpectedArgument{IT_DATETIME} : TextArgument(/*unicode=*/false);
        default: return {};
    }
}

NullComparison NullComparisonOf(QueryNodeKind comparison, bool nullSortsFirst) {
    constexpr NullComparison kIsNull{u" IS NULL ", true}, kIsNotNull{u" IS NOT NULL ", true};
    constexpr NullComparison kNever{u" 0=1 ", false}, kAlways{u" 1=1 ", false};
    switch (comparison) {
        case NotEqual: return kIsNotNull;
        case Less: return nullSortsFirst ? kNever : kIsNotNull;
        case LessOrEqual: return nullSortsFirst ? kIsNull : kAlways;
        case Greater: return nullSortsFirst ? kIsNotNull : kNever;
        case GreaterOrEqual: return nullSortsFirst ? kAlways : kIsNull;
        default: return kIsNull;
    }
}

}  // namespace korvan
