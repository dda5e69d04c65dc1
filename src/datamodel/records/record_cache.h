// Records kept in memory by index: the rows of a result, or a table's pool of records that positions refer to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "datamodel/records/record.h"
#include "datamodel/records/record_arena.h"
#include "korvan/table_options.h"

namespace korvan {

/// In place of an index.
inline constexpr int32_t kNoRecord = -1;

/// The writes that a cache follows.
enum class CacheUpdate : uint32_t { Modify = 2, Add = 3, Delete = 4 };

/// An entry holds a copy of a record, or nothing, which counts as deleted. Nothing is ever evicted.
class CRecordCache : public CRefCounted {
public:
    explicit CRecordCache(bool caching = false);
    ~CRecordCache() override;

    bool bIsCaching() const { return caching_; }
    void SetCaching(bool caching) { caching_ = caching; }
    /// Whether every row of the result is here.
    bool bIsComplete() const { return complete_; }
    /// Has no effect while caching is off.
    void SetComplete() { complete_ = complete_ || caching_; }

    int32_t nGetCount() const { return static_cast<int32_t>(entries_.size()); }
    int32_t nGetDeletedCount() const { return deletedCount_; }
    bool bIsOutOfRange(int64_t index) const { return index < 0 || index >= nGetCount(); }
    bool bHasRecord(int64_t index) const { return !bIsOutOfRange(index) && !entries_[index].values.empty(); }
    /// Whether the row must come from the data source.
    bool bMustFetch(int64_t index) const;
    /// The index `count` live entries away from the start, the end or `from`; kNoRecord before the first. Going forward
    /// it may lie past the end, among the rows that were not fetched yet.
    int64_t nStep(int32_t from, ReadDirection direction, int64_t count) const;

    /// Records and most bytes in a block of storage; 0 leaves a step as it is.
    void SetAllocationSteps(uint32_t records, uint32_t bytes);

    /// Answers the new index, or kNoRecord when the record cannot be copied.
    virtual int32_t nAppend(const CRecord* record, CErrorState* error);
    /// Appends a row that was added to the result; answers as nAppend does.
    virtual int32_t bAppendThroughSlot(const CRecord* record, CErrorState* error) { return nAppend(record, error); }
    /// Later entries move up. `index` is at most the count.
    virtual bool InsertAt(const CRecord* record, int32_t index, CErrorState* error);
    /// The same at any index: empty entries fill the gap.
    bool InsertRecordAt(const CRecord& record, int32_t index, CErrorState* error);
    /// False for an index out of range.
    bool bReplaceAt(int32_t index, const CRecord* record, CErrorState* error);
    virtual void RemoveAt(int32_t index);
    virtual void Clear();

    /// Copies all but the state into `record`. False for an empty entry, a record of another size, or out of range.
    bool bLoadRecord(CRecord& record, int32_t index, CErrorState* error);
    /// Compares the memo values too.
    bool bRecordEquals(int32_t index, const CRecord& record, CErrorState* error);

    /// An entry with that identity, a live one if there is any; else kNoRecord.
    int32_t nFindRecord(const CRecordIdentity& identity);
    /// Answers the index of the entry found, as nFindRecord does.
    int32_t nMarkDeleted(const CRecordIdentity& identity);
    void SetState(int32_t index, RecordState state);
    RecordState nGetState(int32_t index) const;
    bool bIsDeleted(int32_t index) const { return nGetState(index) == RecordState::Deleted; }

    /// Follows a write and answers the index concerned, or kNoRecord. A modify needs both records, an add the new one
    /// and a delete the old one.
    int32_t nUpdateAfterWrite(CacheUpdate write, const CRecord* newRecord, const CRecord* oldRecord, bool atStart,
                              CErrorState* error);

protected:
    /// How well an entry with the right identity stands for a record.
    enum class Match { None, Deleted, Live, LiveWithSameMemos };
    struct Found {
        int32_t index = kNoRecord;
        Match match = Match::None;
    };
    /// The best match, and among equals the one that was stored last.
    Found FindEntry(const CRecordIdentity* identity, const CRecord* memosOf);
    /// The entry keeps its record but is not found any more.
    void Unlist(int32_t index);

private:
    struct Entry {
        std::span<std::byte> values;
        std::span<std::byte> identity;  // serialized
        Ref<CMemoValueList> memos;
        RecordState state = RecordState::Deleted;
        bool listed = false;
        std::optional<uint32_t> hash;  // once it was needed
        int32_t nextInBucket = kNoRecord;
    };

    bool bAdoptFirstRecord(const CRecord& record, CErrorState* error);
    bool bStore(Entry& entry, const CRecord& record, CErrorState* error);
    bool bInsertEntry(const CRecord* record, int32_t index, CErrorState* error);
    Match MatchOf(const Entry& entry, const CRecord* memosOf) const;

    // The identity table is brought up to date only when someone searches, so plain browsing never pays for it.
    void UpdateIdentityTable();
    void DropIdentityTable();
    int32_t& BucketOf(uint32_t hash) { return buckets_[hash & (buckets_.size() - 1)]; }
    void Link(int32_t index);

    bool caching_;
    bool complete_ = false;
    std::vector<Entry> entries_;
    int32_t deletedCount_ = 0;
    CRecordArena valuesArena_;
    CRecordArena identitiesArena_;
    Ref<CRecord> workRecord_;

    eRecordIdentityKind identityKind_ = RIK_NONE;
    RecordKeyCallbacks keyCallbacks_;
    std::vector<int32_t> buckets_;  // a power of two
    int32_t linkedCount_ = 0;       // the table covers the entries before this one
    std::vector<std::byte> keyBuffer_;
};

/// A pool whose entries never move. They are pinned by whoever keeps their index, and reused once nobody does.
class CTableRecordCache final : public CRecordCache {
public:
    CTableRecordCache() : CRecordCache(/*caching=*/true) {}

    /// The index of a live entry equal to `record`, stored now if need be; kNoRecord on failure. The caller pins it.
    int32_t nStoreRecord(const CRecord& record, CErrorState* error);

    // These three ignore an index out of range, such as kNoRecord, and answer the pins that remain.
    uint32_t PinRecord(int32_t index);
    uint32_t nUnpinRecord(int32_t index);
    /// With its last pin the entry can no longer be found.
    uint32_t nReleaseRecord(int32_t index);

    int32_t nFindFreeEntry();

    int32_t nAppend(const CRecord* record, CErrorState* error) override;
    int32_t bAppendThroughSlot(const CRecord*, CErrorState*) override { return kNoRecord; }
    bool InsertAt(const CRecord*, int32_t, CErrorState*) override { return false; }
    void RemoveAt(int32_t) override {}
    void Clear() override;

private:
    std::vector<uint32_t> pins_;
    int32_t freeCandidate_ = kNoRecord;  // no entry before it is free
};

}  // namespace korvan
