/*
 * Keeps records as flat copies that can be reached by position or by identity. Storing a record
 * copies its block and serialized identity into arena storage and its memo values into a list of
 * the entry's own; loading copies them back into a caller's record, which gets its shape from a
 * prototype of the first stored record if it has no buffer. Searches by identity use a hash table
 * whose chains run through the entries by index, so a change that shifts linked entries drops the
 * table and the next search rebuilds it. The table cache adds pin counts and overwrites entries
 * that nobody pins any more.
 */
#include "datamodel/records/record_cache.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "datamodel/records/element_bytes.h"

namespace korvan {
namespace {

constexpr Flags<RecordPart> kBufferAndIdentity{RecordPart::Buffer, RecordPart::Identity};
constexpr size_t kMinBucketCount = 16;

/// Keeps the entry's storage when the new item fits in it.
void Resize(std::span<std::byte>& storage, size_t size, CRecordArena& arena) {
    // Shrinking is for good: an entry that goes from 40 to 24 bytes needs new storage to hold 40
    // again. Storage left behind is freed only when the arena is cleared.
    storage = size <= storage.size() ? storage.first(size) : arena.pArenaAlloc(size);
}

}  // namespace

CRecordCache::CRecordCache(bool caching) : caching_(caching) {}
CRecordCache::~CRecordCache() = default;

void CRecordCache::SetAllocationSteps(uint32_t records, uint32_t bytes) {
    valuesArena_.SetAllocationSteps(records, bytes);
    identitiesArena_.SetAllocationSteps(records, bytes);
}

bool CRecordCache::bMustFetch(int64_t index) const {
    if (!caching_) return true;
    // Fetching cannot help for a negative index or past the end of a complete result.
    if (index < 0 || (complete_ && bIsOutOfRange(index))) return false;
    return !bHasRecord(index);
}

int64_t CRecordCache::nStep(int32_t from, ReadDirection direction, int64_t count) const {
    const bool forward = direction == ReadDirection::First || direction == ReadDirection::Next;
    const int64_t step = forward ? 1 : -1;
    // First and Last start just outside the range, so that a count of 1 lands on the first or the
    // last entry.
    int64_t index = direction == ReadDirection::First ? -1 : direction == ReadDirection::Last ? nGetCount() : from;
    // No result has more rows than an index can count, and the sum below must not overflow.
    count = std::clamp<int64_t>(count, INT32_MIN, UINT32_MAX);
    if (deletedCount_ != 0) {
        // Once a record is deleted the way is walked entry by entry, and a negative count does not
        // move at all.
        count = std::max<int64_t>(count, 0);
        while (count > 0 && (forward ? index < nGetCount() : index >= 0)) {
            index += step;
            // Deleted entries are passed without being counted: if only entry 2 is deleted, two
            // steps forward from 1 end at 4. A step out of the range does count.
            if (bIsOutOfRange(index) || entries_[index].state != RecordState::Deleted) --count;
        }
    }
    // What the walk left over is added here, since rows may exist that are not cached yet. With 5
    // entries, 3 steps from entry 4 leave the walk at 5 with 2 to go, which gives 7.
    return std::max<int64_t>(index + step * count, kNoRecord);
}

bool CRecordCache::bAdoptFirstRecord(const CRecord& record, CErrorState* error) {
    workRecord_ = pCloneRecord(record, kBufferAndIdentity, error);
    if (!workRecord_) return false;
    // bCopyParts copies the state along, and without this a first record that is deleted would
    // make records loaded from the prototype start as deleted.
    workRecord_->SetState(RecordState::Live);
    // The first identity fixes the kind and the key functions. Clear drops the prototype but keeps
    // these.
    if (const CRecordIdentity* identity = record.pGetIdentity(); identity && identityKind_ == RIK_NONE) {
        identityKind_ = identity->nGetKind();
        identity->SetKeyCallbacks(keyCallbacks_);
    }
    return true;
}

// Fills all of an entry but its state. What can fail comes first, so that a failure leaves the old record whole.
bool CRecordCache::bStore(Entry& entry, const CRecord& record, CErrorState* error) {
    if (!record.pGetBuffer() || (!workRecord_ && !bAdoptFirstRecord(record, error))) return false;
    Ref<CMemoValueList> memos;
    if (bHasMemoEntries(record.pGetMemoValues())) {
        // The entry gets copies, so that later changes to the record's memo objects do not reach
        // the cache.
        memos = MakeRef<CMemoValueList>();
        if (!memos->bAssign(record.pGetMemoValues(), error)) return false;
    }

    const Bytes block = record.pGetBuffer()->block();
    Resize(entry.values, block.size(), valuesArena_);
    std::ranges::copy(block, entry.values.begin());
    entry.memos = std::move(memos);

    const CRecordIdentity* identity = record.pGetIdentity();
    // An entry whose identity is missing or of another kind is still reachable by position, but
    // not by a search.
    if (!identity || identity->nGetKind() != identityKind_) {
        entry.identity = {};
        return true;
    }
    const CRecordValues storedValues(entry.values, entry.memos.get());
    // An identity made of values is serialized from the entry's own copies, so the block and the
    // memos must be in place by now.
    if (identityKind_ == RIK_VALUES) identity = &storedValues;
    Resize(entry.identity, identity->nSerializedSize(), identitiesArena_);
    identity->Serialize(entry.identity);
    // The old hash belonged to the old key; Link computes a new one.
    entry.hash.reset();
    return true;
}

bool CRecordCache::bInsertEntry(const CRecord* record, int32_t index, CErrorState* error) {
    if (index < 0 || index > nGetCount()) return false;
    Entry entry;
    if (record) {
        if (!bStore(entry, *record, error)) return false;
        entry.state = record->nGetState();
        entry.listed = !entry.identity.empty();
    }
    // Chains hold indexes, and an insertion shifts those from `index` on. Behind the linked part
    // nothing is shifted that a chain refers to.
    if (index < linkedCount_) DropIdentityTable();
    entries_.insert(entries_.begin() + index, std::move(entry));
    if (bIsDeleted(index)) ++deletedCount_;
    return true;
}

int32_t CRecordCache::nAppend(const CRecord* record, CErrorState* error) {
    const int32_t index = nGetCount();
    return bInsertEntry(record, index, error) ? index : kNoRecord;
}

bool CRecordCache::InsertAt(const CRecord* record, int32_t index, CErrorState* error) {
    return bInsertEntry(record, index, error);
}

bool CRecordCache::InsertRecordAt(const CRecord& record, int32_t index, CErrorState* error) {
    while (nGetCount() < index) nAppend(nullptr, error);
    // Padding comes first: with 3 entries and index 5, empty entries fill 3 and 4 and the record
    // is appended as 5.
    return index == nGetCount() ? nAppend(&record, error) != kNoRecord : InsertAt(&record, index, error);
}

bool CRecordCache::bReplaceAt(int32_t index, const CRecord* record, CErrorState* error) {
    if (bIsOutOfRange(index)) return false;
    // Must come before bStore, because the old hash is what leads to the entry's chain.
    Unlist(index);
    Entry& entry = entries_[index];
    if (!record) {
        // SetState goes first because it keeps deletedCount_ up to date, which the plain
        // assignment does not.
        SetState(index, RecordState::Deleted);
        entry = Entry();
        return true;
    }
    const bool stored = bStore(entry, *record, error);
    if (stored) SetState(index, record->nGetState());
    // This runs after a failure too: the old record is still there and must be found again by its
    // identity.
    entry.listed = !entry.identity.empty();
    // Entries behind the linked part are left to UpdateIdentityTable, which would otherwise link
    // them a second time.
    if (index < linkedCount_) Link(index);
    return stored;
}

void CRecordCache::RemoveAt(int32_t index) {
    if (bIsOutOfRange(index)) return;
    if (index < linkedCount_) DropIdentityTable();
    // Takes a deleted entry out of deletedCount_ before it disappears.
    SetState(index, RecordState::Live);
    entries_.erase(entries_.begin() + index);
}

void CRecordCache::Clear() {
    complete_ = false;
    DropIdentityTable();
    // The entries point into the arenas, so they go before the storage does. Assigning a new
    // vector also gives up the capacity, unlike clear().
    entries_ = std::vector<Entry>();
    deletedCount_ = 0;
    valuesArena_.Clear();
    identitiesArena_.Clear();
    workRecord_ = nullptr;
}

bool CRecordCache::bLoadRecord(CRecord& record, int32_t index, CErrorState* error) {
    if (!bHasRecord(index)) return false;
    // A record without a buffer takes the prototype's buffer and identity, which gives the copies
    // below something of the right size and kind to fill. A record that brings its own buffer must
    // match the entry's size.
    if (!record.pGetBuffer() && !record.bCopyParts(*workRecord_, kBufferAndIdentity, error)) return false;
    const Entry& entry = entries_[index];
    if (!record.pGetBuffer()->CopyRecordValuesIn(entry.values)) return false;
    // An identity of the record's own values has followed the buffer.
    if (CRecordIdentity* identity = record.pGetIdentity(); identity && identity->nGetKind() != RIK_VALUES) {
        // Any other identity has to come from the entry, so the load fails if the entry has none
        // or the kinds differ. The buffer has been overwritten by then.
        if (entry.identity.empty() || identity->nGetKind() != identityKind_) return false;
        identity->Deserialize(entry.identity.data());
    }
    return record.bCopyMemoValues(entry.memos.get(), error);
}

bool CRecordCache::bRecordEquals(int32_t index, const CRecord& record, CErrorState*) {
    // The state and the identity play no part in the comparison.
    return bHasRecord(index) && record.pGetBuffer() &&
           bSameBytes(entries_[index].values, record.pGetBuffer()->block()) &&
           bSameMemoValues(entries_[index].memos.get(), record.pGetMemoValues());
}

RecordState CRecordCache::nGetState(int32_t index) const {
    return bIsOutOfRange(index) ? RecordState::Live : entries_[index].state;
}

void CRecordCache::SetState(int32_t index, RecordState state) {
    if (bIsOutOfRange(index)) return;
    // Live to Deleted adds 1, Deleted to Live takes 1 away, and an unchanged state adds 0.
    deletedCount_ += (state == RecordState::Deleted) - bIsDeleted(index);
    entries_[index].state = state;
}

int32_t CRecordCache::nFindRecord(const CRecordIdentity& identity) { return FindEntry(&identity, nullptr).index; }

int32_t CRecordCache::nMarkDeleted(const CRecordIdentity& identity) {
    const int32_t index = nFindRecord(identity);
    SetState(index, RecordState::Deleted);
    return index;
}

int32_t CRecordCache::nUpdateAfterWrite(CacheUpdate write, const CRecord* newRecord, const CRecord* oldRecord,
                                        bool atStart, CErrorState* error) {
    if (write == CacheUpdate::Add) {
        if (!atStart) return bAppendThroughSlot(newRecord, error);
        return InsertRecordAt(*newRecord, 0, error) ? 0 : kNoRecord;
    }
    // An Add at the start needs `newRecord`, and the other two writes need `oldRecord`. Its memo
    // values choose between entries that share an identity.
    const int32_t index = FindEntry(oldRecord->pGetIdentity(), oldRecord).index;
    if (write == CacheUpdate::Modify) return bReplaceAt(index, newRecord, error) ? index : kNoRecord;
    SetState(index, RecordState::Deleted);
    return index;
}

// Ranks an entry for FindEntry: a live one beats a deleted one, and equal memo values beat
// different ones. Without a record to compare, any live entry ranks highest.
CRecordCache::Match CRecordCache::MatchOf(const Entry& entry, const CRecord* memosOf) const {
    if (entry.state == RecordState::Deleted) return Match::Deleted;
    return !memosOf || bSameMemoValues(entry.memos.get(), memosOf->pGetMemoValues()) ? Match::LiveWithSameMemos
                                                                                     : Match::Live;
}

CRecordCache::Found CRecordCache::FindEntry(const CRecordIdentity* identity, const CRecord* memosOf) {
    Found best;
    if (!identity || identity->nGetKind() != identityKind_) return best;
    UpdateIdentityTable();
    keyBuffer_.resize(identity->nSerializedSize());
    identity->Serialize(keyBuffer_);
    const uint32_t hash = keyCallbacks_.hash(keyBuffer_.data());

    // The walk ends at the first entry of the highest rank. Only a better rank replaces the best
    // so far, so a deleted entry is returned just when no live one has the key.
    for (int32_t i = BucketOf(hash); i != kNoRecord && best.match != Match::LiveWithSameMemos;) {
        const Entry& entry = entries_[i];
        // A bucket can mix hashes, and comparing them first spares most key comparisons.
        if (entry.hash == hash && keyCallbacks_.compare(entry.identity.data(), keyBuffer_.data()) == 0) {
            if (const Match match = MatchOf(entry, memosOf); match > best.match) best = {i, match};
        }
        i = entry.nextInBucket;
    }
    return best;
}

void CRecordCache::UpdateIdentityTable() {
    // There are always more buckets than entries after this: at 16 entries, 16 buckets grow to
    // bit_ceil(32) = 32. A dropped table has no buckets and so is rebuilt here as well.
    if (buckets_.size() <= entries_.size()) {
        DropIdentityTable();
        buckets_.assign(std::max(kMinBucketCount, std::bit_ceil(2 * entries_.size())), kNoRecord);
    }
    while (linkedCount_ < nGetCount()) Link(linkedCount_++);
}

void CRecordCache::DropIdentityTable() {
    buckets_.clear();
    linkedCount_ = 0;
}

void CRecordCache::Link(int32_t index) {
    Entry& entry = entries_[index];
    // An unlisted entry is skipped but still counts as linked, so linkedCount_ remains a plain
    // prefix of the entries.
    if (!entry.listed) return;
    // The hash is kept in the entry, so a rebuild does not have to hash the key again.
    if (!entry.hash) entry.hash = keyCallbacks_.hash(entry.identity.data());
    // The entry becomes the head of its bucket's chain and points to the former head.
    entry.nextInBucket = std::exchange(BucketOf(*entry.hash), index);
}

void CRecordCache::Unlist(int32_t index) {
    Entry& entry = entries_[index];
    // For an entry that is not linked yet, clearing the mark is enough, since Link will pass it
    // over.
    if (!std::exchange(entry.listed, false) || index >= linkedCount_) return;
    // Following the links rather than the entries lets the head and the middle of a chain be cut
    // alike. The walk has no end check: a listed entry below linkedCount_ must be in its chain.
    int32_t* link = &BucketOf(*entry.hash);
    while (*link != index) link = &entries_[*link].nextInBucket;
    *link = entry.nextInBucket;
}

int32_t CTableRecordCache::nStoreRecord(const CRecord& record, CErrorState* error) {
    const Found found = FindEntry(record.pGetIdentity(), &record);
    // An equal live entry is shared without being written again; the caller's pin then adds to
    // those it has.
    if (found.match == Match::LiveWithSameMemos) return found.index;
    const int32_t free = nFindFreeEntry();
    if (free == kNoRecord) return nAppend(&record, error);
    // Overwriting a free entry keeps its index and all the others. An entry must therefore be
    // pinned for as long as its index is in use.
    return bReplaceAt(free, &record, error) ? free : kNoRecord;
}

uint32_t CTableRecordCache::PinRecord(int32_t index) { return bIsOutOfRange(index) ? 0 : ++pins_[index]; }

uint32_t CTableRecordCache::nUnpinRecord(int32_t index) {
    if (bIsOutOfRange(index) || pins_[index] == 0) return 0;
    // Keeps the lowest index that was unpinned, where the next search for a free entry begins.
    if (--pins_[index] == 0 && (freeCandidate_ == kNoRecord || index < freeCandidate_)) freeCandidate_ = index;
    return pins_[index];
}

uint32_t CTableRecordCache::nReleaseRecord(int32_t index) {
    // When the last pin goes, the entry leaves the identity table, so that later searches miss it.
    // nUnpinRecord alone leaves it there until it is overwritten.
    if (!bIsOutOfRange(index) && pins_[index] == 1) Unlist(index);
    return nUnpinRecord(index);
}

int32_t CTableRecordCache::nFindFreeEntry() {
    if (freeCandidate_ == kNoRecord) return kNoRecord;
    while (freeCandidate_ < nGetCount() && pins_[freeCandidate_] != 0) ++freeCandidate_;
    // Reaching the end means that all entries from the candidate on are pinned, and the next call
    // returns at once until something is unpinned.
    if (freeCandidate_ == nGetCount()) freeCandidate_ = kNoRecord;
    return freeCandidate_;
}

int32_t CTableRecordCache::nAppend(const CRecord* record, CErrorState* error) {
    // Each entry needs a count, which starts at 0. If the append fails, the spare count is taken
    // up by the next one.
    pins_.resize(nGetCount() + 1);
    return CRecordCache::nAppend(record, error);
}

void CTableRecordCache::Clear() {
    CRecordCache::Clear();
    pins_.clear();
    freeCandidate_ = kNoRecord;
}

}  // namespace korvan
