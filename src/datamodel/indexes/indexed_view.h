// A query's rows in memory: the record cache of the cursor that ran it, which other cursors read through item indexes.
#pragma once

#include "datamodel/conditions/key_search.h"
#include "foundation/ref_counted.h"

namespace korvan {

class CErrorState;
class CItemIndex;
class CRecordCache;
class CSqlItem;
class CSqlStatement;

class CIndexedView : public CKVUnknown {
public:
    CIndexedView();
    ~CIndexedView() override;

    /// Takes the cursor that has just run the query, and switches its record cache on.
    void bAttachCursor(CSqlStatement& cursor);
    /// Whether rows are still to come from that cursor's result.
    bool bIsAttachedTo(const CSqlStatement& cursor) const { return statement_ == &cursor; }
    bool bUsesCache(const CRecordCache* cache) const { return cache_ == cache; }
    bool bIsCacheComplete() const;
    /// The filter that the rows were read through.
    const FilterRef& filter() const { return filter_; }

    /// The cache with every row, which are read now if need be. Null on failure.
    CRecordCache* pGetRecordCache(CErrorState* error);
    int32_t nGetLiveRecordCount() const;
    /// Null on failure.
    Ref<CItemIndex> pNewItemIndex(CSqlItem& item, CErrorState* error);

protected:
    virtual void bAttachStatement(CSqlStatement& cursor);

private:
    Ref<CSqlStatement> statement_;
    Ref<CRecordCache> cache_;
    FilterRef filter_;
};

}  // namespace korvan
