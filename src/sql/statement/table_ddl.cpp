#include "sql/statement/table_ddl.h"

#include "datamodel/descriptions/description_access.h"
#include "datamodel/items/record_layout.h"
#include "datamodel/tables/table.h"
#include "sql/connection/connection.h"
#include "sql/query/sql_query.h"
#include "sql/query/sql_scanner.h"

namespace korvan {
namespace {

/// Empty for a column that is not computed.
CWideString bBuildComputedColumn(IColumnDesc& column, const CConnection& connection) {
    const std::u16string_view expression =
        TextView(bKnowsNullability(column) ? column.pszGetComputedExpression() : nullptr);
    if (expression.empty()) return {};
    CWideString clause = CWideString(u"AS (") + expression + u")";
    if (column.bIsComputedStored()) clause += connection.bIsDialectSqlServer() ? u" PERSISTED" : u" STORED";
    return clause;
}

CWideString bWriteColumnConstraints(const CSqlItem& item, const CTable& table) {
    IColumnDesc& column = item.column();
    if (column.bIsPrimaryKey() || item.bIsAutoIdType()) return u" PRIMARY KEY ";

    CWideString constraints = column.bIsUniqueKey() ? u" UNIQUE " : u"";
    if (bDeclaresNotNull(*table.pGetDescRef()) && bKnowsNullability(column) && !column.bIsNullable() &&
        table.GetConnection().bCanDeclareNotNull(column)) {
        constraints += u" NOT NULL ";
    }
    return constraints;
}

bool bWriteColumnDefinition(CSqlQuery& query, const CSqlItem& item, const CTable& table, CErrorState* error) {
    CConnection& connection = table.GetConnection();
    CWideString type;
    if (!connection.bGetColumnTypeText(item.column(), type, error)) return false;
    const CWideString computed = bBuildComputedColumn(item.column(), connection);
    // SQL Server takes a computed column's type from its expression.
    if (!computed.empty() && connection.bIsDialectSqlServer()) type.Empty();

    query.bAppendSqlText(item.pGetQuotedName());
    for (const CWideString& part : {type, computed, bWriteColumnConstraints(item, table)}) {
        if (!part.empty()) query.bAppendSqlText(u" " + part);
    }
    return true;
}

bool bIsNumberAbove(std::u16string_view digits, int32_t maximum) {
    int64_t number = 0;
    for (const char16_t digit : digits) {
        if (!bIsDigit(digit)) return false;
        number = std::min<int64_t>(number * 10 + nDigitValue(digit), INT64_C(1) << 32);
    }
    return number > maximum;
}

}  // namespace

bool bBuildCreateTable(CSqlQuery& query, const CTable& table, CErrorState* error) {
    query.bAppendSqlText(CWideString(u"CREATE TABLE ") + table.pGetQuotedName() + u"( ");
    std::u16string_view separator;
    for (const auto& item : table.pGetLayoutRef()->items()) {
        if (item->bIsCompositeKey()) continue;
        query.bAppendSqlText(std::exchange(separator, u", "));
        if (!bWriteColumnDefinition(query, *item, table, error)) return false;
    }
    return query.bAppendSqlText(u" )");
}

bool bBuildCreateIndex(CSqlQuery& query, const CTable& table, const CSqlItem& key, std::u16string_view name) {
    CWideString columns = key.bIsCompositeKey() ? std::u16string_view() : key.pGetQuotedName();
    for (const auto& component : key.components()) {
        if (!columns.empty()) columns += u',';
        columns += component->pGetQuotedName();
    }
    query.SetKind(SK_CREATE_TABLE);
    return query.bAppendSqlText(ConstructFormattedString(u"CREATE %s INDEX %s ON %s ( %s ) ",
                                                         key.column().bIsUniqueKey() ? u"UNIQUE" : u"", name,
                                                         table.pGetQuotedName(), columns));
}

bool bBuildDeleteAll(CSqlQuery& query, const CTable& table) {
    query.SetKind(SK_DELETE);
    return query.bAppendSqlText(u"DELETE FROM ") && query.bAppendSqlText(table.pGetQuotedName());
}

bool bBuildDropTable(CSqlQuery& query, const CTable& table) {
    query.bAppendSqlText(CWideString(u"DROP TABLE ") + table.pGetQuotedName());
    return table.GetConnection().bIsNotOracleDialect() || query.bAppendSqlText(u" CASCADE CONSTRAINT");
}

std::optional<CWideString> bReplaceOversizedType(const CConnection& connection, std::u16string_view sql,
                                                 std::u16string_view typeName, int32_t maximum,
                                                 std::u16string_view replacement) {
    if (maximum < 0) return std::nullopt;

    constexpr size_t kDeclarationTokens = 4;
    const std::vector<SqlToken> tokens = ScanSqlTokens(connection, sql);
    CWideString rewritten;
    size_t copied = 0;
    for (size_t i = 0; i + kDeclarationTokens <= tokens.size(); ++i) {
        if (tokens[i].text != typeName || tokens[i + 1].text != u"(" || !bIsNumberAbove(tokens[i + 2].text, maximum) ||
            tokens[i + 3].text != u")") {
            continue;
        }
        rewritten += sql.substr(copied, tokens[i].start - copied);
        rewritten += replacement;
        copied = tokens[i + 3].end();
    }
    if (copied == 0) return std::nullopt;
    return rewritten + sql.substr(copied);
}

}  // namespace korvan
