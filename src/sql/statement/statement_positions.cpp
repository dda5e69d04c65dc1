// How a cursor keeps its place: across saved positions, and across the table's writes.
#include <algorithm>

#include "datamodel/indexes/item_index.h"
#include "datamodel/items/record_layout.h"
#include "datamodel/tables/table.h"
#include "sql/query/sql_query.h"
#include "sql/statement/sql_statement.h"

namespace korvan {

bool CSqlStatement::bSavePosition(CRecordPosition& position, CErrorState* error) {
    position.cursor = this;
    position.filter = FilterRef(filter_.get());
    position.searchValue = searchValue_;
    position.equalKeyRun = equalKeyRun_;
    if (!record_ && !layout().bHasSavedRecord()) return true;

    position.record = table_.PinRecord(record_ ? *record_ : layout().savedRecord(), error);
    if (onRecord_) {
        bRegisterStatement(position);
        position.row = position_;
        if (!cache_) bGetBookmark(position);
    }
    return static_cast<bool>(position.record);
}

bool CSqlStatement::bRestorePosition(CRecordPosition& position, RestoreOptions options, CErrorState* error) {
    if (options.has(RestoreOption::Filter)) {
        DeactivateFilter();
        filter_ = position.filter.filter;
        if (filter_) {
            table_.SetFilterObject(filter_.get());
            filter_->SetFilterActive(position.filter.active);
        }
    }
    if (!position.record) {
        record_ = nullptr;
        onRecord_ = false;
        atEnd_ = false;
        outOfData_ = true;
        found_ = false;
        return true;
    }

    const bool rowIsKnown = position.row != kNoRecord && !position.record.bIsDeleted();
    if (!(rowIsKnown ? bGotoPosition(position, error) : bRestoreHeldRecord(position, error))) return false;
    equalKeyRun_ = position.equalKeyRun;
    searchValue_ = position.searchValue;
    KeepSearchValue();
    found_ = searchValue_.bMatchesLayout(layout(), error);
    return true;
}

bool CSqlStatement::bGotoPosition(const CRecordPosition& position, CErrorState* error) {
    onRecord_ = false;
    if (cache_) {
        if (!bLoadCacheEntry(position.row, error) || !bTakeCurrentRecord(error)) return false;
        onRecord_ = !index_;
        return true;
    }
    if (!SetBookmarkFromPosition(position)) return bRestoreHeldRecord(position, error);
    position_ = position.row;
    return bLoadItemsFromResult(error) && bTakeCurrentRecord(error);
}

bool CSqlStatement::bRestoreHeldRecord(const CRecordPosition& position, CErrorState* error) {
    CRecord& asRead = layout().savedRecord();
    if (!position.record.bLoad(asRead, error) || !table_.bRestoreCurrentFromOriginal(error) ||
        !SetLockedRecord(asRead, error)) {
        return false;
    }
    recordHasLeft_ = position.record.bIsDeleted();
    return true;
}

void CSqlStatement::bUnregisterStatement(CRecordPosition& position) {
    const int index = positions_.nIndexOf(&position);
    if (index >= 0) positions_.nRemoveAt(index);
}

void CSqlStatement::DetachSavedPositions() {
    for (CRecordPosition* position : positions_) position->ClearIndex();
    positions_.Clear();
}

int64_t CSqlStatement::nGetKnownRank() const {
    if (index_) return index_->nGetCurrentRow() == kNoRecord ? index_->nGetKeyCount() : index_->nGetPosition() + 1;
    if (cache_) {
        int64_t rank = position_ + 1;
        for (int32_t row = 0; cache_->nGetDeletedCount() > 0 && row < position_; ++row) rank -= cache_->bIsDeleted(row);
        return rank;
    }
    if (!onRecord_ || !bCanReuseResult()) return 0;
    return query_->bIsReversed() ? -(position_ + 1) : position_ + 1;
}

bool CSqlStatement::bModifyKeepsOrder() const {
    if (cache_ && !index_) return true;
    const std::vector<OrderTerm> terms = GetOrderTerms(keyName_, readOptions_.without(ReadOption::NoCache));
    return std::ranges::none_of(terms, [](const OrderTerm& term) { return term.item->bIsModified(0); });
}

int32_t CSqlStatement::nUpdateCacheAfterWrite(eStatementKind kind) {
    if (!cache_) return kNoRecord;
    const CRecord& written = layout().currentRecord();
    if (kind == SK_INSERT) return cache_->nAppend(&written, nullptr);

    const auto row = static_cast<int32_t>(position_);
    if (kind == SK_UPDATE) return cache_->bReplaceAt(row, &written, nullptr) ? row : kNoRecord;
    cache_->SetState(row, RecordState::Deleted);
    return row;
}

bool CSqlStatement::bAfterWrite(eStatementKind kind, int32_t row, const CSqlStatement& writer, WriteOptions options,
                                CErrorState* error) {
    const CRecord& written = layout().currentRecord();
    const bool wasOwnRecord = kind != SK_INSERT && record_ && !recordHasLeft_ &&
                              record_->bSameValues(layout().savedRecord(), /*withMemoValues=*/false);
    const bool staysInPlace = wasOwnRecord && kind == SK_UPDATE && bModifyKeepsOrder();
    const bool follows = kind != SK_DELETE && options.has(WriteOption::MoveToRecord) && (record_ || &writer == this);
    // Only the result that took the write shows it, and a filter may no longer let the record through.
    const bool resultIsCurrent = cache_ || (staysInPlace && &writer == this && !bHasActiveFilter());

    if (index_) {
        onRecord_ = false;
        if (!index_->UpdateAfterWrite(kind, row, error)) return false;
    }
    if (!resultIsCurrent) bLockCurrentRecord();
    if (staysInPlace && !(follows && atEnd_)) return bCopyRecord(written, error);
    if (follows) return SetLockedRecord(written, error);
    if (wasOwnRecord) recordHasLeft_ = true;
    return true;
}

}  // namespace korvan
