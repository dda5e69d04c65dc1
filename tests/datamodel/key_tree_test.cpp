/*
 * Runs the same random insertions and removals on a CKeyTree and on a std::set, and requires both
 * to agree. Each single operation must return the same result, and at intervals the complete order
 * is compared: every entry's rank, the row at that rank, and the rank of a gap right after it. The
 * set can serve as model because an Entry compares byte by byte in the order the tree uses, key
 * first and then row.
 */
#include "datamodel/indexes/key_tree.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <set>

namespace korvan {
namespace {

constexpr size_t kKeySize = 3;

/// The bytes of a key, then those of a row number.
using Entry = std::array<uint8_t, kKeySize + sizeof(uint32_t)>;

// The key is written with its highest byte first, so that comparing bytes orders keys by number.
// The row keeps its memory order.
Entry EntryOf(uint32_t key, uint32_t row) {
    Entry entry{uint8_t(key >> 16), uint8_t(key >> 8), uint8_t(key)};
    std::memcpy(&entry[kKeySize], &row, sizeof row);
    return entry;
}

uint32_t RowOf(const Entry& entry) {
    // Copied out because the row starts at offset 3, which is not aligned for a uint32_t.
    uint32_t row;
    std::memcpy(&row, &entry[kKeySize], sizeof row);
    return row;
}

void ExpectSameEntries(const CKeyTree& tree, const std::set<Entry>& model) {
    ASSERT_EQ(tree.nGetRowCount(), model.size());
    uint32_t rank = 0;
    for (const Entry& entry : model) {
        const IndexPlace place = tree.Locate(entry.data(), RowOf(entry));
        ASSERT_TRUE(place.found && place.rank == rank && tree.nRowAt(rank) == RowOf(entry)) << "at " << rank;
        ++rank;
        // Rows stay below 1 << 24, so their top byte is 0 and the sum is a row that is never in
        // the tree. On a little-endian machine only the entry's last byte changes, from 0 to 1,
        // which puts it directly behind entry.
        const Entry next = EntryOf(entry[0] << 16 | entry[1] << 8 | entry[2], RowOf(entry) + (1 << 24));
        ASSERT_EQ(tree.Locate(next.data(), RowOf(next)).rank, rank);
    }
}

TEST(KeyTree, AgreesWithASetWhileItGrowsAndEmpties) {
    // Three levels of nodes; sets of every class; sets that come and go as trees; large nested trees.
    const struct {
        uint32_t keys, rows;
        size_t peak;
    } shapes[] = {{1 << 24, 1000, 6000}, {300, 600, 5000}, {20, 600, 1400}, {2, 100000, 4000}};
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(7);
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.keys);
        CKeyTree tree(kKeySize);
        std::set<Entry> model;
        size_t steps = 0;
        for (const size_t goal : {shape.peak, shape.peak / 8, shape.peak, size_t{0}}) {
            const bool growing = goal > model.size();
            while (model.size() != goal) {
                Entry entry = EntryOf(random() % shape.keys, random() % shape.rows);
                // While growing, about three steps in four insert; while shrinking, about one in
                // four does. The size thus drifts to its goal with both operations mixed, and
                // since it moves by one at most, it cannot jump over it.
                if ((random() % 4 != 0) == growing) {
                    ASSERT_EQ(tree.bInsert(entry.data(), RowOf(entry)), model.insert(entry).second);
                } else {
                    // A random entry is rarely present, so seven removals in eight take the next
                    // existing one, wrapping round to the first. The rest try the random entry
                    // itself, which covers removing what is not there.
                    if (!model.empty() && random() % 8 != 0) {
                        const auto next = model.lower_bound(entry);
                        entry = next == model.end() ? *model.begin() : *next;
                    }
                    ASSERT_EQ(tree.bRemove(entry.data(), RowOf(entry)), model.erase(entry) == 1);
                }
                if (++steps % 2500 == 0 || model.size() == goal) {
                    // An ASSERT inside the helper only leaves the helper, so its failure has to be
                    // passed on to stop the test.
                    ASSERT_NO_FATAL_FAILURE(ExpectSameEntries(tree, model));
                }
            }
        }
    }
}

}  // namespace
}  // namespace korvan
