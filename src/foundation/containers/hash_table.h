// A hash table that allows a key more than once and may be changed while it is walked.
//
// Entries live in one array with a free list, so inserting and removing allocate nothing until the table changes size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace korvan {

/// The bucket counts. A table has half as many entries as buckets.
inline constexpr std::array<uint32_t, 29> gstHashTableSizes = {
    17,       53,       97,        193,       389,       769,       1543,       3079,       6151,      12289,
    24593,    49157,    98317,     196613,    393241,    786433,    1572869,    3145739,    6291469,   12582917,
    25165843, 50331653, 100663319, 201326611, 402653189, 805306457, 1610612741, 3221225473, 4294967291};

/// How integer and pointer keys are hashed and compared. Other kinds of key bring the same three members, and may
/// carry state.
template <class Key>
struct IdentityKeys {
    /// What a key is looked up by; a Key converts to it.
    using Probe = std::conditional_t<std::is_pointer_v<Key>, const std::remove_pointer_t<Key>*, Key>;

    static uint32_t nHash(Probe key) {
        if constexpr (std::is_pointer_v<Key>) {
            return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key));
        } else {
            return static_cast<uint32_t>(key);
        }
    }
    static bool bKeysDiffer(Probe a, Probe b) { return a != b; }
};

/// Lookups meet the newest entry of a key first. Each takes an optional `accept(value)` to choose among them.
/// A removed value is destroyed only once the table is whole again, so its destructor may use the table.
template <class Key, class Value, class Keys = IdentityKeys<Key>>
class CHashTable {
public:
    using Probe = typename Keys::Probe;

    struct Item {
        Key key;
        Value value;
    };

    struct AcceptAny {
        bool operator()(const Value&) const { return true; }
    };

    /// Yields a copy of each item, so the body of a range-for may remove any entry, the present one included. An entry
    /// inserted meanwhile may or may not be met. The table does not shrink while a walk lives.
    class Walk {
    public:
        explicit Walk(const CHashTable& table) : table_(table) {
            ++table_.walks_;
            ++*this;
        }
        Walk(const Walk&) = delete;
        ~Walk() { --table_.walks_; }

        Item operator*() const { return *table_.At(number_).item; }
        Walk& operator++() {
            do {
                ++number_;
            } while (*this != nullptr && !table_.At(number_).item);
            return *this;
        }
        bool operator==(std::nullptr_t) const { return number_ > table_.entries_.size(); }

    private:
        const CHashTable& table_;
        uint32_t number_ = 0;
    };

    CHashTable() = default;
    explicit CHashTable(Keys keys) : keys_(std::move(keys)) {}
    CHashTable(const CHashTable&) = delete;
    CHashTable& operator=(const CHashTable&) = delete;
    ~CHashTable() { RemoveEntries(); }

    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    uint32_t nGetBucketCount() const { return gstHashTableSizes[sizeIndex_]; }
    /// The hashing and comparing rules. Change them only while the table is empty.
    Keys& keys() { return keys_; }

    Walk begin() const { return Walk(*this); }
    std::nullptr_t end() const { return nullptr; }

    /// Does not look whether the key is there already. False, with the table unchanged, when memory runs out.
    bool bInsert(Key key, Value value) {
        const uint32_t hash = keys_.nHash(key);
        if (freeHead_ == kNone && !bGrow()) return false;
        const uint32_t number = freeHead_;
        Entry& entry = At(number);
        entry.item.emplace(Item{std::move(key), std::move(value)});
        entry.hash = hash;
        freeHead_ = std::exchange(entry.next, std::exchange(BucketOf(hash), number));
        ++count_;
        return true;
    }

    /// The number of the key's entry, or 0. Numbers start at 1 and hold until an entry is removed.
    template <class Accept = AcceptAny>
    uint32_t nFindEntry(const Probe& key, Accept accept = {}) const {
        if (empty()) return kNone;
        const uint32_t hash = keys_.nHash(key);
        for (uint32_t number = buckets_[hash % buckets_.size()]; number != kNone; number = At(number).next) {
            const Entry& entry = At(number);
            if (entry.hash == hash && !keys_.bKeysDiffer(entry.item->key, key) && accept(entry.item->value)) {
                return number;
            }
        }
        return kNone;
    }

    /// The value in its place, or null. The address holds until the table is changed.
    template <class Accept = AcceptAny>
    const Value* pFindValueSlot(const Probe& key, Accept accept = {}) const {
        const uint32_t number = nFindEntry(key, accept);
        return number == kNone ? nullptr : &At(number).item->value;
    }
    template <class Accept = AcceptAny>
    Value* pFindValueSlot(const Probe& key, Accept accept = {}) {
        return const_cast<Value*>(std::as_const(*this).pFindValueSlot(key, accept));
    }

    bool bFind(const Probe& key, Value* value = nullptr) const {
        const Value* slot = pFindValueSlot(key);
        if (slot && value) *value = *slot;
        return slot != nullptr;
    }

    /// Takes the key's entry out of the table and hands it over.
    template <class Accept = AcceptAny>
    std::optional<Item> Take(const Probe& key, Accept accept = {}) {
        const uint32_t number = nFindEntry(key, accept);
        if (number == kNone) return std::nullopt;
        Item item = Unlink(number);
        // A table that cannot shrink still holds every entry but this one.
        bShrink();
        return item;
    }

    /// False when there is no such entry.
    template <class Accept = AcceptAny>
    bool bRemove(const Probe& key, Accept accept = {}) {
        return Take(key, accept).has_value();
    }

    /// Removes every entry for which `matches(key, value)` holds, and answers how many.
    template <class Matches>
    size_t nRemoveIf(Matches matches) {
        size_t removed = 0;
        const Walk keepsNumbers(*this);
        for (uint32_t number = 1; number <= entries_.size(); ++number) {
            const std::optional<Item>& item = At(number).item;
            if (!item || !matches(item->key, item->value)) continue;
            Unlink(number);
            ++removed;
        }
        return removed;
    }

    /// Removes every entry and goes back to the smallest size that has room for `expected`. An empty table is left as
    /// it is.
    void Clear(size_t expected = 0) {
        if (empty()) return;
        RemoveEntries();
        size_t index = 0;
        while (index + 1 < gstHashTableSizes.size() && expected > nCapacityOf(index)) ++index;
        if (empty() && walks_ == 0 && index != sizeIndex_) bResize(index);
    }

    /// These two are false when `number` is not an entry in use.
    bool bSetValueAt(uint32_t number, Value value) {
        if (!bIsInUse(number)) return false;
        std::swap(At(number).item->value, value);
        return true;
    }
    /// The entry does not move, so the new key must hash as the old one did.
    bool bSetKeyAt(uint32_t number, Key key) {
        if (!bIsInUse(number)) return false;
        std::swap(At(number).item->key, key);
        return true;
    }

private:
    static constexpr uint32_t kNone = 0;

    struct Entry {
        std::optional<Item> item;
        uint32_t hash = 0;
        uint32_t next = kNone;  ///< In the bucket's chain, or in the free list.
    };

    static uint32_t nCapacityOf(size_t sizeIndex) { return gstHashTableSizes[sizeIndex] / 2; }

    Entry& At(uint32_t number) { return entries_[number - 1]; }
    const Entry& At(uint32_t number) const { return entries_[number - 1]; }
    uint32_t& BucketOf(uint32_t hash) { return buckets_[hash % buckets_.size()]; }
    bool bIsInUse(uint32_t number) const { return number != kNone && number <= entries_.size() && At(number).item; }

    Item Unlink(uint32_t number) {
        Entry& entry = At(number);
        uint32_t* link = &BucketOf(entry.hash);
        while (*link != number) link = &At(*link).next;
        *link = std::exchange(entry.next, std::exchange(freeHead_, number));
        --count_;
        Item item = std::move(*entry.item);
        entry.item.reset();
        return item;
    }

    void RemoveEntries() {
        nRemoveIf([](const Key&, const Value&) { return true; });
    }

    bool bGrow() {
        const size_t index = entries_.empty() ? 0 : sizeIndex_ + 1;
        return index < gstHashTableSizes.size() && bResize(index);
    }

    // Waiting until the smaller table would be half empty keeps growing and shrinking from alternating.
    /// False when the smaller table cannot be had; the entries then stay as they were.
    bool bShrink() {
        if (walks_ != 0 || sizeIndex_ == 0 || count_ >= nCapacityOf(sizeIndex_ - 1) / 2) return true;
        size_t index = sizeIndex_ - 1;
        while (index > 0 && count_ < nCapacityOf(index - 1)) --index;
        return bResize(index);
    }

    bool bResize(size_t sizeIndex) {
        std::vector<Entry> entries;
        std::vector<uint32_t> buckets;
        try {
            entries.resize(nCapacityOf(sizeIndex));
            buckets.resize(gstHashTableSizes[sizeIndex], kNone);
        } catch (const std::bad_alloc&) {
            return false;
        }
        entries_.swap(entries);
        buckets_.swap(buckets);
        sizeIndex_ = sizeIndex;
        Rehash(entries, buckets);
        freeHead_ = kNone;
        for (auto number = static_cast<uint32_t>(entries_.size()); number != kNone; --number) {
            if (!At(number).item) At(number).next = std::exchange(freeHead_, number);
        }
        return true;
    }

    // An entry keeps its number where the new array has it, and takes the lowest free one otherwise. Each chain is
    // moved from its oldest entry on, so that the newest of a key stays in front.
    void Rehash(std::vector<Entry>& oldEntries, const std::vector<uint32_t>& oldBuckets) {
        uint32_t lowestFree = 1;
        for (uint32_t newest : oldBuckets) {
            uint32_t oldest = kNone;
            while (newest != kNone) oldest = std::exchange(newest, std::exchange(oldEntries[newest - 1].next, oldest));
            for (uint32_t from = oldest; from != kNone; from = oldEntries[from - 1].next) {
                uint32_t to = from;
                if (from > entries_.size()) {
                    while (oldEntries[lowestFree - 1].item) ++lowestFree;
                    to = lowestFree++;
                }
                Entry& entry = At(to) = std::move(oldEntries[from - 1]);
                entry.next = std::exchange(BucketOf(entry.hash), to);
            }
        }
    }

    [[no_unique_address]] Keys keys_;
    std::vector<Entry> entries_;  ///< Empty until the first insertion.
    std::vector<uint32_t> buckets_;
    size_t sizeIndex_ = 0;
    uint32_t freeHead_ = kNone;
    uint32_t count_ = 0;
    mutable uint32_t walks_ = 0;
};

}  // namespace korvan
