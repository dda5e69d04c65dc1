// How a cursor moves: through its result, or through rows in memory.
#include <algorithm>
#include <limits>

#include "datamodel/indexes/indexed_view.h"
#include "datamodel/indexes/item_index.h"
#include "datamodel/items/keeping_records.h"
#include "datamodel/tables/table.h"
#include "sql/query/sql_query.h"
#include "sql/statement/directions.h"
#include "sql/statement/sql_statement.h"

namespace korvan {
namespace {

// Moves a cursor and keeps its copy of the record in step with the table's. bMoveToRecord goes
// through the cache, in row order or by an index, or else straight through the result. The row
// reached is loaded as the table's current record and then copied into record_. When that copy is
// all the cursor has, bSyncWithCache looks up its place in the cache before a relative move.
// position_ is an index in the cache while there is one, so fetching more rows must not disturb
// it.
constexpr int64_t kAllRows = std::numeric_limits<int64_t>::max();

}  // namespace

bool CSqlStatement::bMoveToRecord(ReadDirection direction, int64_t count, RowMove& move, CErrorState* error) {
    move = {};
    const bool moved =
        cache_ ? bMoveThroughCache(direction, count, move, error) : bMoveDirect(direction, count, move, error);
    // Cleared only after the move, because bSyncWithCache reads onRecord_ to decide whether the
    // place must be looked up again.
    outOfData_ = true;
    found_ = false;
    onRecord_ = false;
    if (!moved) {
        bLockCurrentRecord();
        return false;
    }
    // Running off an end leaves onRecord_ false, so the cursor holds its old record. atEnd_ is not
    // set here; that is left to SetAtEnd.
    if (move.outOfData) return true;

    // Must come before bTakeCurrentRecord, which overwrites record_, the previous record that the
    // new one is compared with.
    FollowEqualKeyRun(direction, count);
    if (!bTakeCurrentRecord(error)) return false;
    // With a kept value or an index, the record itself is compared with the value. Otherwise a
    // record counts as found unless an active key search says it is not.
    if (searchValueKept_ || index_) {
        found_ = searchValue_.bMatchesLayout(layout(), error);
    } else {
        found_ = !bHasActiveKeySearch() || keySearch_->nGetState();
    }
    return true;
}

bool CSqlStatement::bMoveDirect(ReadDirection direction, int64_t count, RowMove& move, CErrorState* error) {
    // A reversed query delivers its rows back to front, so a move to the first record fetches the
    // result's last row.
    const bool reversed = query_ && query_->bIsReversed();
    return bFetchRow(reversed ? Mirrored(direction) : direction, count, move, error) &&
           (move.outOfData || bLoadItemsFromResult(error));
}

bool CSqlStatement::bLoadItemsFromResult(CErrorState* error, bool withMemos) {
    for (const auto& item : layout().items()) {
        // Ends the loop and does not just skip the item, so an item that is to be loaded must
        // stand before the first composite key in the layout.
        if (item->bIsCompositeKey()) break;
        if ((withMemos || !item->bIsMemo()) && !item->bLoadFromSource(*this, 0, error)) return false;
    }
    return true;
}

bool CSqlStatement::bReadFirstValue(CTypedValue& value, bool& outOfData, CErrorState* error) {
    RowMove move;
    const bool moved = bMoveToRecord(ReadDirection::First, 1, move, error);
    // Set after a failed move too, where it is true.
    outOfData = outOfData_;
    return moved && (outOfData || layout().pGetItem(0)->bGetValueDefault(value, error));
}

void CSqlStatement::SetAtEnd() {
    atEnd_ = true;
    outOfData_ = true;
    found_ = false;
}

// The record on which the cursor stands.

void CSqlStatement::FollowEqualKeyRun(ReadDirection direction, int64_t count) {
    // The run tells where the cursor stands among identical rows. From 0 up it counts the ones
    // before it, from -1 down it counts from the last one. Three such rows give 0, 1, 2 when
    // entered going forward, and -1, -2, -3 going back.
    const bool forward = bGoesForward(direction);
    if (bStartsAtAnEnd(direction) || !record_ || !layout().bCurrentRecordEquals(*record_)) {
        equalKeyRun_ = forward ? 0 : -1;
    } else if (equalKeyRun_ >= 0) {
        // The limits here and below keep the sign, which tells from which end the run is counted.
        equalKeyRun_ = std::max<int64_t>(0, equalKeyRun_ + (forward ? count : -count));
    } else {
        equalKeyRun_ = std::min<int64_t>(-1, equalKeyRun_ + (forward ? count : -count));
    }
}

int64_t CSqlStatement::nCountIdenticalAhead(ReadDirection from, int64_t identical) const {
    // The cursor's own row is among the identical ones unless it has left. With 3 rows and a run
    // of 1, `others` is 2 and `counted` is 1, so one lies ahead either way. With a run of -1, none
    // lies ahead from First and two from Last.
    const int64_t others = std::max<int64_t>(0, identical - (recordHasLeft_ ? 0 : 1));
    const bool countsFromFirst = equalKeyRun_ >= 0;
    // Some of the counted rows may be gone by now, so the count is held to those that remain.
    const int64_t counted = std::min(others, countsFromFirst ? equalKeyRun_ : -equalKeyRun_ - 1);
    return countsFromFirst == (from == ReadDirection::First) ? others - counted : counted;
}

bool CSqlStatement::bCopyRecord(const CRecord& record, CErrorState* error) {
    recordHasLeft_ = false;
    // The copy goes into the existing object, so a pointer from pGetCurrentRecordBuffer sees the
    // new values.
    if (record_) return record_->bCopyParts(record, kAllRecordParts, error);
    record_ = pCloneRecord(record, kAllRecordParts, error);
    return record_ != nullptr;
}

bool CSqlStatement::bTakeCurrentRecord(CErrorState* error) {
    // The flags below change only when both copies succeed. Otherwise the cursor stays out of
    // data, as bMoveToRecord left it.
    if (!table_.bKeepAsOriginal(error) || !bCopyRecord(layout().currentRecord(), error)) return false;
    onRecord_ = true;
    outOfData_ = false;
    atEnd_ = false;
    return true;
}

bool CSqlStatement::bIsOnRowOf(const CRecord& record) const {
    // onRecord_ is set only where record_ exists, so record_ needs no test for null.
    return onRecord_ && !recordHasLeft_ && record_->bSameValues(record, /*withMemoValues=*/false);
}

bool CSqlStatement::SetLockedRecord(const CRecord& record, CErrorState* error) {
    if (!bCopyRecord(record, error)) return false;
    onRecord_ = false;
    position_ = kNoRecord;
    // A known run must be given with SetEqualKeyRun after this call, which would otherwise wipe it
    // out.
    equalKeyRun_ = 0;
    outOfData_ = false;
    found_ = true;
    atEnd_ = false;
    return true;
}

// position_ is left alone, so a cursor on rows in memory can go on from the same row. Reset is
// what clears it.
void CSqlStatement::bLockCurrentRecord() {
    onRecord_ = false;
    stale_ = true;
    DetachSavedPositions();
}

// Rows in memory.

void CSqlStatement::SetRecordCacheEnabled(bool enabled) {
    if (!enabled) {
        cache_ = nullptr;
    } else if (!cache_) {
        cache_ = MakeRef<CRecordCache>(/*caching=*/true);
        // Needed before rows are read into the cache, because a write must later bring the result
        // back to a row that it has passed.
        if (!table_.bIsQueryReadOnly()) RememberBookmarks();
    }
}

bool CSqlStatement::bMoveThroughCache(ReadDirection direction, int64_t count, RowMove& move, CErrorState* error) {
    int64_t row = kNoRecord;
    if (index_) {
        if (!bMoveThroughIndex(direction, count, row, error)) return false;
    } else {
        bool exact = true;
        // The last row is known only once all rows have been read.
        if (direction == ReadDirection::Last && !bFillRecordCache(error)) return false;
        if (!bStartsAtAnEnd(direction) && !bSyncWithCache(exact, error)) return false;
        row = cache_->nStep(static_cast<int32_t>(position_), direction, count);
        if (cache_->bMustFetch(row)) {
            // Should the rows run out first, the current record must stay what it was.
            if (!bFetchIntoCache(row - cache_->nGetCount() + 1, error)) return false;
            // move.outOfData is still true from the reset in bMoveToRecord, so this return reports
            // the end.
            if (cache_->bIsOutOfRange(row)) return layout().bRestoreCurrentRecord(error);
        }
    }
    move.outOfData = cache_->bIsOutOfRange(row);
    return move.outOfData || bLoadCacheEntry(row, error);
}

bool CSqlStatement::bMoveThroughIndex(ReadDirection direction, int64_t count, int64_t& row, CErrorState* error) {
    bool exact = true;
    if (!bStartsAtAnEnd(direction) && !bSyncWithCache(exact, error)) return false;

    // Without the record itself, the index stands on the row that follows its place.
    int32_t reached = index_->nGetCurrentRow();
    const bool forward = bGoesForward(direction);
    bool moved = true;
    if (exact) {
        moved = index_->bMove(direction, count, searchValue_, reached, error);
    } else if (reached == kNoRecord) {
        if (!forward) moved = index_->bMove(ReadDirection::Last, count, CItemValue(), reached, error);
    } else if (!forward || count > 1) {
        // The index already stands on the following row, so a forward move by 1 is done and one by
        // 3 needs 2 more steps. Backward, the full count applies.
        moved = index_->bMove(direction, forward ? count - 1 : count, searchValue_, reached, error);
    }
    row = reached;
    return moved;
}

bool CSqlStatement::bFetchIntoCache(int64_t rows, CErrorState* error) {
    // bFetchRow sets position_ to a row of the result, while the cursor's place is an index in the
    // cache. Hence it is saved here and put back below.
    const int64_t position = position_;
    bool succeeded = true;
    for (; succeeded && rows > 0 && !cache_->bIsComplete(); --rows) {
        RowMove move;
        succeeded = bFetchRow(ReadDirection::Next, 1, move, error);
        if (succeeded && move.outOfData) {
            cache_->SetComplete();
        } else if (succeeded) {
            layout().currentRecord().SetState(RecordState::Live);
            succeeded = bLoadItemsFromResult(error) && cache_->nAppend(&layout().currentRecord(), error) != kNoRecord;
        }
    }
    position_ = position;
    // The result has moved past a row that the cache lacks, so the cache can never be whole.
    if (!succeeded) table_.bReleaseViewResults();
    return succeeded;
}

bool CSqlStatement::bFillRecordCache(CErrorState* error) {
    // Each row fetched passes through the table's current record, so the records are kept and put
    // back around the loop.
    return cache_->bIsComplete() || bKeepingRecords(layout(), error, [&] { return bFetchIntoCache(kAllRows, error); });
}

bool CSqlStatement::bLoadCacheEntry(int64_t index, CErrorState* error) {
    // The row is loaded as the record as read, and the current record is then made from it, so
    // both agree after a move. position_ changes only once the load has succeeded.
    if (!cache_->bLoadRecord(layout().savedRecord(), static_cast<int32_t>(index), error)) {
        return bRaise(ErrorId::InvalidPosition, {ErrorSource::Statement, 11}, {table_.pGetTableName()}, error);
    }
    position_ = index;
    return table_.bRestoreCurrentFromOriginal(error);
}

bool CSqlStatement::bAttachIndexedViewForRead(bool inKeyOrder, CErrorState* error) {
    const Ref<CIndexedView> view = table_.pGetIndexedView();
    if (!inKeyOrder && view->bUsesCache(cache_.get())) {
        index_ = nullptr;
        return true;
    }

    const Ref<CRecordCache> cache = view->pGetRecordCache(error);
    if (!cache) return false;
    if (cache_ != cache) {
        // Reset clears cache_ and appliedFilter_, so it must precede both assignments.
        Reset();
        cache_ = cache;
        appliedFilter_ = view->filter();
    }
    if (!inKeyOrder || index_) return true;

    CSqlItem* key = layout().pFindItemByName(keyName_);
    if (!key) return bRaise(ErrorId::UnknownKey, {ErrorSource::Statement, 9}, {keyName_}, error);
    index_ = view->pNewItemIndex(*key, error);
    // The new index has no place yet. Marking the record as held makes the next relative move look
    // it up there.
    onRecord_ = false;
    return index_ != nullptr;
}

bool CSqlStatement::bSyncWithCache(bool& exact, CErrorState* error) {
    exact = true;
    if (!bHoldsRecord()) return true;

    if (position_ == kNoRecord) {
        if (!bFillRecordCache(error)) return false;
        // Of identical rows, only the place tells which one the cursor stood on.
        const bool stayed = !cache_->bIsOutOfRange(formerRow_) && !cache_->bIsDeleted(formerRow_) &&
                            cache_->bRecordEquals(formerRow_, *record_, nullptr);
        position_ = stayed ? formerRow_ : cache_->nFindRecord(*record_->pGetIdentity());
    }
    if (index_) {
        if (!index_->bFindValue(*record_, static_cast<int32_t>(position_), exact, error)) return false;
    } else if (position_ == kNoRecord) {
        return RaiseRecordError({ErrorSource::Statement, 8}, error);
    } else {
        // A deleted row keeps its place in the cache. A step can still start from it, but the
        // cursor does not count as being on its record.
        exact = !cache_->bIsDeleted(static_cast<int32_t>(position_));
    }
    onRecord_ = exact;
    return true;
}

void CSqlStatement::ReleaseAttachedResult() {
    // A cursor without rows in memory reads a result of its own, which it keeps.
    if (cache_) Reset();
}

}  // namespace korvan
