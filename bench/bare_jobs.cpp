/*
 * Creates and fills the items table, then runs each job on it with ODBC calls. Statements are
 * bound once to the two row buffers: parameters are read from `written_`, and the typed selects
 * fetch into `read_`. A job therefore changes `written_`, executes, and adds up what arrives in
 * `read_`. As the statements share these buffers, only one of them can be executed or fetched at a
 * time.
 */
#include "bench/bare_jobs.h"

#include <stdexcept>

namespace korvan::bench {

using adostandin::COdbcStatement;

namespace {

// ODBC keeps the addresses and reads them at SQLExecute, so `data` and `length` must outlive the
// statement's executions. A text needs `length`, because without it ODBC looks for a terminating
// zero.
void BindParameter(COdbcStatement& statement, SQLUSMALLINT number, SQLSMALLINT cType, SQLSMALLINT sqlType, void* data,
                   SQLLEN size, SQLLEN* length = nullptr) {
    statement.bCheck(
        SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, cType, sqlType, size, 0, data, size, length));
}

double WeightOfText(const char* text, SQLLEN length) { return WeightOf(std::string_view(text, length)); }

}  // namespace

// One commit covers all of the work instead of one for each insert. Autocommit is then restored,
// so that a later statement, such as the DELETE in RemoveAdded, commits by itself.
template <class Work>
void CBareJobs::InTransaction(Work work) {
    connection_.SetAutoCommit(false);
    work();
    connection_.EndTransaction(SQL_COMMIT);
    connection_.SetAutoCommit(true);
}

CBareJobs::CBareJobs(const DatabaseTraits& database) : connection_(environment_, test::OdbcStringOf(database)) {
    // The database must not have an items table yet, or this statement fails.
    COdbcStatement(connection_)
        .ExecuteDirect(
            "CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(30), city VARCHAR(30), stock INTEGER, "
            "price DOUBLE PRECISION)");
    GrowTo(kRows);
}

double CBareJobs::Browse() {
    COdbcStatement select(connection_);
    PrepareSelect(select, " ORDER BY id");
    return ExecuteAndSum(select);
}

// Has every column converted to text, numbers too, so its answer compares with SumOfRowTexts and
// not with SumOfRows. It binds buffers of its own and leaves `read_` alone.
double CBareJobs::Fetch() {
    char texts[kColumns][kTextSize];
    SQLLEN lengths[kColumns];
    COdbcStatement select(connection_);
    select.Prepare(kSelect);
    for (int32_t i = 0; i < kColumns; ++i) {
        select.bCheck(SQLBindCol(select.get(), i + 1, SQL_C_CHAR, texts[i], kTextSize, &lengths[i]));
    }
    select.bCheck(SQLExecute(select.get()));
    double sum = 0;
    while (select.bFetch()) {
        for (int32_t i = 0; i < kColumns; ++i) sum += WeightOfText(texts[i], lengths[i]);
    }
    return sum;
}

double CBareJobs::Seek() {
    COdbcStatement select(connection_);
    PrepareSeek(select);
    double sum = 0;
    for (int32_t i = 0; i < kOperations; ++i) {
        written_.id = nSoughtId(i);
        sum += ExecuteAndSum(select);
    }
    return sum;
}

// Both statements have their id parameter bound to `written_.id`. Insert sets it, so the select
// that follows finds the new row without a further assignment, and sees it before the commit
// because it runs on the same connection.
double CBareJobs::Add() {
    COdbcStatement insert(connection_), select(connection_);
    PrepareInsert(insert);
    PrepareSeek(select);
    double sum = 0;
    InTransaction([&] {
        for (int32_t i = 0; i < kOperations; ++i) {
            Insert(insert, Item(nAddedId(i)));
            sum += ExecuteAndSum(select);
        }
    });
    return sum;
}

void CBareJobs::RemoveAdded() {
    // Added ids count on from kRows, so this finds them only while `rows_` is still kRows: with
    // 100000 it matches 100001 to 105000. After GrowTo has enlarged the table it would not.
    const std::string added = " WHERE id > " + std::to_string(rows_);
    COdbcStatement statement(connection_);
    PrepareSelect(statement, added.c_str());
    if (ExecuteAndSum(statement) != SumOfAdded()) throw std::runtime_error("The added rows are not in the table");
    statement.ExecuteDirect("DELETE FROM items" + added);
}

// Continues after the last id, so growing from 100000 begins with 100001. Does nothing when the
// table already has that many rows.
void CBareJobs::GrowTo(int32_t rows) {
    COdbcStatement insert(connection_);
    PrepareInsert(insert);
    InTransaction([&] {
        while (rows_ < rows) Insert(insert, Item(++rows_));
    });
}

// The columns are bound in the order of kSelect, numbered from 1, while `lengths` counts from 0.
void CBareJobs::PrepareSelect(COdbcStatement& statement, const char* clause) {
    statement.Prepare(std::string(kSelect) + clause);
    statement.bCheck(SQLBindCol(statement.get(), 1, SQL_C_SLONG, &read_.id, 0, &read_.lengths[0]));
    statement.bCheck(SQLBindCol(statement.get(), 2, SQL_C_CHAR, read_.name, kTextSize, &read_.lengths[1]));
    statement.bCheck(SQLBindCol(statement.get(), 3, SQL_C_CHAR, read_.city, kTextSize, &read_.lengths[2]));
    statement.bCheck(SQLBindCol(statement.get(), 4, SQL_C_SLONG, &read_.stock, 0, &read_.lengths[3]));
    statement.bCheck(SQLBindCol(statement.get(), 5, SQL_C_DOUBLE, &read_.price, 0, &read_.lengths[4]));
}

void CBareJobs::PrepareSeek(COdbcStatement& statement) {
    PrepareSelect(statement, " WHERE id = ?");
    BindParameter(statement, 1, SQL_C_SLONG, SQL_INTEGER, &written_.id, sizeof written_.id);
}

void CBareJobs::PrepareInsert(COdbcStatement& statement) {
    // Without a column list, the parameters have to follow the column order of CREATE TABLE.
    statement.Prepare("INSERT INTO items VALUES (?, ?, ?, ?, ?)");
    BindParameter(statement, 1, SQL_C_SLONG, SQL_INTEGER, &written_.id, sizeof written_.id);
    BindParameter(statement, 2, SQL_C_CHAR, SQL_VARCHAR, written_.name, kTextSize, &written_.lengths[1]);
    BindParameter(statement, 3, SQL_C_CHAR, SQL_VARCHAR, written_.city, kTextSize, &written_.lengths[2]);
    BindParameter(statement, 4, SQL_C_SLONG, SQL_INTEGER, &written_.stock, sizeof written_.stock);
    BindParameter(statement, 5, SQL_C_DOUBLE, SQL_DOUBLE, &written_.price, sizeof written_.price);
}

void CBareJobs::Insert(COdbcStatement& statement, const Item& item) {
    written_.id = item.id;
    // `copy` writes no terminating zero. The count it returns, 7 for "Item 42", is what tells ODBC
    // where the text ends.
    written_.lengths[1] = item.name.copy(written_.name, kTextSize);
    written_.lengths[2] = item.city.copy(written_.city, kTextSize);
    written_.stock = item.stock;
    written_.price = item.price;
    statement.bCheck(SQLExecute(statement.get()));
}

// Takes only statements from PrepareSelect or PrepareSeek, as it reads `read_`. No rows give 0.
double CBareJobs::ExecuteAndSum(COdbcStatement& statement) {
    statement.bCheck(SQLExecute(statement.get()));
    double sum = 0;
    while (statement.bFetch()) {
        sum += read_.id + WeightOfText(read_.name, read_.lengths[1]) + WeightOfText(read_.city, read_.lengths[2]) +
               read_.stock + read_.price;
    }
    // Closes the cursor but keeps the prepared statement and its bindings. With the cursor open,
    // the next SQLExecute would fail.
    statement.bCheck(SQLFreeStmt(statement.get(), SQL_CLOSE));
    return sum;
}

}  // namespace korvan::bench
