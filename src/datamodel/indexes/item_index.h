// The rows of a complete record cache in the order of one item, with a position among them.
#pragma once

#include <cstdint>
#include <memory>

#include "datamodel/indexes/index_keys.h"
#include "foundation/ref_counted.h"
#include "korvan/table_options.h"
#include "sql/query/statement_kind.h"

namespace korvan {

class CErrorState;
class CItemValue;
class CLocalIndex;
class CRecord;
class CRecordCache;
class CSqlItem;

/// Rows are indexes of the cache; kNoRecord stands for none. Deleted rows are left out, and NULL comes first.
class CItemIndex : public CKVUnknown {
public:
    /// `item` may be a composite key or a memo.
    CItemIndex(CRecordCache& cache, CSqlItem& item);
    ~CItemIndex() override;

    bool bBuild(CErrorState* error);
    CRecordCache& GetRecordCache() const { return *cache_; }

    /// Moves by `count` rows and gives the row reached; none, when the move cannot go the whole way. When `search`
    /// holds a value, First starts at the first row that is not before it, and Last at the last that is not after it.
    bool bMove(ReadDirection direction, int64_t count, const CItemValue& search, int32_t& row, CErrorState* error);
    /// Goes to the entry that `row` has with the value of `record`. When there is none, because the row was deleted or
    /// changed or is kNoRecord, the position is the first entry that would follow it, or none when it would come last.
    bool bFindValue(const CRecord& record, int32_t row, bool& found, CErrorState* error);

    int32_t nGetCurrentRow() const;
    uint32_t nGetKeyCount() const;
    /// The rank of the current row, from 0.
    uint32_t nGetPosition() const;

    /// Follows an SK_INSERT, SK_UPDATE or SK_DELETE of `row`, which the cache has already taken. The old value is in
    /// the layout's saved record. The position must be found again afterwards.
    bool UpdateAfterWrite(eStatementKind kind, int32_t row, CErrorState* error);

private:
    static constexpr int64_t kNowhere = -1;

    bool bGetKeyOfRow(int32_t row, IndexKey& key, CErrorState* error);

    Ref<CRecordCache> cache_;
    Ref<CSqlItem> item_;
    CIndexKeys keys_;
    Ref<CRecord> cached_;  // the row last read from the cache
    std::unique_ptr<CLocalIndex> index_;
    /// The rank of the current row.
    int64_t position_ = kNowhere;
};

}  // namespace korvan
