/*
 * Ranks and edits (key, row) entries that are kept in order: one index asks a tree, the other
 * binary-searches a vector. The vector's searches, and its insertions at the place found, need
 * sorted entries, so rows that LoadIndexRow appended must first go through FinishBuild.
 */
#include "datamodel/indexes/local_index.h"

#include <algorithm>

namespace korvan {

uint32_t CKeyTreeIndex::nCountUpTo(const IndexKey& prefix, bool including) const {
    IndexKey key = prefix;
    // With 4-byte keys, the prefix 41 42 becomes 41 42 FF FF or 41 42 00 00, the last or first key
    // that starts with it.
    key.resize(keySize_, including ? '\xFF' : '\0');
    return tree_.Locate(key.data(), including ? CKeyTree::kLastRow : CKeyTree::kFirstRow).rank;
}

void CValueListIndex::FinishBuild() { std::ranges::sort(entries_); }

bool CValueListIndex::bAddIndexRow(const IndexKey& key, uint32_t row) {
    const IndexPlace place = bFindIndexValue(key, row);
    if (!place.found) entries_.emplace(entries_.begin() + place.rank, key, row);
    return !place.found;
}

bool CValueListIndex::bRemoveIndexRow(const IndexKey& key, uint32_t row) {
    const IndexPlace place = bFindIndexValue(key, row);
    if (place.found) entries_.erase(entries_.begin() + place.rank);
    return place.found;
}

IndexPlace CValueListIndex::bFindIndexValue(const IndexKey& key, uint32_t row) const {
    const Entry entry(key, row);
    const auto place = std::ranges::lower_bound(entries_, entry);
    return {static_cast<uint32_t>(place - entries_.begin()), place != entries_.end() && *place == entry};
}

uint32_t CValueListIndex::nCountUpTo(const IndexKey& prefix, bool including) const {
    const auto end = std::ranges::partition_point(entries_, [&](const Entry& entry) {
        // Compares the leading bytes only, so `order` is 0 for the keys that start with the
        // prefix.
        const int order = entry.first.compare(0, prefix.size(), prefix);
        return order < 0 || (order == 0 && including);
    });
    return static_cast<uint32_t>(end - entries_.begin());
}

}  // namespace korvan
