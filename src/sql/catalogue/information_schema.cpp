// The catalogue as INFORMATION_SCHEMA has it, and the columns of a table.
#include "datamodel/descriptions/table_desc.h"
#include "datamodel/results/result_cursor.h"
#include "foundation/containers/string_list.h"
#include "foundation/errors/raise.h"
#include "foundation/text/host_string.h"
#include "host/driver/driver.h"
#include "sql/catalogue/catalogue_text.h"
#include "sql/connection/connection.h"
#include "sql/functions/sql_connection.h"

namespace korvan {
namespace {

constexpr struct {
    CatalogueOption option;
    std::u16string_view condition;
} kTableTypes[] = {
    {CatalogueOption::Tables, u"TABLE_TYPE='BASE TABLE'"},
    {CatalogueOption::SystemTables, u"TABLE_TYPE='SYSTEM TABLE'"},
    {CatalogueOption::Views, u"TABLE_TYPE='VIEW'"},
};

constexpr CatalogueOptions kAnyTableType{CatalogueOption::Tables, CatalogueOption::SystemTables,
                                         CatalogueOption::Views};

/// `condition` is the host's own SQL, and follows as it stands.
CWideString pTableTypeFilter(std::u16string_view condition, CatalogueOptions options) {
    CWideString filter;
    for (const auto& type : kTableTypes) {
        // Tables and Views together give TABLE_TYPE='BASE TABLE' OR TABLE_TYPE='VIEW'; with no
        // type chosen this part stays empty.
        if (options.has(type.option)) (filter += filter.empty() ? u"" : u" OR ") += type.condition;
    }
    if (!condition.empty()) (filter += u' ') += condition;
    return filter;
}

std::u16string_view pSchemaListQuery() {
    return u"SELECT SCHEMA_NAME FROM INFORMATION_SCHEMA.SCHEMATA ORDER BY SCHEMA_NAME";
}

CWideString pTableListQuery(std::u16string_view schema, const CConnection& connection, CatalogueOptions options) {
    CSqlTextBuffer literal = connection.NewTextBuffer();
    connection.bTextToSqlLiteral(literal, schema);
    CWideString sql = u"SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE ";
    // AND binds tighter than OR, so without the brackets the schema would limit only the last of
    // the types.
    if (const CWideString filter = pTableTypeFilter({}, options); !filter.empty()) sql += u"(" + filter + u") AND ";
    return sql + u"TABLE_SCHEMA = " + literal.pGetWideText() + u" ORDER BY TABLE_NAME";
}

/// Calls `bVisit` on each row, until it or a fetch fails.
template <class Visit>
bool bForEachRow(CSqlResultCursor& cursor, CErrorState* error, Visit bVisit) {
    // A successful read can also mean that the rows have ended, which bIsEndOfData tells. Leaving
    // the loop therefore means that a fetch failed.
    while (cursor.bReadNextRow(error)) {
        if (cursor.bIsEndOfData()) return true;
        if (!bVisit()) return false;
    }
    return false;
}

bool bAppendTableWithSchema(CWideString& lines, CSqlResultCursor& cursor, CatalogueOptions options,
                            CErrorState* error) {
    CTypedValue table, schema, type;
    // The column numbers follow the SELECT list in bListTablesWithSchema: name, schema, type.
    if (!cursor.bGetColumnText(table, 0, error) || !cursor.bGetColumnText(schema, 1, error)) return false;
    if (!options.has(CatalogueOption::Detailed)) {
        AppendCatalogueLine(lines, {CWideString(schema.wideText()) + u'.' + table.wideText()});
        return true;
    }
    if (!cursor.bGetColumnText(type, 2, error)) return false;
    // BASE TABLE is shown as TABLE; other types, such as VIEW, keep the server's word.
    const std::u16string_view shownType =
        bEqualsAsciiNoCase(type.wideText(), u"BASE TABLE") ? u"TABLE" : type.wideText();
    AppendCatalogueLine(lines, {table.wideText(), schema.wideText(), {}, shownType});
    return true;
}

}  // namespace

bool CSqlConnection::bCollectFirstColumn(CStringList& texts, CConnection& connection, std::u16string_view sql,
                                         CErrorState* error) {
    Ref<CSqlResultCursor> cursor;
    if (!bOpenResultCursor(cursor, connection, sql, /*parameters=*/nullptr, error)) return false;
    // A statement without a cursor counts as one without rows, so the list stays as it was and the
    // call succeeds. After a failed row the list keeps the texts added before it.
    return !cursor || bForEachRow(*cursor, error, [&] {
        CWideString text;
        if (!cursor->bBuildRowText(text, kFieldSeparator, 1, error)) return false;
        texts.nAdd(std::move(text));
        return true;
    });
}

// The answer has two shapes. Without a table type it is one line of schema names parted by tabs.
// Otherwise each schema has its own line: schema s with tables t1 and t2 gives s, t1 and t2 with
// tabs between. Each schema then costs one more query.
bool CSqlConnection::bListTables(CWideString& lines, CConnection& connection, CatalogueOptions options,
                                 CErrorState* error) {
    CStringList schemas;
    if (!bCollectFirstColumn(schemas, connection, pSchemaListQuery(), error)) return false;
    if (!options.has(kAnyTableType)) return schemas.bJoin(lines, kFieldSeparator) || bFailOutOfMemory(error);

    // The server has already ordered the names by its own rules; this orders them without regard
    // to case. Table names keep the server's order.
    if (options.has(CatalogueOption::Sorted)) schemas.SortAscendingNoCase();
    for (const CWideString& schema : schemas) {
        CStringList tables;
        if (!bCollectFirstColumn(tables, connection, pTableListQuery(schema, connection, options), error)) return false;
        CWideString names;
        if (!tables.bJoin(names, kFieldSeparator)) return bFailOutOfMemory(error);
        // A schema without tables keeps its line: the name, a tab and nothing after it.
        AppendCatalogueLine(lines, {schema, names});
    }
    return true;
}

bool CSqlConnection::nListTablesText(CHostString& list, CConnection& connection, CatalogueOptions options,
                                     CErrorState* error) {
    CWideString lines;
    const bool listed = bListTables(lines, connection, options, error);
    // The assignment runs first, so the host gets the lines collected so far even when the listing
    // failed; the result is still false then.
    return (list.nAssign(lines.view()) == 0 || bFailOutOfMemory(error)) && listed;
}

bool CSqlConnection::bListTablesWithSchema(CTypedValue& list, CConnection& connection, std::u16string_view filter,
                                           CatalogueOptions options, CErrorState* error) {
    // The filter stands directly behind WHERE, so it must not be empty.
    const CWideString sql = CWideString(u"SELECT TABLE_NAME, TABLE_SCHEMA, TABLE_TYPE FROM INFORMATION_SCHEMA.TABLES") +
                            u" WHERE " + filter + u" ORDER BY TABLE_SCHEMA, TABLE_NAME";
    Ref<CSqlResultCursor> cursor;
    if (!bOpenResultCursor(cursor, connection, sql, /*parameters=*/nullptr, error)) return false;
    CWideString lines;
    const bool listed =
        !cursor || bForEachRow(*cursor, error, [&] { return bAppendTableWithSchema(lines, *cursor, options, error); });
    // A failed fetch still hands over the rows read before it, and then returns false.
    return bAnswerObjectLines(list, lines, options, error) && listed;
}

bool CSqlConnection::bListObjects(CTypedValue& list, CConnection& connection, const char16_t* condition,
                                  CatalogueOptions options, CErrorState* error) {
    // With no type chosen the filter could be empty and leave WHERE without a condition, so the
    // answer is an empty text and no query is sent.
    if (!options.has(kAnyTableType)) return bAnswerLines(list, {}, error);
    return bListTablesWithSchema(list, connection, pTableTypeFilter(TextView(condition), options), options, error);
}

bool CSqlConnection::bGetColumnNamesText(CTypedValue& list, CConnection& connection, std::u16string_view tableName,
                                         CErrorState* error) {
    const Ref<CTableDesc> table = driver_->pCreateOpenedTableDesc(tableName, connection, error);
    if (!table) {
        list.MarkNull();
        return false;
    }
    CWideString lines;
    for (const Ref<CColumnDesc>& column : table->columns()) {
        // The loop stops rather than skips here, so it counts on composite keys standing behind
        // the plain columns.
        if (column->bIsCompositeKey()) break;
        AppendCatalogueLine(lines, {TextView(column->pszGetName())});
    }
    return bAnswerLines(list, lines, error);
}

}  // namespace korvan
