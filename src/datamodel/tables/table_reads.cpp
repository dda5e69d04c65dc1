// Reading a table by key.
//
// A read from an end runs a SELECT in the key's order, and next and previous step through its result. That result may
// be only a part of the table: one stretch of a search, a block, or what lies beyond some record. When it runs out or
// goes stale, the search goes on with its next stretch, or a new SELECT starts from the cursor's record.
#include <algorithm>

#include "datamodel/descriptions/description_access.h"
#include "datamodel/items/keeping_records.h"
#include "datamodel/tables/table.h"
#include "host/driver/driver.h"
#include "sql/connection/connection.h"
#include "sql/query/sql_query.h"
#include "sql/statement/directions.h"
#include "sql/statement/sql_statement.h"

namespace korvan {
namespace {

int64_t nFetchBlockSize(const CConnection& connection) {
    const int64_t size = connection.GetSettings().cacheSize;
    return size == kCacheSizeNotSet ? CDriver::kDefaultCacheRows : size;
}

/// Limits `query` to the block that holds row number `count`, and answers that row's number within the block.
int64_t nLimitToBlock(CSqlQuery& query, int64_t count) {
    constexpr int64_t kSmallBlock = 20;
    constexpr int64_t kPlaceInLargeBlock = 10;
    const int64_t block = nFetchBlockSize(query.GetConnection());
    query.SetRowLimit(block);
    if (count < block) return count;

    // The row comes early in its block, which leaves a few rows to step back to.
    const int64_t place = block <= kSmallBlock ? block / 3 + 1 : kPlaceInLargeBlock;
    query.SetRowOffset(count - place);
    return place;
}

/// Equal reals cannot be relied on to find a record again.
bool bIsReal(const CSqlItem& item) { return item.nGetTypeCode() == IT_REAL4 || item.nGetTypeCode() == IT_REAL8; }

}  // namespace

bool CTable::bReadOnKey(std::u16string_view keyName, const ReadRequest& request, CErrorState* error) {
    CSqlStatement* cursor = pSelectKeyCursor(keyName, request.options, error);
    return cursor && bReadRecord(*cursor, request, error);
}

bool CTable::bReadRecord(CSqlStatement& cursor, ReadRequest request, CErrorState* error) {
    if (request.direction > ReadDirection::Previous) return bUnsupported(/*site=*/16, error);
    request.options = TakePendingResult(cursor, request.options);
    cursor.SetLockRequest(request.lockKind);
    if (!bCheckRowsLockable(cursor, error)) return false;

    if (bStartsAtAnEnd(request.direction)) {
        request.count = std::max<int64_t>(request.count, 1);
        return bFinishRead(cursor, request.direction, bReadFromEnd(cursor, request, error));
    }
    if (cursor.bIsAtEnd() || request.count == 0) return true;
    if (request.count < 0) {
        request.direction = Mirrored(request.direction);
        request.count = -std::max(request.count, -INT64_MAX);
    }
    return bFinishRead(cursor, request.direction, bReadOnward(cursor, request, error));
}

ReadOptions CTable::TakePendingResult(const CSqlStatement& cursor, ReadOptions options) {
    if (!std::exchange(positionPending_, false) || filter_) return options;
    const bool usable = bQueryRunsWhole() || cursor.bHasResult();
    return usable ? options.with(ReadOption::Continue) : options;
}

bool CTable::bFinishRead(CSqlStatement& cursor, ReadDirection direction, bool succeeded) {
    if (succeeded && !cursor.GetOutOfData()) {
        recordAsRead_ = RecordAsRead::Present;
        return true;
    }
    if (succeeded) cursor.SetAtEnd();
    // Stepping off an end leaves the last record current. After a miss or a failure, a write must not hit an older one.
    if (!succeeded || bStartsAtAnEnd(direction)) recordAsRead_ = RecordAsRead::None;
    return succeeded;
}

bool CTable::bReadFromEnd(CSqlStatement& cursor, const ReadRequest& request, CErrorState* error) {
    constexpr ReadOptions kShapesResult{ReadOption::Distinct, ReadOption::QueryOrder, ReadOption::NoCache};
    const ReadOptions previous = cursor.nGetReadOptions();
    const bool sameResult = !ReadOptions(previous.bits() ^ request.options.bits()).has(kShapesResult);
    cursor.SetReadOptions(request.options);
    cursor.ClearSearchValue();
    if (bReadsFromMemory(request.options)) return bReadFromMemory(cursor, request, error);

    RowMove move;
    if (request.options.has(ReadOption::Continue) && sameResult && cursor.bCanReuseResult()) {
        return cursor.bMoveToRecord(request.direction, request.count, move, error);
    }
    return bReadFresh(cursor, request.direction, request.count, move, error);
}

bool CTable::bReadOnward(CSqlStatement& cursor, const ReadRequest& request, CErrorState* error) {
    const ReadDirection from = EndBehind(request.direction);
    if (!cursor.pGetCurrentRecordBuffer()) {
        return bReadFromEnd(cursor, {from, request.count, request.lockKind, request.options}, error);
    }
    // Among rows in memory a cursor finds its held record by itself.
    const bool canStep =
        (cursor.pGetRecordCache() || !cursor.bHoldsRecord()) && !cursor.bFilterHasChanged() && !cursor.bLacksRowLocks();
    if (!canStep) return bReadBeyondResult(cursor, request, error);

    RowMove move;
    if (!cursor.bMoveToRecord(request.direction, request.count, move, error)) return false;
    if (!move.outOfData) return true;
    if (cursor.bIsInHostSearch() && !cursor.bHasPartialResult()) {
        return request.options.has(ReadOption::NoSecondPass) ||
               bReadSearchPasses(cursor, from, request.count - move.passed, error);
    }
    const bool wasWhole = !cursor.bHasPartialResult() && !cursor.bHasActiveKeySearch();
    return wasWhole || bReadBeyondResult(cursor, request, error);
}

bool CTable::bReadBeyondResult(CSqlStatement& cursor, const ReadRequest& request, CErrorState* error) {
    const ReadOptions options = cursor.nGetReadOptions();
    if (bIsQueryReadOnly() && options.has(ReadOption::NoCache)) {
        return bRaise(ErrorId::CannotReadForUpdate, 28, {pGetTableName(), cursor.pGetKeyName()}, error,
                      cursor.pGetKeyName());
    }
    if (!bQueryRunsWhole()) return bRepositionOnCursorRecord(cursor, request.direction, request.count, error);

    RowMove move;
    return bAttachToView(cursor, /*refresh=*/false, /*searching=*/false, error) &&
           cursor.bMoveToRecord(request.direction, request.count, move, error);
}

bool CTable::bReadFresh(CSqlStatement& cursor, ReadDirection from, int64_t count, RowMove& move, CErrorState* error) {
    bReleaseViewResults();
    const Ref<CSqlQuery> query = bPrepareCursorSelect(cursor, from == ReadDirection::First, error);
    if (!query) return false;
    if (bUsesFetchBlocks(cursor)) count = nLimitToBlock(*query, count);
    return cursor.bOpenResult(cursor.nGetReadOptions(), error) && cursor.bMoveToRecord(from, count, move, error);
}

Ref<CSqlQuery> CTable::bPrepareCursorSelect(CSqlStatement& cursor, bool ascending, CErrorState* error) {
    // The physical order cannot be taken up at a record: the default key's stands in for it.
    const bool needsOrder = cursor.pGetKeyName().empty() && cursor.bHasActiveKeySearch();
    const CWideString keyName = needsOrder ? pGetDefaultKeyName().view() : cursor.pGetKeyName();

    const Ref<CSqlQuery> condition = pNewQuery();
    Ref<CSqlQuery> query = pNewQuery();
    query->SetPrepared(true);
    const SelectRequest request{.options = cursor.nGetReadOptions(),
                                .keyName = keyName,
                                .ascending = ascending,
                                .condition = condition.get(),
                                .locksRows = cursor.bLocksRowsRead()};
    if (!cursor.bApplyFilterToKeySearch(*condition, error) || !cursor.bBuildSelect(*query, request, error)) {
        return nullptr;
    }
    return query;
}

// A query's rows may come from memory, or from several tables, and are not locked.
bool CTable::bCheckRowsLockable(const CSqlStatement& cursor, CErrorState* error) const {
    return !queryMode_ || !cursor.bLocksRowsRead() || bRaise(ErrorId::RowsNotLocked, 29, {pGetTableName()}, error);
}

// Only MySQL's text can skip rows. A block must start where the read starts, which a descending key's does not, and
// at a value of the key, which repeats in a join.
bool CTable::bUsesFetchBlocks(const CSqlStatement& cursor) const {
    if (connection_->nGetDialect() != SQLD_MYSQL || nFetchBlockSize(*connection_) <= 0) return false;
    if (queryOptions_.has(QueryOption::HasJoin) || bQueryJoinsTables()) return false;
    if (cursor.nGetReadOptions().has(ReadOption::QueryOrder)) return false;
    const CSqlItem* key = layout_->pFindItemByName(cursor.pGetKeyName());
    return key && key->column().bIsUniqueKey() && !bIsReal(*key) && !key->bIsDescending(kAllElements);
}

// Searching.

bool CTable::bSearchOnKey(std::u16string_view keyName, const CTypedValue& value, SearchOption option,
                          const ReadRequest& request, CErrorState* error) {
    CSqlStatement* cursor = pSelectKeyCursor(keyName, request.options, error);
    const Ref<IColumnDesc> key = cursor ? pGetKeyOrFail(keyName, error) : nullptr;
    if (!key) return false;

    const ReadDirection from = request.direction == ReadDirection::First ? ReadDirection::First : ReadDirection::Last;
    const ReadOptions options = TakePendingResult(*cursor, request.options).without(ReadOption::QueryOrder);
    const bool goesToNearest = !options.has(ReadOption::NoSecondPass);
    cursor->SetLockRequest(request.lockKind);
    if (!bCheckRowsLockable(*cursor, error)) return false;
    cursor->SetReadOptions(options);

    RowMove move;
    bool succeeded = false;
    if (bReadsFromMemory(options)) {
        // A read-only query is not run again for each search.
        const bool refresh = !options.has(ReadOption::Continue) && !bIsQueryReadOnly();
        succeeded = bAttachToView(*cursor, refresh, /*searching=*/true, error) &&
                    cursor->bSetSearchValue(*key, value, from, option, error) &&
                    cursor->bMoveToRecord(from, 1, move, error);
        if (succeeded && !goesToNearest && !cursor->bIsFound()) cursor->SetAtEnd();
    } else {
        bReleaseViewResults();
        succeeded = cursor->bSetSearchValue(*key, value, from, option, error) &&
                    bReadFresh(*cursor, from, 1, move, error) &&
                    (!move.outOfData || !goesToNearest || bReadSearchPasses(*cursor, from, 1, error));
    }
    return bFinishRead(*cursor, from, succeeded);
}

bool CTable::bReadSearchPasses(CSqlStatement& cursor, ReadDirection from, int64_t count, CErrorState* error) {
    CKeySearch& search = cursor.pGetKeySearch();
    for (RowMove move; move.outOfData && search.bIsActiveFor(from); count -= move.passed) {
        search.bSetOrder(from);
        if (!bReadFresh(cursor, from, count, move, error)) return false;
    }
    return true;
}

// Going on from a record.

bool CTable::bPrepareSearchAround(CKeySearch& search, const CSqlStatement& cursor, bool& unique, CErrorState* error) {
    const Ref<IColumnDesc> key = pGetOrderKey(cursor);
    const std::vector<OrderTerm> order =
        cursor.GetOrderTerms(key->pszGetName(), cursor.nGetReadOptions().without(ReadOption::NoCache));
    return bKeepingRecords(*layout_, error, [&] {
        if (!layout_->bLoadCurrentBuffer(*cursor.pGetCurrentRecordBuffer()->pGetBuffer(), error)) return false;
        unique = layout_->pFindIdentifyingItem(error) != nullptr;
        return search.bPrepareOnColumn(*layout_, *key, order, error);
    });
}

bool CTable::bRepositionOnCursorRecord(CSqlStatement& cursor, ReadDirection direction, int64_t count,
                                       CErrorState* error) {
    const ReadDirection from = EndBehind(direction);
    bReleaseViewResults();
    cursor.bLockCurrentRecord();
    cursor.KeepSearchValue();
    CKeySearch& search = cursor.pGetKeySearch();
    bool unique = false;
    if (!bPrepareSearchAround(search, cursor, unique, error)) return false;
    search.SetFoundFlag();

    // Rows that are identical to the record can only be counted.
    int64_t identical = 0;
    if (!unique && !bCountRecordsOnKey(identical, cursor, /*filtered=*/true, CountRange::Identical, error))
        return false;
    const int64_t ahead = cursor.nCountIdenticalAhead(from, identical);

    RowMove move;
    if (count > ahead) {
        search.bSetOrder(from);
        return bReadFresh(cursor, from, count - ahead, move, error);
    }
    const int64_t place = identical - ahead + count;
    if (!bReadFresh(cursor, from, place, move, error)) return false;
    if (move.outOfData) return cursor.RaiseRecordError({ErrorSource::Table, 23}, error);
    cursor.SetEqualKeyRun(from == ReadDirection::First ? place - 1 : -place);
    return true;
}

bool CTable::bRereadRecord(int64_t recordNumber, LockKind lockKind, CErrorState* error) {
    if (!bCheckNoRecordNumber(recordNumber, error) || !bCheckOpen(error)) return false;
    const Ref<CSqlStatement> cursor = pGetWorkCursor();
    cursor->SetLockRequest(lockKind);
    bool found = false;
    if (!cursor->bRereadCurrent(found, error)) return false;

    if (!found) {
        if (!bRestoreCurrentFromOriginal(error)) return false;
        layout_->MarkCurrentDeleted();
        recordAsRead_ = RecordAsRead::Deleted;
        return true;
    }
    recordAsRead_ = RecordAsRead::Present;
    return bKeepAsOriginal(error);
}

}  // namespace korvan
