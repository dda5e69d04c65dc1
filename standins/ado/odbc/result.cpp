/*
 * Turns a finished statement into rows to fetch and writes single rows back to the one table they
 * come from. Each write builds its SQL text and its parameters side by side, in the same order,
 * and runs them through the session. Update and Delete describe the old row with ConditionFor and
 * guard the write with AppendWhereOnly, so that it touches one row or none. Insert and Update then
 * answer the row as the database holds it, either from RETURNING or from a second query. A result
 * without a base table can be fetched, but base() refuses its writes before any SQL runs.
 */
#include "standins/ado/odbc/result.h"

#include <algorithm>

#include "standins/ado/odbc/session.h"
#include "standins/ado/odbc/sqlite_values.h"

namespace korvan::adostandin {
namespace {

/// Every statement that a result makes reads or writes rows.
constexpr COdbcSession::StatementKind kData = COdbcSession::StatementKind::Data;

[[noreturn]] void ThrowRowNotFound() {
    throw CProviderError(ado::kDbConcurrencyViolation,
                         "The row was changed or deleted since it was read, or cannot be told from another.", "01001");
}

/// With `byEquality` the type's own idea of equality is enough, as it is for the columns of a unique key.
std::string_view ComparisonFor(const ValueView& value, bool byEquality, const ProductTraits& traits) {
    // NULL = NULL is not true in SQL, so a null needs its own test. That test has no marker, and
    // ConditionFor accordingly adds no parameter for it.
    if (value.bIsNull()) return "@ IS NULL";
    // A real is compared as a fraction even inside a key, a decimal only outside one.
    if (value.kind == ValueKind::Real || (value.kind == ValueKind::Decimal && !byEquality))
        return traits.sameFractionSql;
    // Outside a key, plain "=" could take two texts for the same that differ only in case, under a
    // collation that ignores case.
    return value.kind == ValueKind::Text && !byEquality ? traits.sameTextSql : "@ = ?";
}

}  // namespace

COdbcResult::COdbcResult(COdbcSession& session, CStatementLease statement, std::string_view sql,
                         const ExactColumns& exact, size_t added)
    : session_(session) {
    // This must come before the statement is moved into the reader. The known layout lives in the
    // statement, so a later run of it can share this one.
    layout_ = DescribeResult(session, *statement, sql, statement->knownLayout, added);
    ShareColumns({layout_, &layout_->columns});
    // A result with columns reports -1 instead of a count.
    affectedRows_ = columns().empty() ? statement->nGetAffectedRows() : -1;
    // Only a result with columns keeps the statement. Otherwise the lease ends with this
    // constructor, and Fetch answers no row.
    if (!columns().empty()) reader_.emplace(std::move(statement), columns(), session.traits().product, exact);
}

CRow COdbcResult::Insert(std::span<const FieldChange> changes) {
    // RETURNING costs SQLite a temporary table for each row; reading the row back by its rowid does not.
    const std::string& rowName = base().info->addedRowName;
    // The row name alone is not enough: outside a transaction the INSERT returns its row itself,
    // as there a failed read could not be undone.
    const bool readBack = !rowName.empty() && session_.nGetTransactionLevel() > 0;
    const std::string& insert = InsertSql(changes);
    std::vector<ValueView> parameters;
    parameters.reserve(changes.size());
    for (const FieldChange& change : changes) parameters.push_back(StoredForm(change.value));
    CRow row = readBack ? InsertAndReadBack(insert, parameters, rowName)
                        : QueryOneRow({insert + " RETURNING " + ReadList().text, std::move(parameters)});
    // The row is also missing when an INSERT with RETURNING answers several rows, since
    // QueryOneRow then gives none.
    if (!row) throw CProviderError(ado::kDbErrorsOccurred, "The database did not add the row.");
    return row;
}

// The condition is made from the old values in `row`, the SET list from `changes`. Setting one
// column of a row with key 7 gives "UPDATE t SET a = ? WHERE id = ? AND (SELECT COUNT(*) FROM t
// WHERE id = ?) = 1", with the new value, 7 and 7 as parameters. `changes` must not be empty,
// because the word SET comes with the first of them.
CRow COdbcResult::Update(const CRow& row, std::span<const FieldChange> changes) {
    Sql sql{std::string(session_.traits().returningPrefix) + "UPDATE " + TableName()};
    for (const FieldChange& change : changes) {
        sql.text += (sql.parameters.empty() ? " SET " : ", ") + ColumnName(change.column) + " = ?";
        sql.parameters.push_back(StoredForm(change.value));
    }
    AppendWhereOnly(row, sql);
    if (session_.traits().updateCanReturn) sql.text += " RETURNING " + ReadList().text;
    const CRow stored = session_.traits().updateCanReturn ? QueryOneRow(sql) : UpdateAndReadBack(sql, row, changes);
    if (!stored) ThrowRowNotFound();

    // Expressions keep the values that they had.
    std::vector<ValueView> values(columns().size());
    // ColumnList selects NULL for a column without a table position, so its value must come from
    // the old row. For "SELECT a, a + b" the answer holds the new a beside the old sum.
    for (size_t i = 0; i < values.size(); ++i) values[i] = base().positions[i] ? stored[i] : row[i];
    return CRow(values);
}

void COdbcResult::Delete(const CRow& row) {
    Sql sql{std::string(session_.traits().returningPrefix) + "DELETE FROM " + TableName()};
    AppendWhereOnly(row, sql);
    // SQLite would count no row for a view that a trigger writes.
    sql.text += " RETURNING 1";
    // The deleted row answers one line. No line means that the guard matched no row or several.
    if (session_.RunAs(kData, sql.text, sql.parameters)->FetchTexts().empty()) ThrowRowNotFound();
}

const BaseTable& COdbcResult::base() const {
    if (!layout_->base) throw CProviderError(ado::adErrFeatureNotAvailable);
    return *layout_->base;
}

const std::string& COdbcResult::TableName() const {
    if (tableName_.empty()) tableName_ = session_.QuotedName(base().schema, base().name);
    return tableName_;
}

// The text depends on which columns are written and in what order, not on their values, so a
// series of rows with the same columns reuses it. Columns 0 and 2 give "INSERT INTO t (a, c)
// VALUES (?, ?)". The same two in the order 2, 0 make another text, since the parameters follow
// `changes`.
const std::string& COdbcResult::InsertSql(std::span<const FieldChange> changes) const {
    const auto sameColumns = [&](const Insertion& insertion) {
        return std::equal(changes.begin(), changes.end(), insertion.columns.begin(), insertion.columns.end(),
                          [](const FieldChange& change, size_t column) { return change.column == column; });
    };
    if (lastInsert_ && sameColumns(*lastInsert_)) return lastInsert_->sql;
    const ProductTraits& traits = session_.traits();
    Insertion insertion{{}, std::string(traits.returningPrefix) + "INSERT INTO " + TableName()};
    std::string markers;
    for (const FieldChange& change : changes) {
        insertion.sql += (markers.empty() ? " (" : ", ") + ColumnName(change.column);
        markers += markers.empty() ? "?" : ", ?";
        insertion.columns.push_back(change.column);
    }
    // Without changes no parenthesis was opened, so the product's own ending for a row of defaults
    // takes the place of both lists.
    insertion.sql += changes.empty() ? std::string(traits.defaultRowSql) : ") VALUES (" + markers + ")";
    // The reference points into lastInsert_ and holds until an INSERT with other columns replaces
    // it.
    return (lastInsert_ = std::move(insertion))->sql;
}

// Both texts ask the connection about its latest INSERT, so they must run right after it, before
// another write. A SELECT changes neither last_insert_rowid() nor changes(), so the removal still
// finds the row after a failed read. `rowName` counts only in the first call; later calls answer
// the stored texts.
const COdbcResult::AddedRowSql& COdbcResult::AddedRow(const std::string& rowName) const {
    if (addedRow_) return *addedRow_;
    // A conflict that a column's constraint resolves by ignoring the row adds none, and leaves the rowid as it was.
    const std::string added = " FROM " + TableName() + " WHERE " + rowName + " = last_insert_rowid() AND changes() = 1";
    return *(addedRow_ = AddedRowSql{"SELECT " + ReadList().text + added, "DELETE" + added});
}

// The column must have a table position: value() throws for an expression. The vector gets its
// full size at once, so references to earlier names stay valid.
const std::string& COdbcResult::ColumnName(size_t column) const {
    if (columnNames_.empty()) columnNames_.resize(columns().size());
    std::string& name = columnNames_.at(column);
    if (name.empty()) name = session_.QuotedName(base().info->columns[base().positions[column].value()].name);
    return name;
}

const std::string& COdbcResult::ColumnList() const {
    if (!columnList_.empty()) return columnList_;
    std::string list;
    for (size_t i = 0; i < columns().size(); ++i) {
        if (i > 0) list += ", ";
        // The NULL holds the place of an expression, so that the selected columns line up with
        // columns() and with the reader's slots.
        list += base().positions[i] ? ColumnName(i) : "NULL";
    }
    return columnList_ = std::move(list);
}

const COdbcResult::ReadListing& COdbcResult::ReadList() const {
    if (readList_) return *readList_;
    ReadListing listing{ColumnList(), ExactColumns(columns().size())};
    size_t added = 0;
    // Only SQLite gets extra columns. For an integer id and the doubles x and y the text lists id,
    // x, y, digits of x, digits of y. Then exact[1] is 0 and exact[2] is 1, which the reader finds
    // at positions 3 and 4.
    for (size_t i = 0; i < columns().size() && session_.traits().product == Product::Sqlite; ++i) {
        const ado::DataTypeEnum type = columns()[i].type;
        if (!base().positions[i] || (type != ado::adDouble && type != ado::adSingle)) continue;
        listing.exact[i] = added++;
        listing.text += ", " + ExactDigitsOfColumnSql(ColumnName(i));
    }
    return *(readList_ = std::move(listing));
}

ValueView COdbcResult::StoredForm(ValueView value) const {
    return session_.traits().product == Product::Sqlite ? ToSqliteValue(value) : value;
}

// A key serves only if the result shows all its columns and none is null, as a unique key may
// admit several rows with nulls. With the keys {0} and {1, 2} and a result that shows table
// columns 1 and 2, the first key is passed over and the second answers the result columns 0 and 1.
std::vector<size_t> COdbcResult::KeyOf(const CRow& row) const {
    const auto& positions = base().positions;
    for (const std::vector<size_t>& key : base().info->uniqueKeys) {
        std::vector<size_t> columns;
        for (size_t position : key) {
            const size_t column = std::find(positions.begin(), positions.end(), position) - positions.begin();
            if (column < positions.size() && !row[column].bIsNull()) columns.push_back(column);
        }
        if (columns.size() == key.size()) return columns;
    }
    return {};
}

COdbcResult::Sql COdbcResult::ConditionFor(const CRow& row, std::span<const FieldChange> ignored) const {
    std::vector<size_t> compared = KeyOf(row);
    const bool inKey = !compared.empty();
    for (size_t i = 0; !inKey && i < columns().size(); ++i) {
        const bool isIgnored = std::any_of(ignored.begin(), ignored.end(), [&](auto& c) { return c.column == i; });
        if (base().positions[i] && !isIgnored) compared.push_back(i);
    }

    // With nothing to compare, the condition accepts every row. The counts made by AppendWhereOnly
    // and QueryOneRow then let it through only if the table has a single row.
    Sql condition{compared.empty() ? "1 = 1" : ""};
    for (size_t column : compared) {
        const ValueView value = row[column];
        if (!condition.text.empty()) condition.text += " AND ";
        // The loop walks the template, so an "@" inside a column name stays as it is. Each
        // template for a value must hold one marker, as one parameter is added below. A GUID is
        // compared by its type's equality even without a key.
        for (char c : ComparisonFor(value, inKey || columns()[column].type == ado::adGUID, session_.traits())) {
            c == '@' ? condition.text += ColumnName(column) : condition.text += c;
        }
        // A moment is sought in the very text that was read.
        if (!value.bIsNull())
            condition.parameters.push_back(value.kind == ValueKind::Moment ? value : StoredForm(value));
    }
    return condition;
}

void COdbcResult::AppendWhereOnly(const CRow& row, Sql& sql) const {
    const Sql condition = ConditionFor(row);
    sql.text +=
        " WHERE " + condition.text + " AND (SELECT COUNT(*) FROM " + TableName() + " WHERE " + condition.text + ") = 1";
    // The condition stands twice in the text, once to choose the row and once to count, so its
    // parameters are bound twice. Two identical rows without a key count 2, and neither is
    // written.
    for (int use = 0; use < 2; ++use) {
        sql.parameters.insert(sql.parameters.end(), condition.parameters.begin(), condition.parameters.end());
    }
}

CRow COdbcResult::QueryOneRow(const Sql& sql) {
    CRowReader reader(session_.RunAs(kData, sql.text, sql.parameters), columns(), session_.traits().product,
                      ReadList().exact);
    CRow row = reader.Fetch();
    // The second fetch tells one row from several. If it finds none, it also gives the statement
    // back.
    return reader.Fetch() ? CRow() : std::move(row);
}

CRow COdbcResult::InsertAndReadBack(std::string_view insert, std::span<const ValueView> parameters,
                                    const std::string& rowName) {
    // This stands outside the try block: if the INSERT itself fails, there is no row to remove.
    session_.RunAs(kData, insert, parameters);
    const AddedRowSql& added = AddedRow(rowName);
    try {
        CRowReader reader(session_.RunAs(kData, added.select, {}, COdbcSession::Preparation::Always), columns(),
                          session_.traits().product, ReadList().exact);
        return reader.Fetch();
    } catch (const CProviderError&) {
        // The caller learns only of the failure, so the row must not stay.
        try {
            session_.RunAs(kData, added.remove, {}, COdbcSession::Preparation::Always);
        } catch (const CProviderError&) {
            // If the row cannot be removed either, giving up the whole transaction is the way left
            // to undo it.
            session_.AbandonTransaction();
        }
        // This passes on the error of the reading, not one from the removal, which was dealt with
        // above.
        throw;
    }
}

CRow COdbcResult::UpdateAndReadBack(const Sql& update, const CRow& row, std::span<const FieldChange> changes) {
    // The answer without a row makes Update report that the row was not found.
    if (session_.RunAs(kData, update.text, update.parameters)->nGetAffectedRows() == 0) return {};
    CRow expected = Changed(row, changes);
    const auto ReadWhere = [&](Sql sql) {
        // Two rows are enough for QueryOneRow to see that the condition is ambiguous.
        sql.text = "SELECT " + ReadList().text + " FROM " + TableName() + " WHERE " + sql.text + " LIMIT 2";
        return QueryOneRow(sql);
    };
    try {
        // The database may have rounded what was put; the other columns may still tell the row.
        CRow stored = ReadWhere(ConditionFor(expected));
        // The second search differs only for a row without a usable key, because ConditionFor uses
        // `ignored` only there.
        if (!stored) stored = ReadWhere(ConditionFor(expected, changes));
        if (stored) return stored;
    } catch (const CProviderError&) {
        // The row is written, so this is no failure of the write.
    }
    // When the stored row cannot be singled out, the answer is the old row with the changes laid
    // over it, without any rounding by the database.
    return expected;
}

}  // namespace korvan::adostandin
