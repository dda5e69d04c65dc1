#include "datamodel/indexes/item_index.h"

#include "datamodel/indexes/local_index.h"
#include "datamodel/items/record_layout.h"
#include "datamodel/records/record_cache.h"
#include "datamodel/tables/item_value.h"

namespace korvan {

CItemIndex::CItemIndex(CRecordCache& cache, CSqlItem& item)
    : cache_(&cache), item_(&item), keys_(item), cached_(MakeRef<CRecord>()) {}

CItemIndex::~CItemIndex() = default;

bool CItemIndex::bBuild(CErrorState* error) {
    std::unique_ptr<CLocalIndex> index;
    if (item_->bIsMemo()) {
        index = std::make_unique<CValueListIndex>();
    } else {
        index = std::make_unique<CKeyTreeIndex>(keys_.nGetKeySize());
    }
    IndexKey key;
    for (int32_t row = 0; row < cache_->nGetCount(); ++row) {
        if (cache_->bIsDeleted(row)) continue;
        if (!bGetKeyOfRow(row, key, error)) return false;
        index->LoadIndexRow(key, row);
    }
    index->FinishBuild();
    index_ = std::move(index);
    position_ = kNowhere;
    return true;
}

bool CItemIndex::bGetKeyOfRow(int32_t row, IndexKey& key, CErrorState* error) {
    return cache_->bLoadRecord(*cached_, row, error) && keys_.bGetKeyOf(*cached_, key, error);
}

bool CItemIndex::bMove(ReadDirection direction, int64_t count, const CItemValue& search, int32_t& row,
                       CErrorState* error) {
    row = kNoRecord;
    const bool fromFirst = direction == ReadDirection::First;
    int64_t target = position_;
    if (fromFirst || direction == ReadDirection::Last) {
        int64_t before = fromFirst ? 0 : nGetKeyCount();
        if (SearchKey key; !search.empty()) {
            if (!keys_.bGetSearchKey(search.value(), !search.bIsExact(), key, error)) return false;
            const bool including = key.lies == Lies::At ? !fromFirst : key.lies == Lies::After;
            before = index_->nCountUpTo(key.prefix, including);
        }
        target = fromFirst ? before - 1 + count : before - count;
    } else if (position_ != kNowhere && count <= nGetKeyCount()) {
        if (direction == ReadDirection::Next) target += count;
        if (direction == ReadDirection::Previous) target -= count;
    } else {
        return true;
    }
    if (target < 0 || target >= nGetKeyCount()) return true;
    position_ = target;
    row = nGetCurrentRow();
    return true;
}

bool CItemIndex::bFindValue(const CRecord& record, int32_t row, bool& found, CErrorState* error) {
    IndexKey key;
    if (!keys_.bGetKeyOf(record, key, error)) return false;
    const IndexPlace place = index_->bFindIndexValue(key, static_cast<uint32_t>(row));
    position_ = place.rank < nGetKeyCount() ? place.rank : kNowhere;
    found = place.found;
    return true;
}

int32_t CItemIndex::nGetCurrentRow() const {
    return position_ == kNowhere ? kNoRecord : static_cast<int32_t>(index_->nRowAt(nGetPosition()));
}

uint32_t CItemIndex::nGetKeyCount() const { return index_ ? index_->nIndexKeyCount() : 0; }

uint32_t CItemIndex::nGetPosition() const { return position_ == kNowhere ? 0 : static_cast<uint32_t>(position_); }

bool CItemIndex::UpdateAfterWrite(eStatementKind kind, int32_t row, CErrorState* error) {
    if (row == kNoRecord) return true;
    position_ = kNowhere;
    IndexKey key;
    if (kind != SK_INSERT) {
        if (!keys_.bGetKeyOf(item_->layout().savedRecord(), key, error)) return false;
        // The record may have been read again since the row was indexed, and have had another value by then.
        if (!index_->bRemoveIndexRow(key, row)) return bBuild(error);
    }
    if (kind == SK_DELETE) return true;
    if (!bGetKeyOfRow(row, key, error)) return false;
    index_->bAddIndexRow(key, row);
    return true;
}

}  // namespace korvan
