// The object through which a table reads and writes with SQL. A table has one for each key that is browsed, its key
// cursors, and others for counts and DDL.
//
// A cursor stands on a record, of which it keeps a copy. Usually its result stands on that record's row, and a move
// just steps on. Once the result is gone or out of date, the cursor *holds* the record instead, and the table must find
// the place again from its values before the next move. A derived class runs the SQL and moves through the rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "datamodel/conditions/key_search.h"
#include "datamodel/tables/record_position.h"
#include "foundation/containers/object_table.h"
#include "foundation/errors/raise.h"
#include "korvan/table_options.h"
#include "sql/query/statement_kind.h"

namespace korvan {

class CItemIndex;
class CSqlResultCursor;
class CTable;
class CTableDesc;
class CValueConverter;

/// What a SELECT is to read.
struct SelectRequest {
    ReadOptions options = {};
    /// Empty for no order.
    std::u16string_view keyName = {};
    bool ascending = true;
    /// May be null or empty.
    CSqlQuery* condition = nullptr;
    /// The condition names one record, which the offset of a query's LIMIT must not pass over.
    bool findsRecord = false;
    /// The rows read are to stay locked against other writers until the transaction ends.
    bool locksRows = false;
};

/// How a move through a result ended.
struct RowMove {
    bool outOfData = true;
    /// When it ran off an end: the records that it passed on the way.
    int64_t passed = 0;
};

class CSqlStatement : public CRefCounted {
public:
    ~CSqlStatement() override;

    CTable& GetOwnerTable() const { return table_; }
    CConnection& pGetOwnerConnection() const;
    /// The name under which the cursor is filed: its key's, or empty for the physical order.
    std::u16string_view pGetKeyName() const { return keyName_; }
    void SetKeyName(std::u16string_view name) { keyName_ = name; }
    /// The options of the last read from the first or the last record, or of the last search.
    ReadOptions nGetReadOptions() const { return readOptions_; }
    void SetReadOptions(ReadOptions options) { readOptions_ = options; }
    void SetLockRequest(LockKind kind) { lockRequest_ = kind; }
    /// Whether the lock asked for makes reads lock their rows: a lock for writing, inside a transaction.
    bool bLocksRowsRead() const;
    /// Whether such a read needs a new result, since this one holds no locks.
    bool bLacksRowLocks() const { return bLocksRowsRead() && !rowsLocked_; }

    // The query.
    /// Closes the statement and gives it another query.
    void AttachQuery(CSqlQuery& query);
    CSqlQuery* pGetQuery() const { return query_.get(); }
    eStatementKind nGetQueryKind() const;
    /// Ends the result. The cursor keeps its query, its filter and its search, and holds its record.
    virtual void Reset();
    /// Reset, and the query goes too.
    void Close();

    /// Writes the text of an SK_DELETE_ALL, SK_CREATE_TABLE or SK_DROP_TABLE into `query`, and attaches it.
    bool bRunStatementOfKind(eStatementKind kind, CSqlQuery& query, CErrorState* error);
    bool bBuildSelect(CSqlQuery& query, const SelectRequest& request, CErrorState* error);
    /// Writes the conditions of the key search and the filter into `condition`.
    bool bApplyFilterToKeySearch(CSqlQuery& condition, CErrorState* error);
    /// The items that order the key completely, for a search that is to agree with the SELECT.
    std::vector<OrderTerm> GetOrderTerms(std::u16string_view keyName, ReadOptions options) const;

    /// Runs the attached query, which must have a kind.
    bool bOpenResult(ReadOptions options, CErrorState* error);
    /// The same for its columns only: at most one row is asked for.
    virtual bool bOpenForDescription(CErrorState* error) = 0;
    /// Runs the attached query, again if it has run.
    bool bExecuteQuery(ReadOptions options, CErrorState* error);
    bool bAttachAndExecute(CSqlQuery& query, ReadOptions options, CErrorState* error);
    /// Attaches the query and builds its final text, without running it.
    bool bPrepareAndExecute(CSqlQuery& query, CErrorState* error);
    /// Gives `description` the columns of the result, and the query a kind if it had none.
    bool bSetQueryKindFromDescription(CTableDesc& description, CErrorState* error);

    bool bHasResult() const;
    /// Whether the result has only a block of the rows that its conditions let through.
    bool bHasPartialResult() const;

    // Moving.
    /// Moves in the result, or through the rows in memory, and makes the record reached the table's current record and
    /// its record as read. Running off an end succeeds, and leaves the records as they were.
    bool bMoveToRecord(ReadDirection direction, int64_t count, RowMove& move, CErrorState* error);
    /// The first column of the first row.
    bool bReadFirstValue(CTypedValue& value, bool& outOfData, CErrorState* error);
    virtual bool bReadColumn(CValueConverter& converter, int32_t column, CErrorState* error) = 0;
    /// Writes a memo of the table's current record to a file.
    virtual bool bExtractMemo(CSqlItem& item, std::u16string_view path, CErrorState* error);

    bool GetOutOfData() const { return outOfData_; }
    bool bIsFound() const { return found_; }
    /// Whether the last read ran off an end, so that there is no next or previous record to go to.
    bool bIsAtEnd() const { return atEnd_; }
    void SetAtEnd();
    /// Reports that the current record is not there any more.
    bool RaiseRecordError(ErrorPosition position, CErrorState* error);

    // The record on which the cursor stands.
    /// Null until the cursor has stood on one.
    const CRecord* pGetCurrentRecordBuffer() const { return record_.get(); }
    /// Of the `identical` rows that equal that record, how many lie beyond the cursor when it goes on from `from`.
    int64_t nCountIdenticalAhead(ReadDirection from, int64_t identical) const;
    void SetEqualKeyRun(EqualKeyRun run) { equalKeyRun_ = run; }
    /// Whether the result, or the place among the rows in memory, is not on that record.
    bool bHoldsRecord() const { return record_ && !onRecord_; }
    /// Whether the cursor is on the row of `record`.
    bool bIsOnRowOf(const CRecord& record) const;
    /// Puts the cursor on `record`, wherever its row is.
    bool SetLockedRecord(const CRecord& record, CErrorState* error);
    /// Keeps the record and stops trusting the result.
    void bLockCurrentRecord();
    /// Whether the result can be read again from either end: it is whole, current, has the filter in force and the row
    /// locks that reads ask for.
    bool bCanReuseResult() const;

    // The filter.
    CFilterKeySearch* pGetFilter() const { return filter_.get(); }
    void SetFilter(CFilterKeySearch* filter) { filter_ = filter; }
    bool bHasActiveFilter() const { return filter_ && filter_->bIsActive(); }
    void DeactivateFilter();
    /// Whether the result was made with another filter than the one now in force.
    bool bFilterHasChanged() const { return !appliedFilter_.bSameFilter(filter_.get()); }
    /// Gives the cursor a new filter, which is not switched on yet. After a failure it keeps the old one.
    bool bBuildStatementFilter(IColumnDesc& key, const FilterRequest& request, KeyBuildFlags flags, CErrorState* error);

    // The key search.
    CKeySearch& pGetKeySearch();
    bool bHasActiveKeySearch() const { return keySearch_ && keySearch_->bIsActive(); }
    /// Whether the result is one stretch of a search by the host, so that the next stretch can follow it.
    bool bIsInHostSearch() const { return bHasActiveKeySearch() && !searchValue_.empty() && !searchValueKept_; }
    void ResetKeySearch();
    void ExhaustKeySearch();
    bool bSetSearchValue(IColumnDesc& key, const CTypedValue& value, ReadDirection direction, SearchOption option,
                         CErrorState* error);
    void ClearSearchValue();
    /// The key search is about to serve another purpose: from now on a record is found when it matches the value.
    void KeepSearchValue() { searchValueKept_ = !searchValue_.empty(); }

    // Rows in memory.
    void SetRecordCacheEnabled(bool enabled);
    CRecordCache* pGetRecordCache() const { return cache_.get(); }
    /// Reads the rest of the result into the cache, leaving the table's records as they are.
    bool bFillRecordCache(CErrorState* error);
    /// Reads the table's indexed view from now on: in the order of the key, or else as the rows came.
    bool bAttachIndexedViewForRead(bool inKeyOrder, CErrorState* error);
    /// Finds the held record among the rows in memory.
    bool bSyncWithCache(bool& exact, CErrorState* error);
    /// The table's indexed view is going.
    void ReleaseAttachedResult();

    // Positions.
    bool bSavePosition(CRecordPosition& position, CErrorState* error);
    bool bRestorePosition(CRecordPosition& position, RestoreOptions options, CErrorState* error);
    void bUnregisterStatement(CRecordPosition& position);
    /// The rank of the current record where that is known without asking the data source: 1 for the first, or -1 for
    /// the last when the result runs backwards. Else 0.
    int64_t nGetKnownRank() const;

    // Counting. These end the result.
    /// The records that the key search and the filter let through. -1 on failure.
    bool bCountRecords(int64_t& count, CErrorState* error);
    /// Selects the table's record as read again. `found` tells whether it is still there.
    bool bRereadCurrent(bool& found, CErrorState* error);

    // Writing.
    /// Brings the result onto the row of the table's record as read, and leaves the table's records as they are. The
    /// cursor keeps its own place, by holding its record.
    bool bLocateRecordAsRead(bool& found, CErrorState* error);
    /// These three write the table's current record. A modify and a delete need the result to be on its row.
    virtual bool bAddRecord(WriteOptions options, CErrorState* error) = 0;
    virtual bool bModifyRecord(WriteOptions options, CErrorState* error) = 0;
    virtual bool bDeleteRecord(CErrorState* error) = 0;
    /// Repeats this cursor's write in the rows in memory. Answers the row's index there; kNoRecord when there is none.
    int32_t nUpdateCacheAfterWrite(eStatementKind kind);
    /// `writer`, which may be this cursor, has written the table's current record; the record as read is still the
    /// old one. `row` is its index in the table's indexed view.
    bool bAfterWrite(eStatementKind kind, int32_t row, const CSqlStatement& writer, WriteOptions options,
                     CErrorState* error);

protected:
    explicit CSqlStatement(CTable& table);

    CRecordLayout& layout() const;
    /// Records an error that names the table and the cursor's key. Always answers false.
    bool bRaise(ErrorId id, ErrorPosition position, const MessageArgs& args, CErrorState* error) const;
    /// Makes the row on which the result stands the table's current record.
    bool bLoadItemsFromResult(CErrorState* error, bool withMemos = true);

    virtual bool bExecute(ReadOptions options, CErrorState* error) = 0;
    /// Moves in the result without reading the row, and sets the current position.
    virtual bool bFetchRow(ReadDirection direction, int64_t count, RowMove& move, CErrorState* error) = 0;
    virtual bool bGetColumnText(CTypedValue& text, int32_t column, CErrorState* error) = 0;
    /// Notes in `position` how to get the result back to its present row, and goes there.
    virtual void bGetBookmark(CRecordPosition& position) = 0;
    virtual bool SetBookmarkFromPosition(const CRecordPosition& position) = 0;
    /// From now on, the result must be able to go back to any row that it passes.
    virtual void RememberBookmarks() = 0;
    virtual Ref<CKeySearch> pNewKeySearch() const;
    virtual Ref<CFilterKeySearch> pNewFilterKeySearch() const;

    Ref<CSqlResultCursor> result_;
    Ref<CSqlQuery> query_;
    LockKind lockRequest_ = LockKind::None;
    /// Whether a move was made in the present result.
    bool applied_ = false;
    /// Whether the present result locked its rows.
    bool rowsLocked_ = false;
    /// The index of the current row in the result, or in the cache when there is one.
    int64_t position_ = kNoRecord;
    /// The record's row among rows in memory that have been dropped since.
    int32_t formerRow_ = kNoRecord;

private:
    // SELECT.
    bool bWantsDistinct(ReadOptions options) const;
    /// The items of a SELECT for reading, as the first entries of its list.
    bool bAddSelectList(CSqlQuery& query, CErrorState* error);
    bool bWriteFromClause(const SelectRequest& request, CErrorState* error);
    bool bBuildSelectOnQuery(const SelectRequest& request, CErrorState* error);
    bool bWriteWhere(CSqlQuery* condition);
    bool bWriteRowLock(bool locks);
    /// Whether the table's query is a SELECT to which the condition, which may be null, can be added.
    bool bCheckQueryTakes(const SelectRequest& request, CErrorState* error) const;
    bool bWriteWrappedQuery(CSqlQuery* condition, CErrorState* error);
    bool bWriteOrderByForKey(const SelectRequest& request, CErrorState* error);
    /// GetOrderTerms, with the key's item, which may be null, found already.
    std::vector<OrderTerm> OrderTermsOn(CSqlItem* key, ReadOptions options) const;
    /// The layout's item of that name, or null.
    CSqlItem* pFindOrderKey(std::u16string_view keyName);
    /// OrderTermsOn, valid until the next call.
    std::span<const OrderTerm> OrderTermsOfKey(CSqlItem* key, ReadOptions options);
    void WriteOrderBy(std::span<const OrderTerm> terms, size_t written, bool ascending);
    bool bOrderIsUnique(std::span<const OrderTerm> terms) const;
    bool bBuildCountSelect(CSqlQuery& query, CErrorState* error);
    bool bBuildRowCondition(CSqlQuery& condition, CErrorState* error);
    bool bSelectRecordAsRead(CErrorState* error);
    bool bMoveToRecordAsRead(bool& found, CErrorState* error);
    bool bCountByReading(int64_t& count, CErrorState* error);
    bool bExecuteAndReadValue(CTypedValue& value, CErrorState* error);

    // Moves.
    bool bMoveDirect(ReadDirection direction, int64_t count, RowMove& move, CErrorState* error);
    bool bMoveThroughCache(ReadDirection direction, int64_t count, RowMove& move, CErrorState* error);
    bool bMoveThroughIndex(ReadDirection direction, int64_t count, int64_t& row, CErrorState* error);
    bool bFetchIntoCache(int64_t rows, CErrorState* error);
    bool bLoadCacheEntry(int64_t index, CErrorState* error);
    bool bTakeCurrentRecord(CErrorState* error);
    bool bCopyRecord(const CRecord& record, CErrorState* error);
    void FollowEqualKeyRun(ReadDirection direction, int64_t count);
    bool bGotoPosition(const CRecordPosition& position, CErrorState* error);
    bool bRestoreHeldRecord(const CRecordPosition& position, CErrorState* error);
    bool bModifyKeepsOrder() const;
    /// A registered position is told when its row stops being known.
    void bRegisterStatement(CRecordPosition& position) { positions_.nAdd(&position); }
    void DetachSavedPositions();

    /// The table owns its statements, and closes them before it goes.
    CTable& table_;
    CWideString keyName_;
    ReadOptions readOptions_;

    /// The select list of a SELECT for reading, kept from the first one. It is stale once the layout's items or their
    /// qualified names change, which they do not while a cursor lives: an item quotes its names once, and the table
    /// closes its cursors before it lets go of its layout. A new cursor, as a reopened table has, writes it anew.
    struct SelectList {
        CWideString text;
        size_t count = 0;
    };
    std::optional<SelectList> selectList_;
    /// The order of the last SELECT on a key: the item found under the key's name, and the terms that order it. Stale
    /// like the select list, and besides for another key name, for other options that shape the order, and whenever the
    /// table reads a host query, whose order goes with its text; each of those makes it anew.
    struct KeyOrder {
        CWideString keyName;
        CSqlItem* key = nullptr;
        ReadOptions options;
        std::optional<std::vector<OrderTerm>> terms;
    };
    std::optional<KeyOrder> keyOrder_;

    bool outOfData_ = true;
    bool found_ = false;
    bool atEnd_ = false;
    /// The result no longer shows what the data source has.
    bool stale_ = false;
    Ref<CRecord> record_;
    bool onRecord_ = false;
    /// The record's row was deleted, or moved elsewhere in the order.
    bool recordHasLeft_ = false;
    EqualKeyRun equalKeyRun_ = 0;

    Ref<CFilterKeySearch> filter_;
    FilterRef appliedFilter_;
    Ref<CKeySearch> keySearch_;
    CItemValue searchValue_;
    bool searchValueKept_ = false;

    CItemPtrArray<CRecordPosition> positions_;
    Ref<CRecordCache> cache_;
    Ref<CItemIndex> index_;
};

}  // namespace korvan
