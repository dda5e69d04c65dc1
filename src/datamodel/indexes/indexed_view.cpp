#include "datamodel/indexes/indexed_view.h"

#include "datamodel/indexes/item_index.h"
#include "sql/statement/sql_statement.h"

namespace korvan {

CIndexedView::CIndexedView() = default;

CIndexedView::~CIndexedView() = default;

void CIndexedView::bAttachCursor(CSqlStatement& cursor) {
    cursor.SetRecordCacheEnabled(true);
    bAttachStatement(cursor);
}

void CIndexedView::bAttachStatement(CSqlStatement& cursor) {
    statement_ = &cursor;
    cache_ = cursor.pGetRecordCache();
    filter_ = FilterRef(cursor.pGetFilter());
}

bool CIndexedView::bIsCacheComplete() const { return cache_->bIsComplete(); }

CRecordCache* CIndexedView::pGetRecordCache(CErrorState* error) {
    // A failed read makes the table drop this view.
    const Ref<CIndexedView> alive(this);
    if (statement_ && !statement_->bFillRecordCache(error)) return nullptr;
    statement_ = nullptr;
    return cache_.get();
}

int32_t CIndexedView::nGetLiveRecordCount() const { return cache_->nGetCount() - cache_->nGetDeletedCount(); }

Ref<CItemIndex> CIndexedView::pNewItemIndex(CSqlItem& item, CErrorState* error) {
    CRecordCache* cache = pGetRecordCache(error);
    if (!cache) return nullptr;
    auto index = MakeRef<CItemIndex>(*cache, item);
    return index->bBuild(error) ? index : nullptr;
}

}  // namespace korvan
