// A statement's query, filter and key search, and the statements that it runs for itself.
#include "sql/statement/sql_statement.h"

#include "datamodel/descriptions/table_desc.h"
#include "datamodel/indexes/item_index.h"
#include "datamodel/items/keeping_records.h"
#include "datamodel/results/result_cursor.h"
#include "datamodel/tables/table.h"
#include "host/values/value_operations.h"
#include "sql/connection/connection.h"
#include "sql/query/sql_query.h"
#include "sql/statement/table_ddl.h"

namespace korvan {

// Carries a cursor's query from attachment to result, together with the filter and key search that
// shape it. AttachQuery closes whatever ran before. bExecuteQuery then resets the result, notes
// the filter and row locking that the new one is made with, and leaves the running to the derived
// class's bExecute. Later questions, such as whether the result can be reused, compare those notes
// with what is in force now. Counting and finding a record again use the same path with a query of
// their own, so they cost the cursor its result.
CSqlStatement::CSqlStatement(CTable& table) : table_(table) {}

CSqlStatement::~CSqlStatement() = default;

CConnection& CSqlStatement::pGetOwnerConnection() const { return table_.GetConnection(); }

CRecordLayout& CSqlStatement::layout() const { return *table_.pGetLayoutRef(); }

bool CSqlStatement::bRaise(ErrorId id, ErrorPosition position, const MessageArgs& args, CErrorState* error) const {
    return bFail(error, {id, position, args, table_.pGetTableName(), keyName_}, &pGetOwnerConnection());
}

// The state changes come before the test of `error`, so a caller that passes null still gets a
// cursor that holds its record and is out of data.
bool CSqlStatement::RaiseRecordError(ErrorPosition position, CErrorState* error) {
    bLockCurrentRecord();
    outOfData_ = true;
    found_ = false;
    if (!error) return false;

    bRaise(ErrorId::RecordNotFound, position, {}, error);
    CWideString dump;
    layout().DumpRecord(dump, nullptr);
    AddErrorMessage(error, MessageId::RecordContent);
    AddErrorLine(error, dump);
    error->SetKind(ErrorKind::RecordLost);
    return false;
}

// The query.

void CSqlStatement::AttachQuery(CSqlQuery& query) {
    // The reference is taken before Close, which drops query_. If `query` is the one already
    // attached, that could be its last reference.
    Ref<CSqlQuery> attached(&query);
    Close();
    query_ = std::move(attached);
}

// With an index the rows come from the table's indexed view, whatever query is still attached, so
// the answer is SK_SELECT then too.
eStatementKind CSqlStatement::nGetQueryKind() const { return query_ && !index_ ? query_->nGetKind() : SK_SELECT; }

void CSqlStatement::Reset() {
    table_.ReleaseResultsIfViewOf(*this);
    bLockCurrentRecord();
    applied_ = false;
    rowsLocked_ = false;
    // bLockCurrentRecord has just set this flag. Cleared before that call, it would stay set for
    // the next result, and bCanReuseResult would refuse every one.
    stale_ = false;
    // Must run while cache_ and position_ are still set. A cursor on row 7 of the cache leaves 7
    // here, which bSyncWithCache tries first when it looks for the record among new rows.
    if (cache_ && position_ != kNoRecord) formerRow_ = static_cast<int32_t>(position_);
    position_ = kNoRecord;
    appliedFilter_ = {};
    index_ = nullptr;
    cache_ = nullptr;
    if (result_) result_->Close(nullptr);
}

void CSqlStatement::Close() {
    Reset();
    query_ = nullptr;
}

// The query stays attached even when building fails. A kind other than these three fails without
// recording an error.
bool CSqlStatement::bRunStatementOfKind(eStatementKind kind, CSqlQuery& query, CErrorState* error) {
    AttachQuery(query);
    query.SetKind(kind);
    switch (kind) {
        case SK_DELETE_ALL: return bBuildDeleteAll(query, table_);
        case SK_CREATE_TABLE: return bBuildCreateTable(query, table_, error);
        case SK_DROP_TABLE: return bBuildDropTable(query, table_);
        default: return false;
    }
}

// Stricter than bExecuteQuery, which takes a missing query for success. The refusal comes before
// any Reset, so the present result survives it.
bool CSqlStatement::bOpenResult(ReadOptions options, CErrorState* error) {
    if (!query_ || query_->nGetKind() == SK_UNKNOWN) {
        return bRaise(ErrorId::StatementWithoutQuery, {ErrorSource::Statement, 5}, {table_.pGetTableName(), keyName_},
                      error);
    }
    return query_->bRetypeParameters(error) && bExecuteQuery(options, error);
}

bool CSqlStatement::bExecuteQuery(ReadOptions options, CErrorState* error) {
    Reset();
    // Nothing to run counts as success, but the old result is gone by now and no new one exists.
    if (!query_ || query_->bIsEmpty()) return true;
    // Noted after Reset, which clears it, and before the run. bFilterHasChanged compares this note
    // with filter_ to tell whether the rows still fit.
    appliedFilter_ = FilterRef(filter_.get());
    rowsLocked_ = query_->bLocksRows();
    return bExecute(options, error);
}

bool CSqlStatement::bAttachAndExecute(CSqlQuery& query, ReadOptions options, CErrorState* error) {
    AttachQuery(query);
    return bExecuteQuery(options, error);
}

bool CSqlStatement::bPrepareAndExecute(CSqlQuery& query, CErrorState* error) {
    AttachQuery(query);
    return query.pGetExecutableSql({}, error).has_value();
}

bool CSqlStatement::bSetQueryKindFromDescription(CTableDesc& description, CErrorState* error) {
    // Without a result, `description` is used as the caller filled it.
    if (bHasResult() && !description.bDescribeFromResult(*result_, error)) return false;
    if (query_ && query_->nGetKind() == SK_UNKNOWN)
        query_->SetKind(description.columns().empty() ? SK_OTHER : SK_SELECT);
    return true;
}

// result_ stays allocated after Reset has closed it, so the pointer alone proves nothing and the
// object must be asked.
bool CSqlStatement::bHasResult() const { return cache_ || (result_ && result_->bHasResult()); }

bool CSqlStatement::bHasPartialResult() const { return query_ && query_->nGetRowLimit() > 0; }

// Rows in memory count as a result in bHasResult, so they are ruled out separately. An active key
// search rules the result out because it may be just one stretch of the rows.
bool CSqlStatement::bCanReuseResult() const {
    return bHasResult() && !cache_ && !stale_ && !bHasPartialResult() && !bHasActiveKeySearch() &&
           !bFilterHasChanged() && !bLacksRowLocks();
}

// A request for writing outside a transaction answers false. bLacksRowLocks is then false as well,
// and a result without locks stays usable.
bool CSqlStatement::bLocksRowsRead() const {
    const bool forWriting = lockRequest_ == LockKind::Write || lockRequest_ == LockKind::ReadWrite;
    return forWriting && pGetOwnerConnection().bInTransaction();
}

// The filter and the key search.

Ref<CKeySearch> CSqlStatement::pNewKeySearch() const { return MakeRef<CKeySearch>(pGetOwnerConnection()); }

Ref<CFilterKeySearch> CSqlStatement::pNewFilterKeySearch() const {
    return MakeRef<CFilterKeySearch>(pGetOwnerConnection());
}

void CSqlStatement::DeactivateFilter() {
    if (filter_) filter_->SetFilterActive(false);
}

bool CSqlStatement::bBuildStatementFilter(IColumnDesc& key, const FilterRequest& request, KeyBuildFlags flags,
                                          CErrorState* error) {
    // Always a new object: results, positions and other cursors may still refer to the old one.
    const Ref<CFilterKeySearch> filter = pNewFilterKeySearch();
    if (!filter->bBuildFilter(layout(), key, request, flags, error)) return false;
    // Others may still refer to the old filter, so it is switched off before this cursor lets go
    // of it. This waits until the new one is built, so a failure leaves the old filter in force.
    DeactivateFilter();
    filter_ = filter;
    return true;
}

bool CSqlStatement::bApplyFilterToKeySearch(CSqlQuery& condition, CErrorState* error) {
    // With neither active, `condition` stays untouched and no key search is created. With just a
    // filter, a key search is created to write it.
    if (!bHasActiveFilter() && !bHasActiveKeySearch()) return true;
    return pGetKeySearch().bWriteCondition(condition, filter_.get(), layout(), error);
}

// Created on first use, not in the constructor, where the virtual pNewKeySearch could not reach a
// derived class's version.
CKeySearch& CSqlStatement::pGetKeySearch() {
    if (!keySearch_) keySearch_ = pNewKeySearch();
    return *keySearch_;
}

void CSqlStatement::ResetKeySearch() {
    // Leaving here also keeps stale_ as it was, so a result read without a search can still be
    // reused.
    if (!bHasActiveKeySearch()) return;
    keySearch_->Reset();
    // The result was one stretch of that search.
    stale_ = true;
}

void CSqlStatement::ExhaustKeySearch() {
    if (keySearch_) keySearch_->SetFoundFlag();
    // The value of a host search on a result stays, because bIsInHostSearch needs it to let the
    // next stretch follow.
    if (searchValueKept_ || cache_) searchValue_.Reset();
}

bool CSqlStatement::bSetSearchValue(IColumnDesc& key, const CTypedValue& value, ReadDirection direction,
                                    SearchOption option, CErrorState* error) {
    const bool exact = option == SearchOption::Exact;
    searchValue_.Set(key, value, exact);
    searchValueKept_ = false;
    // An index is searched by searchValue_ itself, in bMoveThroughIndex, so no SQL condition is
    // prepared.
    if (index_) return true;

    // The present result was read under other conditions, so it must not be taken for the new
    // search's.
    bLockCurrentRecord();
    const KeyBuildFlags flags = exact ? KeyBuildFlags() : KeyBuildFlag::Generic;
    return pGetKeySearch().bPrepare(layout(), key, &value, direction, flags, error);
}

void CSqlStatement::ClearSearchValue() {
    searchValue_.Reset();
    searchValueKept_ = false;
    ResetKeySearch();
}

// Counting.

bool CSqlStatement::bCountRecords(int64_t& count, CErrorState* error) {
    count = -1;
    // The count wraps the host's query in a subquery. Where the dialect has none, the rows are
    // read and counted one by one.
    if (table_.bIsQueryMode() && !pGetOwnerConnection().bDialectSupportsSubquery())
        return bCountByReading(count, error);

    CTypedValue value;
    const bool read = bBuildCountSelect(*table_.pNewQuery(), error) && bExecuteAndReadValue(value, error);
    Close();
    // A null or a value that does not convert fails here without recording an error, and `count`
    // keeps its -1.
    if (!read || value.bIsNullOrUntyped() || bValueFailed(ConvertValueType(value, HT_INT8))) return false;
    count = value.As<int64_t>();
    return true;
}

// Finding no row is not a failure here: `value` then stays as the caller passed it.
bool CSqlStatement::bExecuteAndReadValue(CTypedValue& value, CErrorState* error) {
    RowMove move;
    return bExecuteQuery(ReadOption::NoRowCount, error) && bFetchRow(ReadDirection::First, 1, move, error) &&
           (move.outOfData || bGetColumnText(value, 0, error));
}

bool CSqlStatement::bCountByReading(int64_t& count, CErrorState* error) {
    const Ref<CSqlQuery> condition = table_.pNewQuery();
    RowMove move;
    bool succeeded = bApplyFilterToKeySearch(*condition, error) &&
                     bBuildSelect(*table_.pNewQuery(), {.condition = condition.get()}, error) &&
                     bOpenResult(ReadOption::NoRowCount, error) && bFetchRow(ReadDirection::First, 1, move, error);
    int64_t rows = 0;
    // Each turn counts the row already reached and then steps on. With three rows, the third step
    // runs off the end and `rows` is 3; with none, the loop is never entered and it is 0.
    for (; succeeded && !move.outOfData; ++rows) succeeded = bFetchRow(ReadDirection::Next, 1, move, error);
    Close();
    if (succeeded) count = rows;
    return succeeded;
}

// Finding the record as read again.

bool CSqlStatement::bSelectRecordAsRead(CErrorState* error) {
    const Ref<CSqlQuery> condition = table_.pNewQuery();
    const SelectRequest request{.condition = condition.get(), .findsRecord = true, .locksRows = bLocksRowsRead()};
    return bBuildRowCondition(*condition, error) && bBuildSelect(*table_.pNewQuery(), request, error) &&
           bOpenResult({}, error);
}

// The data source's idea of equal may be wider than ours, and a key that is declared unique may not be. So a row is
// taken when it has all the values that were read, or else when it is the only one with the record's unique key.
bool CSqlStatement::bMoveToRecordAsRead(bool& found, CErrorState* error) {
    CRecordLayout& records = layout();
    const bool hasUniqueKey = records.pFindIdentifyingItem(error) != nullptr;

    int64_t rows = 0;
    RowMove move;
    for (auto step = ReadDirection::First;; step = ReadDirection::Next, ++rows) {
        if (!bFetchRow(step, 1, move, error)) return false;
        if (move.outOfData) break;
        // Memos are left out, so rows that turn out not to match cost no memo reads.
        if (!bLoadItemsFromResult(error, /*withMemos=*/false)) return false;
        found = records.bCurrentRecordEquals(records.savedRecord());
        if (found) return true;
    }
    // `rows` counts the rows that were compared and differed. One such row with a unique key is
    // still the record, with values changed since. Two or none leave `found` false.
    if (rows != 1 || !hasUniqueKey) return true;
    // The loop has run off the end, so the result must go back to the row before a write can use
    // it.
    if (!bFetchRow(ReadDirection::First, 1, move, error)) return false;
    found = !move.outOfData;
    return true;
}

bool CSqlStatement::bLocateRecordAsRead(bool& found, CErrorState* error) {
    found = false;
    CRecordLayout& records = layout();
    const bool searched = bKeepingRecords(records, error, [&] {
        // The record as read goes into the current buffer first, since the condition is built from
        // it. bKeepingRecords puts the table's own records back afterwards.
        return records.bLoadCurrentBuffer(*records.savedRecord().pGetBuffer(), error) && bSelectRecordAsRead(error) &&
               bMoveToRecordAsRead(found, error);
    });
    // The result now stands where the search ended and not at the cursor's place. This runs after
    // a failure too, since the result may have been replaced by then.
    bLockCurrentRecord();
    return searched;
}

bool CSqlStatement::bRereadCurrent(bool& found, CErrorState* error) {
    // This second load, memos included, is outside bKeepingRecords, so the fresh values stay in
    // the current record. It must precede Close, which ends the result that it reads from.
    const bool read = bLocateRecordAsRead(found, error) && (!found || bLoadItemsFromResult(error));
    Close();
    return read;
}

bool CSqlStatement::bExtractMemo(CSqlItem& item, std::u16string_view path, CErrorState* error) {
    return item.bExtractMemo(path, error);
}

}  // namespace korvan
