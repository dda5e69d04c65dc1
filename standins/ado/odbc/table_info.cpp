/*
 * Reads a table's columns and unique keys from the system catalogue of SQLite, MariaDB or
 * PostgreSQL and turns them into one TableInfo. ReadFacts picks the reader for the session's
 * product; each reader brings its answer into the same order of values, so that ReadTableInfo can
 * interpret the rows without knowing where they came from. For SQLite alone, a further step looks
 * for a name by which an added row can be found through its rowid.
 */
#include "standins/ado/odbc/table_info.h"

#include <algorithm>

#include "standins/ado/backend/text.h"
#include "standins/ado/odbc/column_types.h"
#include "standins/ado/odbc/session.h"

namespace korvan::adostandin {
namespace {

// What the three readers answer: a row for each column, and one for each column of each unique key.
enum ColumnFact { kColumnName, kDeclaration, kNullable, kAutoIncrement, kComputed };
enum KeyFact { kKeyName, kKeyColumn };

// The order of the values in a row is that of ColumnFact or KeyFact, and flags are the texts "1"
// and "0". The rows of one key must stand together, those of the primary key first, because
// ReadTableInfo starts a new key wherever the name changes.
struct TableFacts {
    std::vector<CRow> columns;
    std::vector<CRow> keyColumns;
};

ValueView TextOf(std::string_view text) { return {ValueKind::Text, 0, 0, text}; }

TableFacts ReadSqlite(COdbcSession& session, std::string_view schema, std::string_view name) {
    const ValueView table = TextOf(name);
    const ValueView within = schema.empty() ? ValueView{} : TextOf(schema);
    const std::string master = session.QuotedName(schema, "sqlite_master");
    // A primary key column counts as not nullable even without a NOT NULL of its own. Of the
    // hidden columns, 1 is left out, while 2 and 3, the generated ones, stay and are marked as
    // computed. In the second query the primary key bears the name '', which sorts before the name
    // of any index; partial indexes are left out, as they are unique only for some of the rows.
    return {session.Query("SELECT name, type, NOT (\"notnull\" OR pk), pk AND EXISTS (SELECT 1 FROM " + master +
                              " m WHERE m.name = ? COLLATE NOCASE AND upper(m.sql) GLOB "
                              "'*[^A-Z_]AUTOINCREMENT[^A-Z_]*'), hidden > 1 "
                              "FROM pragma_table_xinfo(?, ?) WHERE hidden <> 1 ORDER BY cid",
                          {table, table, within}),
            session.Query("SELECT '', name FROM pragma_table_info(?, ?) WHERE pk > 0 UNION ALL "
                          "SELECT l.name, i.name FROM pragma_index_list(?, ?) l, pragma_index_info(l.name, ?) i "
                          "WHERE l.\"unique\" AND NOT l.partial AND l.origin <> 'pk' ORDER BY 1",
                          {table, within, table, within, within})};
}

/// Leaves a view, a table without rowid, a virtual table and a table with triggers, which may add another row or move
/// this one, to RETURNING. A name that stands in several schemas is left too.
std::string AddedRowName(COdbcSession& session, std::string_view schema, std::string_view name,
                         const std::vector<ColumnInfo>& columns) {
    const ValueView table = TextOf(name);
    const ValueView within = schema.empty() ? ValueView{} : TextOf(schema);
    const std::vector<CRow> found = session.Query(
        "SELECT schema, type = 'table' AND NOT wr FROM pragma_table_list(?) "
        "WHERE ? IS NULL OR schema = ? COLLATE NOCASE",
        {table, within, within});
    if (found.size() != 1 || found[0][1].data != "1") return {};
    // A temporary trigger may watch a table of any schema.
    const std::string watched = " WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE";
    // The triggers are sought in the schema where the table was found, which the caller may have
    // left open, and in temp.
    const std::vector<CRow> triggers =
        session.Query("SELECT 1 FROM " + session.QuotedName(found[0][0].data, "sqlite_master") + watched +
                          " UNION ALL SELECT 1 FROM temp.sqlite_master" + watched,
                      {table, table});
    if (!triggers.empty()) return {};
    // A column of one of these names hides the rowid behind it. In a table with a column "RowId"
    // the answer is "_rowid_"; if columns take all three names, the rowid cannot be reached and
    // the answer is empty.
    for (std::string_view rowName : {"rowid", "_rowid_", "oid"}) {
        const bool taken = std::any_of(columns.begin(), columns.end(),
                                       [&](const ColumnInfo& column) { return bEqualsNoCase(column.name, rowName); });
        if (!taken) return std::string(rowName);
    }
    return {};
}

TableFacts ReadPostgreSql(COdbcSession& session, std::string_view schema, std::string_view name) {
    const std::string table = session.QuotedName(schema, name);
    // For a missing table to_regclass gives NULL instead of an error, so both queries return no
    // rows. A default that starts with nextval( marks a serial column, which has no identity of
    // its own. Indexes with a predicate or an expression are left out, since their columns alone
    // do not identify a row.
    return {session.Query(
                "SELECT attname, format_type(atttypid, atttypmod), (NOT attnotnull)::int, "
                "(attidentity <> '' OR coalesce(pg_get_expr(adbin, adrelid), '') LIKE 'nextval(%')::int, "
                "(attgenerated <> '')::int FROM pg_attribute LEFT JOIN pg_attrdef ON adrelid = attrelid AND "
                "adnum = attnum WHERE attrelid = to_regclass(?) AND attnum > 0 AND NOT attisdropped ORDER BY attnum",
                {TextOf(table)}),
            session.Query("SELECT indexrelid::text, attname FROM pg_index JOIN pg_attribute ON attrelid = indrelid AND "
                          "attnum = ANY (indkey) WHERE indrelid = to_regclass(?) AND indisunique AND indisvalid AND "
                          "indpred IS NULL AND indexprs IS NULL ORDER BY indisprimary DESC, indexrelid",
                          {TextOf(table)})};
}

// SHOW also knows temporary tables, which information_schema does not.
TableFacts ReadMariaDb(COdbcSession& session, std::string_view schema, std::string_view name) {
    // These are positions in the rows that SHOW COLUMNS and SHOW INDEX return, whose layout the
    // server fixes; the ones in between are not used.
    enum { kField, kType, kNull, kExtra = 5 };
    enum { kIndexName = 2, kIndexColumn = 4 };
    const auto Flag = [](bool set) { return TextOf(set ? "1" : "0"); };
    const std::string table = session.QuotedName(schema, name);
    TableFacts facts;
    try {
        for (const CRow& row : session.Query("SHOW COLUMNS FROM " + table)) {
            const auto bHas = [&](std::string_view extra) { return row[kExtra].data.find(extra) != extra.npos; };
            // A key that includes a column skipped here is dropped later by ReadTableInfo, which
            // no longer finds that column.
            if (bHas("INVISIBLE")) continue;
            facts.columns.push_back({row[kField], row[kType], Flag(row[kNull].data == "YES"),
                                     Flag(bHas("auto_increment")), Flag(bHas("GENERATED"))});
        }
        for (const CRow& row : session.Query("SHOW INDEX FROM " + table + " WHERE Non_unique = 0")) {
            facts.keyColumns.push_back({row[kIndexName], row[kIndexColumn]});
        }
    } catch (const CProviderError& error) {
        // SHOW fails for a missing table, where the other two readers get no rows. Swallowing just
        // this error gives the same outcome, a table without columns; any other failure reaches
        // the caller.
        if (error.result() != ado::kDbNoTable) throw;
    }
    return facts;
}

TableFacts ReadFacts(COdbcSession& session, std::string_view schema, std::string_view name) {
    switch (session.traits().product) {
        case Product::Sqlite: return ReadSqlite(session, schema, name);
        case Product::MariaDb: return ReadMariaDb(session, schema, name);
        default: return ReadPostgreSql(session, schema, name);
    }
}

}  // namespace

TableInfo ReadTableInfo(COdbcSession& session, std::string_view schema, std::string_view name) {
    const TableFacts facts = ReadFacts(session, schema, name);
    TableInfo table;
    for (const CRow& row : facts.columns) {
        ColumnInfo& column = table.columns.emplace_back(DescribeType(session.traits().product, row[kDeclaration].data));
        column.name = row[kColumnName].data;
        column.nullable = row[kNullable].data == "1";
        column.autoIncrement = row[kAutoIncrement].data == "1";
        column.writable = row[kComputed].data != "1";
    }
    // One entry for each column, at the same position, starting at 0 for "not yet described".
    table.seenDescriptions.resize(table.columns.size());

    for (size_t i = 0; i < facts.keyColumns.size(); ++i) {
        const CRow& row = facts.keyColumns[i];
        // Rows named '', '' and "ix" thus make two keys, the first of two columns and the second
        // of one.
        if (i == 0 || row[kKeyName].data != facts.keyColumns[i - 1][kKeyName].data) table.uniqueKeys.emplace_back();
        const auto found = std::find_if(table.columns.begin(), table.columns.end(),
                                        [&](const ColumnInfo& column) { return column.name == row[kKeyColumn].data; });
        // A key column that is not among the columns gets the position just past the last, such as
        // 3 in a table of three columns. The step below recognises incomplete keys by it.
        table.uniqueKeys.back().push_back(found - table.columns.begin());
    }
    // The whole key goes, not just the missing part, because the remaining columns alone need not
    // be unique.
    std::erase_if(table.uniqueKeys, [&](const std::vector<size_t>& key) {
        const bool holdsExpression = std::find(key.begin(), key.end(), table.columns.size()) != key.end();
        return holdsExpression;
    });
    if (session.traits().product == Product::Sqlite && !table.columns.empty()) {
        // A database too old to tell keeps RETURNING.
        try {
            // If this throws, addedRowName stays empty and the columns and keys already read are
            // still returned.
            table.addedRowName = AddedRowName(session, schema, name, table.columns);
        } catch (const CProviderError&) {
        }
    }
    return table;
}

}  // namespace korvan::adostandin
