// The statements that a connection runs by itself, each through a result cursor of its own.
#include <algorithm>

#include "datamodel/results/result_cursor.h"
#include "datamodel/transactions/transaction_chain.h"
#include "foundation/errors/raise.h"
#include "host/driver/driver.h"
#include "korvan/typed_value.h"
#include "sql/connection/connection.h"
#include "sql/functions/sql_connection.h"
#include "sql/query/sql_scanner.h"

namespace korvan {
namespace {

Ref<CSqlResultCursor> pNewCursor(CConnection& connection) {
    CSqlConnection* functions = gDriver ? gDriver->pGetSqlConnection() : nullptr;
    return functions ? functions->pNewResultCursor(connection) : nullptr;
}

/// The first words of the statements that commit the open transaction where schema changes commit. MySQL's UNLOCK
/// commits under a lock of tables.
constexpr struct {
    std::u16string_view word;
    bool onOracle;
} kCommittingStatements[] = {
    {u"ALTER", true}, {u"CREATE", true}, {u"DROP", true},    {u"RENAME", true}, {u"TRUNCATE", true},
    {u"GRANT", true}, {u"REVOKE", true}, {u"COMMENT", true}, {u"LOCK", false},  {u"UNLOCK", false},
};

/// What follows the first word of those that leave the transaction open: MySQL's temporary tables, and Oracle's
/// settings of the session and the system.
constexpr std::u16string_view kNonCommittingSecondWords[] = {u"TEMPORARY", u"SESSION", u"SYSTEM"};

}  // namespace

bool CConnection::bWouldCommitTransaction(std::u16string_view sql) const {
    if (!bDdlCommitsTransaction() || !bInTransaction()) return false;
    // Only the first two words decide, so the rest of a long text is left unread.
    const std::vector<SqlToken> tokens = ScanSqlTokens(*this, sql, /*maxTokens=*/2);
    if (tokens.empty()) return false;
    const auto commits = [&](const auto& row) {
        return tokens[0].bIs(row.word) && (row.onOracle || dialect_ != SQLD_ORACLE);
    };
    if (std::ranges::none_of(kCommittingStatements, commits)) return false;
    return tokens.size() < 2 ||
           std::ranges::none_of(kNonCommittingSecondWords, [&](auto word) { return tokens[1].bIs(word); });
}

bool CConnection::bExecuteSql(std::u16string_view sql, CErrorState* error) {
    const Ref<CSqlResultCursor> cursor = pNewCursor(*this);
    return cursor && cursor->bExecute(sql, /*parameters=*/nullptr, error);
}

bool CConnection::bExecuteSqlAndFetch(std::u16string_view sql, int32_t column, CTypedValue& text, CErrorState* error) {
    const Ref<CSqlResultCursor> cursor = pNewCursor(*this);
    return cursor && cursor->bExecuteAndReadFirst(text, column, sql, error);
}

bool CConnection::bExecuteBegin(CErrorState* error) { return bExecuteSql(u"BEGIN", error); }
bool CConnection::bExecuteCommit(CErrorState* error) { return bExecuteSql(u"COMMIT", error); }
bool CConnection::bExecuteRollback(CErrorState* error) { return bExecuteSql(u"ROLLBACK", error); }

bool CConnection::bExecuteForUpdate(std::u16string_view select, CErrorState* error) {
    return bExecuteSql(CWideString(select) + u" FOR UPDATE", error);
}

// A lock lasts as long as its transaction, so none is taken outside one. MySQL's LOCK TABLE commits the transaction
// and outlives its end, so there the lock must come before anything else, and is given back when the transaction ends.
bool CConnection::bLockTable(std::u16string_view tables, CErrorState* error) {
    if (!bInTransaction())
        return bFail(error, {ErrorId::NoTransaction, {ErrorSource::Connection, 21}, {}, tables}, this);
    const bool heldUntilUnlocked = dialect_ == SQLD_MYSQL;
    if (heldUntilUnlocked && !bCanLockWithoutCommit()) {
        return bFail(error, {ErrorId::LockWouldCommit, {ErrorSource::Connection, 22}, {tables}, tables}, this);
    }
    if (!bExecuteSql(CWideString(u"LOCK TABLE ") + tables, error)) return false;
    holdsTableLocks_ = holdsTableLocks_ || heldUntilUnlocked;
    return true;
}

// The server knows whether the transaction has done anything yet; a server that cannot say is taken to have.
bool CConnection::bCanLockWithoutCommit() {
    if (transactions_->bHasActiveInner()) return false;
    CTypedValue started;
    return bExecuteSqlAndFetch(u"SELECT @@in_transaction", 0, started, nullptr) && started.wideText() == u"0";
}

void CConnection::EndTableLocks() {
    if (!holdsTableLocks_ || bInTransaction()) return;
    holdsTableLocks_ = false;
    // The transaction's answer stands: a connection that cannot unlock has lost its session, and the locks with it.
    bExecuteSql(u"UNLOCK TABLES", nullptr);
}

}  // namespace korvan
