/*
 * Checks the shared object array, the hash, object and name tables, and the string list. CTracked
 * reports the moment an object dies, which lets tests watch releases and change a table in the
 * middle of one. The hash table is also compared with a std::map model over a long pseudo-random
 * run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "foundation/containers/object_table.h"
#include "foundation/containers/string_list.h"
#include "foundation/failing_heap.h"

namespace korvan {
namespace {

struct CTracked : CRefCounted {
    explicit CTracked(std::function<void()> onDestroy = [] {}) : onDestroy(std::move(onDestroy)) {}
    ~CTracked() override { onDestroy(); }

    std::function<void()> onDestroy;
};

TEST(ObjectArray, ReleasesFromTheLastAndIsWholeMeanwhile) {
    std::vector<size_t> sizes;
    auto array = MakeRef<CSharedObjectArray<CTracked>>();
    for (size_t i = 0; i < 3; ++i) {
        // owner is a plain pointer because a counted reference held by an element would keep the
        // array alive. Element 2 must find a size of 2, so an element leaves the count before it
        // is released.
        array->nAdd(MakeRef<CTracked>([&sizes, i, owner = static_cast<CObjectArray<CTracked>*>(array.get())] {
            EXPECT_EQ(owner->size(), i);
            sizes.push_back(i);
        }));
    }
    array = nullptr;
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 1, 0}));
}

TEST(HashTable, FindsTheNewestOfAKeyThroughGrowthAndShrinking) {
    CHashTable<uint64_t, int> table;
    std::map<uint64_t, std::vector<int>> model;
    std::mt19937 random(1);
    for (int step = 0; step < 20'000; ++step) {
        // Keys that differ in their upper half alone share a hash.
        const uint64_t key = random() % 40 + (uint64_t{random() % 2} << 32);
        std::vector<int>& values = model[key];
        // Eight phases of 2,500 steps alternate between 70% and 10% insertions. The last one
        // drains, so the final bucket count is low only if the table shrinks again.
        const bool isFilling = step / 2500 % 2 == 0;
        if (random() % 10 < (isFilling ? 7u : 1u)) {
            ASSERT_TRUE(table.bInsert(key, step));
            values.push_back(step);
            continue;
        }
        const auto taken = table.Take(key);
        ASSERT_EQ(taken.has_value(), !values.empty());
        if (!taken) continue;
        ASSERT_EQ(taken->value, values.back());
        values.pop_back();
    }
    size_t expected = 0;
    for (const auto& [key, values] : model) expected += values.size();
    EXPECT_EQ(table.size(), expected);
    EXPECT_LT(table.nGetBucketCount(), 200u);
}

TEST(HashTable, RefusesAnEntryThatItHasNoRoomForAndKeepsTheOthers) {
    CHashTable<uint64_t, int> table;
    // The smallest table has room for eight entries.
    for (int key = 1; key <= 8; ++key) ASSERT_TRUE(table.bInsert(key, key * 10));
    const uint32_t buckets = table.nGetBucketCount();
    {
        // The limit ends with this block, so the second attempt below has memory again and must
        // succeed.
        const CFailingHeap heap(0);
        EXPECT_FALSE(table.bInsert(9, 90));
        EXPECT_TRUE(heap.bHasRefused());
    }
    EXPECT_EQ(table.size(), 8u);
    EXPECT_EQ(table.nGetBucketCount(), buckets);
    EXPECT_FALSE(table.bFind(9));
    for (int key = 1; key <= 8; ++key) {
        int value = 0;
        EXPECT_TRUE(table.bFind(key, &value));
        EXPECT_EQ(value, key * 10);
    }
    EXPECT_TRUE(table.bInsert(9, 90));
    EXPECT_EQ(table.size(), 9u);
}

TEST(HashTable, MayBeChangedWhileItIsWalked) {
    CObjectTable<int, CTracked> table;
    int alive = 100;
    for (int key = 0; key < alive; ++key) table.bInsert(key, MakeRef<CTracked>([&] { --alive; }));
    const uint32_t buckets = table.nGetBucketCount();

    int met = 0;
    for (const auto& [key, object] : table) {
        ++met;
        // Flipping the lowest bit pairs 0 with 1 and 2 with 3, so a visit removes the visited
        // entry and its partner. After 49 visits 98 of the 100 are gone and the walk stops.
        EXPECT_TRUE(table.bRemove(key ^ 1));
        EXPECT_TRUE(table.bRemoveObject(key, object.get()));
        // The object is still usable after its removal, because the walk keeps the entry until it
        // moves on.
        EXPECT_EQ(object->nGetRefCount(), 1u);
        if (table.size() == 2) break;
    }
    EXPECT_EQ(met, 49);
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(table.nGetBucketCount(), buckets);

    table.bRemove(99);
    EXPECT_EQ(table.nGetBucketCount(), 17u) << "the abandoned walk still holds the table";
    EXPECT_NE(table.pFind(98), nullptr);
}

TEST(HashTable, LetsADyingObjectRemoveOthers) {
    CObjectTable<int, CTracked> table;
    for (int key = 0; key < 50; ++key) table.bInsert(key, MakeRef<CTracked>([&, key] { table.bRemove(49 - key); }));
    // Removing 3 kills its object, which removes 46, whose object asks for 3 again and must find
    // nothing. Two entries go and 48 stay.
    table.bRemove(3);
    EXPECT_EQ(table.size(), 48u);
    table.Clear();
    EXPECT_TRUE(table.empty());
}

TEST(NameTable, IgnoresCaseAndAccentsButCanBeNarrowed) {
    CNameTable<CTracked> table;
    const auto older = MakeRef<CTracked>(), newer = MakeRef<CTracked>();
    table.bInsert(u"Soci\u00E9t\u00E9", older);
    table.bInsert(u"SOCIETE", newer);

    EXPECT_EQ(table.pFind(u"societe"), newer.get());
    EXPECT_EQ(table.pFind(u"societe", [&](CTracked& object) { return &object != newer.get(); }), older.get());
    EXPECT_EQ(table.pFind(u"societ"), nullptr);
    EXPECT_TRUE(table.bRemoveObject(u"societe", older.get()));
    EXPECT_FALSE(table.bRemoveObject(u"societe", older.get()));
    EXPECT_EQ(older->nGetRefCount(), 1u);
}

CWideString Joined(const CStringList& list) {
    // bJoin succeeds on an empty list without writing, which this start value makes visible.
    CWideString text = u"untouched";
    EXPECT_TRUE(list.bJoin(text, u"|"));
    return text;
}

TEST(StringList, SplitsKeepingEmptyTokens) {
    // The separator counts as a whole, so "a,b" stays one token, while ", a, , " gives an empty
    // token, "a" and two more empty ones. Empty text gives no token and drops what the list held
    // before.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"a, b", u"a|b"}, {u", a, , ", u"|a||"}, {u"a,b", u"a,b"}, {u"", u"untouched"}};
    CStringList list;
    for (const auto& [text, joined] : cases) {
        list.Split(text, u", ");
        EXPECT_EQ(Joined(list).view(), joined);
    }
}

TEST(StringList, SortsAndSearches) {
    CStringList list = {u"b", u"_", u"B", u"\u00E0", u"Z"};
    list.SortAscendingNoCase();
    // The underscore, 0x5F, lies below b, 0x62, but above B, 0x42, so its first place shows that
    // letters compare in lower case here. The descending sort goes by plain code units.
    EXPECT_EQ(Joined(list), u"_|b|B|Z|\u00E0");
    list.SortDescending();
    EXPECT_EQ(Joined(list), u"\u00E0|b|_|Z|B");
    EXPECT_EQ(list.nFind(u"B", true), 4);
    EXPECT_EQ(list.nFind(u"A", false), 0);
    EXPECT_EQ(list.nFind(u"B", false, 5), kNotFound);

    CWideString lines = u"b\r\nC\r\nA";
    EXPECT_TRUE(bSortLines(lines, lines));
    EXPECT_EQ(lines, u"A\r\nb\r\nC");
}

}  // namespace
}  // namespace korvan
