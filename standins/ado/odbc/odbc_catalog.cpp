/*
 * Reads and changes a database's schema through the session that the catalogue refers to. Reading
 * runs a catalogue query chosen by product and folds its rows into entries, so several rows can
 * make one index or foreign key. Changing composes a DDL statement from quoted names and column
 * declarations and runs it at once. Adding an auto-increment column under SQLite is the exception:
 * it rebuilds the table inside a transaction level of its own.
 */
#include "standins/ado/odbc/odbc_catalog.h"

#include <algorithm>

#include "standins/ado/backend/text.h"
#include "standins/ado/odbc/column_declaration.h"
#include "standins/ado/odbc/session.h"

namespace korvan::adostandin {
namespace {

constexpr std::string_view kIndexPrefix = "kv";
constexpr char kIndexPrefixEnd = '$';

// Takes off one prefix at most: "kv12$by_name" gives "by_name", and "kv1$kv2$x" gives "kv2$x". A
// name without the closing "$" right after the digits, such as "kv12", comes back whole. The
// result is a view into the argument.
std::string_view WithoutIndexPrefix(std::string_view name) {
    const size_t end = name.find_first_not_of("0123456789", kIndexPrefix.size());
    return name.starts_with(kIndexPrefix) && end != name.npos && name[end] == kIndexPrefixEnd ? name.substr(end + 1)
                                                                                              : name;
}

// Any other rule, such as "NO ACTION" or "RESTRICT", reads as adRINone.
ado::RuleEnum RuleNamed(std::string_view name) {
    if (name == "CASCADE") return ado::adRICascade;
    if (name == "SET NULL") return ado::adRISetNull;
    return name == "SET DEFAULT" ? ado::adRISetDefault : ado::adRINone;
}

/// The entry that the row's first value names. The rows of one entry follow each other.
template <class Entry>
Entry& EntryOf(std::vector<Entry>& entries, const CRow& row) {
    // Only the last entry is compared, so a query that mixed the rows of two entries would yield
    // duplicates. The reference holds until the next entry is added.
    if (entries.empty() || entries.back().name != row[0].data) entries.push_back({std::string(row[0].data)});
    return entries.back();
}

/// Whether a server refused a column for its size: too long, too precise, or too much for a row.
bool bRefusesSize(const ErrorRecord& record) {
    constexpr int32_t kMariaDbNumbers[] = {1074, 1118, 1425, 1426};
    for (const int32_t number : kMariaDbNumbers) {
        if (record.nativeError == number) return true;
    }
    return record.sqlState == "22023";
}

}  // namespace

Product COdbcCatalog::product() const { return session_.traits().product; }

// A product with no text for a query gets no rows rather than an error, so its callers answer with
// an empty list or an empty owner.
std::vector<CRow> COdbcCatalog::Ask(std::string_view CatalogQueries::*query, std::string_view name) {
    const std::string_view sql = CatalogQueriesOf(product()).*query;
    if (sql.empty()) return {};
    return session_.Query(sql, {Value::Text(name)});
}

void COdbcCatalog::Run(const std::string& sql) { session_.Execute(sql, {}, 0); }

std::vector<TableEntry> COdbcCatalog::Tables() {
    std::vector<TableEntry> tables;
    for (const CRow& row : session_.Query(CatalogQueriesOf(product()).tables))
        tables.push_back({std::string(row[0].data), std::string(row[1].data)});
    return tables;
}

std::vector<ColumnInfo> COdbcCatalog::Columns(std::string_view table) {
    return ReadTableInfo(session_, {}, table).columns;
}

std::vector<IndexInfo> COdbcCatalog::Indexes(std::string_view table) {
    std::vector<IndexInfo> indexes;
    for (const CRow& row : Ask(&CatalogQueries::indexes, table)) {
        IndexInfo& index = EntryOf(indexes, row);
        index.columns.emplace_back(row[1].data);
        index.unique = row[2].data == "1";
        index.primary = row[3].data == "1";
    }
    // The prefixes come off only after the last row, since EntryOf compares the stored names. Done
    // earlier, the second column of "kv1$a" would no longer match "a" and would start another
    // index.
    for (IndexInfo& index : indexes) index.name = std::string(WithoutIndexPrefix(index.name));
    return indexes;
}

std::vector<ForeignKeyInfo> COdbcCatalog::ForeignKeys(std::string_view table) {
    std::vector<ForeignKeyInfo> keys;
    for (const CRow& row : Ask(&CatalogQueries::foreignKeys, table)) {
        ForeignKeyInfo& key = EntryOf(keys, row);
        key.columns.emplace_back(row[1].data);
        key.relatedTable = row[2].data;
        key.relatedColumns.emplace_back(row[3].data);
        key.updateRule = RuleNamed(row[4].data);
        key.deleteRule = RuleNamed(row[5].data);
    }
    return keys;
}

std::string COdbcCatalog::Owner(std::string_view table) {
    const std::vector<CRow> rows = Ask(&CatalogQueries::owner, table);
    return rows.empty() ? "" : std::string(rows.front()[0].data);
}

// MariaDB counts only in a column that has a key.
std::string COdbcCatalog::Declare(const ColumnInfo& column, std::string_view beforeKey) const {
    const std::string name = session_.QuotedName(column.name);
    std::string text = name + ' ' + DeclareColumn(product(), column);
    if (column.autoIncrement && product() == Product::MariaDb)
        text.append(beforeKey).append("UNIQUE kv_auto_increment (" + name + ')');
    return text;
}

void COdbcCatalog::CreateTable(std::string_view table, std::span<const ColumnInfo> columns) {
    std::string list;
    for (const ColumnInfo& column : columns) list += (list.empty() ? "" : ", ") + Declare(column, ", ");
    try {
        Run("CREATE TABLE " + session_.QuotedName(table) + " (" + list + ')');
    } catch (const CProviderError& error) {
        std::vector<ErrorRecord> records = error.records();
        // Only the first record's number changes; its text and SQLSTATE, and any further records,
        // reach the caller as the driver gave them.
        if (bRefusesSize(records.front())) records.front().number = ado::kDbBadPrecision;
        throw CProviderError(std::move(records));
    }
}

void COdbcCatalog::AddColumn(std::string_view table, const ColumnInfo& column) {
    if (!column.autoIncrement || product() != Product::Sqlite) {
        return Run("ALTER TABLE " + session_.QuotedName(table) + " ADD COLUMN " + Declare(column, ", ADD "));
    }
    // The rebuild drops the table before it makes it again, so a failure in between has to bring
    // the old one back. The level is one above the current one, as the caller may already be in a
    // transaction.
    const int level = session_.nGetTransactionLevel() + 1;
    session_.Begin(level);
    try {
        RebuildWithColumn(table, column);
        session_.Commit(level);
    } catch (...) {
        session_.Rollback(level);
        throw;
    }
}

// SQLite cannot add a primary key, so the table is made again from its own text. A plain column, added first, marks the
// place in that text. Dropping a table that has rows would set off the delete rules of those that refer to it.
void COdbcCatalog::RebuildWithColumn(std::string_view table, const ColumnInfo& column) {
    const std::string declaration = Declare(column, {});
    const std::string quotedTable = session_.QuotedName(table);
    if (!session_.Query("SELECT 1 FROM " + quotedTable + " LIMIT 1").empty())
        throw CProviderError(ado::adErrFeatureNotAvailable);

    const std::string mark = session_.QuotedName(column.name) + " KV_NEW_COLUMN";
    Run("ALTER TABLE " + quotedTable + " ADD COLUMN " + mark);
    // The texts must be read before the drop, which also removes the table's indexes and triggers.
    // The order puts the table first, because the comparison is 0 for it and 1 for the others.
    // Indexes without a text belong to constraints, and SQLite makes them again with the table.
    const std::vector<CRow> parts = session_.Query(
        "SELECT sql FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE AND sql NOT NULL ORDER BY type <> 'table'",
        {Value::Text(table)});
    Run("DROP TABLE " + quotedTable);
    std::string create(parts.at(0)[0].data);
    // The last occurrence is the column just added, even if the same text stands earlier. If the
    // mark were not found, replace would throw and AddColumn would roll back.
    Run(create.replace(create.rfind(mark), mark.size(), declaration));
    for (const CRow& indexOrTrigger : std::span(parts).subspan(1)) Run(std::string(indexOrTrigger[0].data));
}

// Counts up until a name is free: with "kv1$by_name" taken, the answer is "kv2$by_name". A product
// without a nameTaken query keeps the name as it is.
std::string COdbcCatalog::FreeIndexName(const std::string& name) {
    if (CatalogQueriesOf(product()).nameTaken.empty()) return name;
    for (int number = 1;; ++number) {
        const std::string candidate = std::string(kIndexPrefix) + std::to_string(number) + kIndexPrefixEnd + name;
        if (Ask(&CatalogQueries::nameTaken, candidate).empty()) return candidate;
    }
}

void COdbcCatalog::AddIndex(std::string_view table, const IndexInfo& index) {
    // SQLite would take a quoted name that is no column for a text, and index that.
    const std::vector<ColumnInfo> columns = Columns(table);
    std::string list;
    for (const std::string& name : index.columns) {
        // Case is ignored here for every product, so a name that differs only in case gets past
        // this check, and the database then decides.
        const auto isNamed = [&](const ColumnInfo& column) { return bEqualsNoCase(column.name, name); };
        if (std::none_of(columns.begin(), columns.end(), isNamed))
            throw CProviderError(ado::kDbBadColumnId, "There is no column " + name + ".", "42S22");
        list += (list.empty() ? "" : ", ") + session_.QuotedName(name);
    }
    Run(std::string(index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
        session_.QuotedName(FreeIndexName(index.name)) + " ON " + session_.QuotedName(table) + " (" + list + ')');
}

void COdbcCatalog::DropTable(std::string_view table) { Run("DROP TABLE " + session_.QuotedName(table)); }

}  // namespace korvan::adostandin
