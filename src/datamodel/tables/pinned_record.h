// A record kept in a table's pool for as long as someone refers to it.
#pragma once

#include <cstdint>
#include <utility>

#include "datamodel/records/record_cache.h"

namespace korvan {

/// A modify of the record through the table changes the kept values too, and a delete marks them.
class CPinnedRecord {
public:
    CPinnedRecord() = default;
    /// Stays empty when the record cannot be stored.
    CPinnedRecord(CTableRecordCache& pool, const CRecord& record, CErrorState* error)
        : pool_(&pool), index_(pool.nStoreRecord(record, error)) {
        pool.PinRecord(index_);
    }
    CPinnedRecord(const CPinnedRecord& other) : pool_(other.pool_), index_(other.index_) {
        if (pool_) pool_->PinRecord(index_);
    }
    CPinnedRecord& operator=(CPinnedRecord other) noexcept {
        std::swap(pool_, other.pool_);
        std::swap(index_, other.index_);
        return *this;
    }
    ~CPinnedRecord() {
        if (pool_) pool_->nReleaseRecord(index_);
    }

    explicit operator bool() const { return index_ != kNoRecord; }
    bool operator==(const CPinnedRecord& other) const { return index_ == other.index_; }

    bool bIsDeleted() const { return *this && pool_->bIsDeleted(index_); }
    bool bLoad(CRecord& record, CErrorState* error) const { return *this && pool_->bLoadRecord(record, index_, error); }

private:
    Ref<CTableRecordCache> pool_;
    int32_t index_ = kNoRecord;
};

}  // namespace korvan
