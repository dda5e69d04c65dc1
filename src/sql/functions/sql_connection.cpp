// Connections, results and transactions of the SQL functions.
#include "sql/functions/sql_connection.h"

#include "datamodel/descriptions/table_desc.h"
#include "datamodel/results/result_cursor.h"
#include "foundation/errors/raise.h"
#include "host/driver/driver.h"
#include "sql/connection/connection.h"

namespace korvan {

namespace {

/// The SQL functions know one transaction for each connection.
constexpr std::u16string_view kTransactionName = u"SQLTransaction";

// Only ever counts up, so no two connections made here get the same name, even for equal
// descriptions.
uint32_t gSqlConnectionCount = 0;

/// The host counts columns from 1.
int32_t nColumnIndex(uint32_t column) { return static_cast<int32_t>(column - 1); }

// True inside a transaction; otherwise it files NoTransaction with `table` and gives false. `site`
// tells the callers apart in the error.
bool bRequireTransaction(CConnection& connection, uint32_t site, std::u16string_view table, CErrorState& error) {
    return connection.bInTransaction() ||
           bFail(&error, {ErrorId::NoTransaction, {ErrorSource::SqlConnection, site}, {}, table}, &connection);
}

}  // namespace

// The driver is held by a plain pointer, which does not keep it alive. ReleaseSqlConnectionObject
// must therefore run before the driver is gone.
CSqlConnection::CSqlConnection(CDriver& driver) : driver_(&driver) {}

// Defined here, where CSqlResultCursor is a complete type. The header only declares it, and
// destroying the results needs more than that.
CSqlConnection::~CSqlConnection() = default;

// Host uses are counted apart from the references. While there are any, bIsHeldElsewhere keeps the
// object from being deleted with its last reference.
void CSqlConnection::AddUse() {
    const CLibraryLock lock;
    ++uses_;
}

// Gives the number of uses left; a release too many changes nothing and gives 0.
uint32_t CSqlConnection::nReleaseUse() {
    const CLibraryLock lock;
    if (uses_ == 0) return 0;
    // Taken before the count falls. If the driver holds no reference any more, the end of this one
    // deletes the object, after the return value has been read. The lock was declared earlier and
    // so outlasts it.
    const Ref<CSqlConnection> lastOwner(this);
    return --uses_;
}

// The results go first, while the driver still exists. From then on a result that can be found
// implies a driver, which pDescribeResult relies on.
void CSqlConnection::ReleaseSqlConnectionObject() {
    results_.Clear();
    driver_ = nullptr;
}

Bool32 CSqlConnection::SetDriverValues(uint64_t first, uint64_t second) {
    return driver_ && driver_->bKeepHostValues(first, second);
}

// The count is appended to the key made from the description, so that the name matches no
// connection registered earlier from the same description. Null without a driver.
ConnectionRef CSqlConnection::pNewNamedConnection(IConnectionDescription& description) {
    if (!driver_) return nullptr;
    const CWideString name =
        CDriver::bMakeConnectionKey(description) + ConstructFormattedString(u";SQLConnecte%d", ++gSqlConnectionCount);
    return driver_->pRegisterNamedObject(name, description);
}

ConnectionRef CSqlConnection::pFindConnectionByNumber(uint32_t number) {
    return driver_ ? driver_->pFindObjectById(number) : nullptr;
}

// The number stays 0 on every failure. `made` is null when there is no description or no driver,
// and the test of it comes first, so `driver_` is not used when it is null.
Bool32 CSqlConnection::nConnect(uint32_t* connection, IConnectionDescription* description, IErrorState** out) {
    *connection = 0;
    return RunHostCall(out, [&](CErrorState& error) {
        const ConnectionRef made = description ? pNewNamedConnection(*description) : nullptr;
        if (!made || !driver_->bReleaseOrRemove(*made, error)) return false;
        *connection = made->nGetSerialNumber();
        return true;
    });
}

// Reports success even for an unknown number or when the driver has gone.
Bool32 CSqlConnection::Disconnect(uint32_t connection) {
    const CLibraryLock lock;
    if (driver_) driver_->ReleaseById(connection);
    return true;
}

// The return value tells whether the statement ran, the cursor whether it has columns to read. An
// UPDATE that succeeds gives true and a null cursor, so callers must test both.
bool CSqlConnection::bOpenResultCursor(Ref<CSqlResultCursor>& cursor, CConnection& connection, std::u16string_view sql,
                                       const SqlTextParameters* parameters, CErrorState* error) {
    cursor = pNewResultCursor(connection);
    const bool executed = cursor->bExecute(sql, parameters, error);
    if (!executed || cursor->nGetColumnCount() == 0) cursor = nullptr;
    return executed;
}

// True with a result of 0 means that the statement ran and has no columns. Otherwise the cursor is
// filed under its serial number, and the host passes that number to the result operations until
// ReleaseResult.
Bool32 CSqlConnection::nExecute(uint32_t* result, uint32_t connection, const char16_t* sql,
                                const SqlTextParameters* parameters, uint32_t, IErrorState** out) {
    *result = 0;
    return RunOnConnection(connection, UnknownNumber::HandEmptyState, out, [&](CConnection& found, CErrorState& error) {
        // Refused, it commits nothing, and the host's rollback still takes back the whole transaction.
        if (found.bWouldCommitTransaction(TextView(sql))) {
            return bFail(&error, {ErrorId::StatementWouldCommit, {ErrorSource::SqlConnection, 5}}, &found);
        }
        Ref<CSqlResultCursor> cursor;
        if (!bOpenResultCursor(cursor, found, TextView(sql), parameters, &error)) return false;
        if (!cursor) return true;
        // The number is handed out only once the table holds the cursor. If it cannot be filed,
        // the local reference is the last one here and the host sees 0.
        if (!results_.bInsert(cursor->nGetSerialNumber(), cursor)) return bFailOutOfMemory(&error);
        *result = cursor->nGetSerialNumber();
        return true;
    });
}

// An unknown number is no error. An operation still running on the cursor has its own reference
// and can finish.
Bool32 CSqlConnection::ReleaseResult(uint32_t, uint32_t result) {
    const CLibraryLock lock;
    results_.bRemove(result);
    return true;
}

/// The frame of a host operation on a result. For 0, which stands for no result, the state holds no error.
template <class Work>
auto CSqlConnection::RunOnResult(uint32_t number, IErrorState** out, Work work) {
    return RunHostCall(out, [&](CErrorState& error) {
        // The reference keeps the cursor alive while `work` runs, even if its number is released
        // meanwhile.
        const Ref<CSqlResultCursor> cursor = results_.pFind(number);
        if (!cursor && number != 0) bFail(&error, {ErrorId::RecordsetNotOpen, {ErrorSource::SqlConnection, 4}});
        // Without a cursor the result is the empty value of whatever `work` returns: false, or a
        // null pointer for a description.
        return cursor ? work(*cursor, error) : decltype(work(*cursor, error)){};
    });
}

// The lock is held to the end, as the cursor is used here without a reference. An unknown result
// has 0 columns and counts as success.
Bool32 CSqlConnection::nGetResultColumnCount(uint32_t* count, uint32_t, uint32_t result) {
    const CLibraryLock lock;
    const CSqlResultCursor* cursor = results_.pFind(result);
    *count = cursor ? cursor->nGetColumnCount() : 0;
    return true;
}

// Moves to the next row and tells whether there is one. The end of the data, a failed read and an
// unknown number all give false; only the failed read reports an error, through `out`.
Bool32 CSqlConnection::bFetch(uint32_t, uint32_t result, uint32_t, IErrorState** out) {
    bool onRow = false;
    RunHostCall(out, [&](CErrorState& error) {
        const Ref<CSqlResultCursor> cursor = results_.pFind(result);
        if (cursor && !cursor->bReadNextRow(&error)) return false;
        // Kept in a variable of its own because the lambda's result says whether the call worked,
        // which it also does at the end of the data.
        onRow = cursor && !cursor->bIsEndOfData();
        return true;
    });
    return onRow;
}

// Host column numbers start at 1 and cursor indexes at 0, hence nColumnIndex here and in the two
// column readers below.
Bool32 CSqlConnection::bGetResultColumnName(CTypedValue* name, uint32_t, uint32_t result, uint32_t column, uint32_t,
                                            IErrorState** out) {
    return RunOnResult(result, out, [&](CSqlResultCursor& cursor, CErrorState& error) {
        return cursor.bGetColumnName(*name, nColumnIndex(column), &error);
    });
}

Bool32 CSqlConnection::bGetResultRowText(CTypedValue* text, uint32_t, uint32_t result, const char16_t* separator,
                                         int32_t columnCount, uint32_t, IErrorState** out) {
    return RunOnResult(result, out, [&](CSqlResultCursor& cursor, CErrorState& error) {
        return cursor.bGetRowText(*text, TextView(separator), columnCount, &error);
    });
}

Bool32 CSqlConnection::bGetResultColumnText(CTypedValue* text, uint32_t, uint32_t result, uint32_t column, uint32_t,
                                            IErrorState** out) {
    return RunOnResult(result, out, [&](CSqlResultCursor& cursor, CErrorState& error) {
        return cursor.bGetColumnText(*text, nColumnIndex(column), &error);
    });
}

Bool32 CSqlConnection::bGetResultColumnBuffer(CTypedValue* buffer, uint32_t, uint32_t result, uint32_t column, uint32_t,
                                              IErrorState** out) {
    return RunOnResult(result, out, [&](CSqlResultCursor& cursor, CErrorState& error) {
        return cursor.bGetColumnBuffer(*buffer, nColumnIndex(column), &error);
    });
}

// The table description is made for the connection that owns the cursor, then filled from the
// result. On success the caller receives a reference of its own and has to release it; on failure
// the local reference lets the description go.
ITableDesc* CSqlConnection::pDescribeResult(uint32_t, uint32_t result, uint32_t, IErrorState** out) {
    return RunOnResult(result, out, [&](CSqlResultCursor& cursor, CErrorState& error) {
        const Ref<CTableDesc> description = driver_->pCreateTableDesc(&cursor.GetOwner());
        return description->bDescribeFromResult(cursor, &error) ? Ref<ITableDesc>(description).pDetach() : nullptr;
    });
}

// For an unknown connection number the answer is null and `out` is not passed on, so the host must
// not expect an error state.
ITableDesc* CSqlConnection::pOpenTableDescription(uint32_t connection, const char16_t* tableName, IErrorState** out) {
    return RunOnConnection(connection, UnknownNumber::LeaveStateOut, out, [&](CConnection& found, CErrorState& error) {
        return driver_->pOpenTableDescThroughDriver(TextView(tableName), found, &error);
    });
}

// `condition` is handed on as a pointer and not as a view, because null is allowed and means no
// further condition.
Bool32 CSqlConnection::bListConnectionObjects(CTypedValue* list, uint32_t connection, const char16_t* condition,
                                              uint32_t options, IErrorState** out) {
    return RunOnConnection(connection, UnknownNumber::LeaveStateOut, out, [&](CConnection& found, CErrorState& error) {
        return bListObjects(*list, found, condition, CatalogueOptions(options), &error);
    });
}

Bool32 CSqlConnection::bListTableColumns(CTypedValue* list, uint32_t connection, const char16_t* tableName, uint32_t,
                                         IErrorState** out) {
    return RunOnConnection(connection, UnknownNumber::HandEmptyState, out, [&](CConnection& found, CErrorState& error) {
        return bGetColumnNamesText(*list, found, TextView(tableName), &error);
    });
}

// Answers with a new HT_STRING value and success for any connection, without asking the database.
Bool32 CSqlConnection::bLoadTypeCatalogue(CTypedValue* list, uint32_t, uint32_t, IErrorState**) {
    *list = CTypedValue(HT_STRING);
    return true;
}

// Here the connection is the second argument, while commit and rollback take it as the first.
Bool32 CSqlConnection::bBeginTransaction(uint32_t, uint32_t connection, uint32_t, IErrorState** out) {
    return bRunTransactionStep(&CConnection::bBeginTransaction, connection, out);
}

Bool32 CSqlConnection::bCommitTransaction(uint32_t connection, uint32_t, uint32_t, IErrorState** out) {
    return bRunTransactionStep(&CConnection::bCommitTransaction, connection, out);
}

Bool32 CSqlConnection::bRollbackTransaction(uint32_t connection, uint32_t, uint32_t, IErrorState** out) {
    return bRunTransactionStep(&CConnection::bRollbackTransaction, connection, out);
}

// The three steps differ only in the method called. They must all pass the same name, so that
// commit and rollback refer to the transaction that was begun.
bool CSqlConnection::bRunTransactionStep(bool (CConnection::*step)(std::u16string_view, CErrorState*),
                                         uint32_t connection, IErrorState** out) {
    return RunOnConnection(connection, UnknownNumber::HandEmptyState, out, [&](CConnection& found, CErrorState& error) {
        return (found.*step)(kTransactionName, &error);
    });
}

// The transaction is checked before anything is sent. The host's text goes into the error as the
// table, and to the connection as the tables to lock.
Bool32 CSqlConnection::bLockTableInTransaction(uint32_t connection, const char16_t* sql, uint32_t, IErrorState** out) {
    return RunOnConnection(connection, UnknownNumber::LeaveStateOut, out, [&](CConnection& found, CErrorState& error) {
        return bRequireTransaction(found, 3, TextView(sql), error) &&
               bLockTableOnConnection(found, TextView(sql), &error);
    });
}

// Works like bLockTableInTransaction, but its error names no table, since the host passes a whole
// SELECT.
Bool32 CSqlConnection::bSelectForUpdateInTransaction(uint32_t connection, const char16_t* select, uint32_t,
                                                     IErrorState** out) {
    return RunOnConnection(connection, UnknownNumber::LeaveStateOut, out, [&](CConnection& found, CErrorState& error) {
        return bRequireTransaction(found, 2, {}, error) &&
               bSelectForUpdateOnConnection(found, TextView(select), &error);
    });
}

// Opening comes first, and a connection that cannot be opened ends the call with the error bOpen
// gave.
bool CSqlConnection::bLockTableOnConnection(CConnection& connection, std::u16string_view tables, CErrorState* error) {
    return connection.bOpen(error) && connection.bLockTable(tables, error);
}

bool CSqlConnection::bSelectForUpdateOnConnection(CConnection& connection, std::u16string_view select,
                                                  CErrorState* error) {
    return connection.bOpen(error) && connection.bExecuteForUpdate(select, error);
}

}  // namespace korvan
