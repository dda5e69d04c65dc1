// Running a statement's query, and moving through its recordset.
#include "oledb/tables/sql_statement_oledb.h"

#include <cstdlib>

#include "datamodel/items/sql_item.h"
#include "datamodel/tables/table.h"
#include "oledb/connection/connection_oledb.h"
#include "oledb/query/literal_retry.h"
#include "oledb/query/sql_query_oledb.h"
#include "oledb/recordset/record_position_oledb.h"
#include "oledb/recordset/recordset_cursor.h"
#include "oledb/recordset/result_cursor_oledb.h"
#include "sql/statement/directions.h"

namespace korvan {

CSqlStatementOledb::CSqlStatementOledb(CTable& table) : CSqlStatement(table) {}

CConnectionOledb& CSqlStatementOledb::connection() const { return AsOledb(pGetOwnerConnection()); }

// The cursor is made at the first call and kept in result_, so callers need not ask whether a
// query has run. The cast relies on result_ holding no other kind of cursor.
CSqlResultCursorOledb& CSqlStatementOledb::result() {
    if (!result_) result_ = MakeRef<CSqlResultCursorOledb>(connection(), GetOwnerTable().pGetTableName());
    return static_cast<CSqlResultCursorOledb&>(*result_);
}

Ref<CKeySearch> CSqlStatementOledb::pNewKeySearch() const {
    Ref<CKeySearch> search = CSqlStatement::pNewKeySearch();
    // Oracle stores an empty string as null, so a search for an empty key has to look for null
    // there.
    search->SetEmptyIsNull(connection().bConnectionIsOracle());
    return search;
}

Ref<CFilterKeySearch> CSqlStatementOledb::pNewFilterKeySearch() const {
    Ref<CFilterKeySearch> filter = CSqlStatement::pNewFilterKeySearch();
    filter->SetEmptyIsNull(connection().bConnectionIsOracle());
    return filter;
}

// Running.

void CSqlStatementOledb::Reset() {
    // The pointer owns nothing. It is cleared before the base class resets the rest, so that
    // bCheckRecordsetOpen refuses a read until a query has been opened again.
    recordset_ = nullptr;
    CSqlStatement::Reset();
}

bool CSqlStatementOledb::bExecute(ReadOptions options, CErrorState* error) {
    return bExecuteThroughAdo(/*maxRecords=*/0, options, error);
}

bool CSqlStatementOledb::bOpenForDescription(CErrorState* error) {
    return query_->bRetypeParameters(error) && bExecuteThroughAdo(/*maxRecords=*/1, ReadOption::NoRowCount, error);
}

// Updates, inserts and deletes run as commands and end here without touching recordset_. Whatever
// else the query is goes through the result cursor, with the lock type that fits lockRequest_.
bool CSqlStatementOledb::bExecuteThroughAdo(int64_t maxRecords, ReadOptions options, CErrorState* error) {
    CSqlQueryOledb& query = AsOledb(*query_);
    query.SetExecutionMark(options.bits());
    const eStatementKind kind = nGetQueryKind();
    if (kind == SK_UPDATE || kind == SK_INSERT || kind == SK_DELETE) return bRunCommandWithRetry(query, nullptr, error);

    if (!result().bOpenQuery(query, maxRecords, nAdoLockTypeOfMode(lockRequest_), error)) {
        // The close gets no error state of its own, so the error already recorded remains the one
        // that the caller sees.
        result().Close(nullptr);
        if (query.bLocksRows()) PrependErrorMessage(error, MessageId::RowsNotLocked, {GetOwnerTable().pGetTableName()});
        return false;
    }
    if (result().bHasResult()) recordset_ = result().pCreateRecordsetCursor(error);
    return !query.bLocksRows() || bCheckRowsLocked(error);
}

bool CSqlStatementOledb::bCheckRowsLocked(CErrorState* error) {
    // A lock clause in the SQL does the locking itself, so what the provider granted does not
    // matter then. Without a recordset there is nothing to ask.
    if (!connection().pRowLockClause().empty() || !recordset_) return true;
    const ado::LockTypeEnum granted = recordset_->nGetGrantedLockType();
    // A provider that leaves the lock type unspecified gets the benefit of the doubt. If
    // pessimistic was asked for and optimistic was granted, the result is closed and the statement
    // fails, so that no row is handed out as locked when it is not.
    if (granted == ado::adLockPessimistic || granted == ado::adLockUnspecified) return true;
    result().Close(nullptr);
    recordset_ = nullptr;
    return bRaise(ErrorId::RowsNotLocked, {ErrorSource::StatementOledb, 7}, {GetOwnerTable().pGetTableName()}, error);
}

// This runs a query of its own in this statement, so a result that was open before is not there to
// go on with afterwards. The count is assigned only when each step before it has succeeded.
bool CSqlStatementOledb::bGetRecordsetRowCount(int64_t& count, CErrorState* error) {
    return bBuildSelect(*GetOwnerTable().pNewQuery(), {}, error) && bOpenResult({}, error) &&
           bCheckRecordsetOpen(/*site=*/0, error) &&
           CatchErrors(error, &connection(), [&] { count = recordset_->nGetRecordCount(); });
}

bool CSqlStatementOledb::bCheckRecordsetOpen(uint32_t site, CErrorState* error) const {
    return (recordset_ && recordset_->bIsRecordsetOpen()) ||
           bRaise(ErrorId::RecordsetNotOpen, {ErrorSource::StatementOledb, site}, {}, error);
}

// Moving and reading.

bool CSqlStatementOledb::bFetchRow(ReadDirection direction, int64_t count, RowMove& move, CErrorState* error) {
    move = {};
    if (!bCheckRecordsetOpen(/*site=*/0, error)) return false;
    // The first fetch after a query has no current row to go on from, so EndBehind turns its
    // direction into one that starts at an end. The exchange sets applied_ at the same time, and
    // later fetches keep the direction they were given.
    if (!std::exchange(applied_, true)) direction = EndBehind(direction);

    CSqlResultCursorOledb& rows = result();
    int64_t moved = 0;
    // A single step does not report a distance: moved stays 0, and so does move.passed. Other
    // counts fill in moved.
    if (!(count == 1 ? rows.bMoveResult(direction, error) : rows.bMoveResultBy(direction, count, moved, error))) {
        return false;
    }
    position_ = rows.nGetRowCounter();
    move.outOfData = rows.bIsEndOfData();
    // The row at the end from which the move started was passed too.
    const bool passedEndRow = count > 1 && bStartsAtAnEnd(direction) && !recordset_->bHasNoCurrentRow();
    // A fetch of 5 that starts at an end and moves by 4 has passed 5 rows, counting the one it
    // started on. The sign of moved is dropped, as a move backwards passes rows just the same.
    move.passed = std::abs(moved) + (passedEndRow ? 1 : 0);
    return true;
}

bool CSqlStatementOledb::bReadColumn(CValueConverter& converter, int32_t column, CErrorState* error) {
    return bCheckRecordsetOpen(/*site=*/0, error) &&
           bReadColumnValue(connection(), *recordset_, converter, column, error);
}

bool CSqlStatementOledb::bGetColumnText(CTypedValue& text, int32_t column, CErrorState* error) {
    return result().bGetColumnText(text, column, error);
}

bool CSqlStatementOledb::bExtractMemo(CSqlItem& item, std::u16string_view path, CErrorState* error) {
    // The data source may keep a text memo in another form than the declared one, which is what the file must have.
    // A field gives its chunks once, and the row has been read: going to the row again starts them over.
    const bool fromField = item.nGetTypeCode() == IT_BINARY_MEMO && recordset_ &&
                           CatchErrors(nullptr, nullptr, [&] { recordset_->SetBookmark(recordset_->GetBookmark()); });
    // Text memos come this way, and so do binary ones whose row cannot be gone back to: the failed
    // bookmark is not reported.
    if (!fromField) return CSqlStatement::bExtractMemo(item, path, error);
    return CatchErrors(error, &connection(), [&] {
        recordset_->ExtractFieldToFile(item.nGetColumnIndex(), path, connection().nGetCodePage());
    });
}

// Bookmarks.

void CSqlStatementOledb::bGetBookmark(CRecordPosition& position) {
    if (!recordset_) return;
    // Where the recordset cannot give a bookmark, the position is left without a new one and the
    // caller is not told. SetBookmarkFromPosition answers false for a position that has none.
    CatchErrors(nullptr, nullptr,
                [&] { static_cast<CRecordPositionOledb&>(position).SetBookmark(recordset_->GetBookmark()); });
}

bool CSqlStatementOledb::SetBookmarkFromPosition(const CRecordPosition& position) {
    const VARIANT* bookmark = static_cast<const CRecordPositionOledb&>(position).pGetBookmark();
    if (!recordset_ || !bookmark || !CatchErrors(nullptr, nullptr, [&] { recordset_->SetBookmark(*bookmark); })) {
        return false;
    }
    // The row counter follows only after the recordset has moved, so the two still agree when the
    // bookmark is refused.
    result().SetCurrentRow(position.row);
    return true;
}

void CSqlStatementOledb::RememberBookmarks() {
    if (recordset_) recordset_->SetRememberBookmarks(true);
}

}  // namespace korvan
