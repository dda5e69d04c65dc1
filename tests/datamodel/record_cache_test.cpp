/*
 * Checks a record cache and a record pool with rows of a small two-column layout. A row is made by
 * writing values into the layout's current record and cloning it; loading goes through the saved
 * record back into the current one, where the values are read. Both directions share that current
 * record, so making a row overwrites what was loaded before. The results are compared with a plain
 * list model or with worked tables of indexes.
 */
#include "datamodel/records/record_cache.h"

#include <algorithm>
#include <random>

#include "layout_fixture.h"

namespace korvan {
namespace {

class RecordCache : public LayoutTest {
protected:
    void SetUp() override { Build({{u"N", IT_INT4}, {u"Memo", IT_WTEXT_MEMO}}); }

    // The clone is what lets several rows exist at once, since the next call writes over the same
    // current record. Without a memo argument the Memo column becomes null.
    Ref<CRecord> Row(int32_t number, const CTypedValue& memo = CTypedValue()) {
        EXPECT_TRUE(Item(u"N").bSetValue(number, 0, &error_) && Item(u"Memo").bSetValue(memo, 0, &error_));
        return pCloneRecord(layout_->currentRecord(), kAllRecordParts, &error_);
    }
    int32_t nFind(CRecordCache& cache, int32_t number) { return cache.nFindRecord(*Row(number)->pGetIdentity()); }
    int32_t nDelete(const Ref<CRecord>& row) {
        return cache_.nUpdateAfterWrite(CacheUpdate::Delete, nullptr, row.get(), false, &error_);
    }
    // A failed load skips the restore, and the returned number is then whatever the current record
    // held before.
    int64_t nLoad(int32_t index) {
        EXPECT_TRUE(cache_.bLoadRecord(layout_->savedRecord(), index, &error_) &&
                    layout_->bRestoreCurrentRecord(&error_));
        return runtime::IntegerOf(Get(u"N"));
    }

    CRecordCache cache_{/*caching=*/true};
    CTableRecordCache pool_;
};

TEST_F(RecordCache, AgreesWithAListUnderRandomChanges) {
    // Lies outside the 0 to 149 that rows are numbered with, so an emptied row cannot match a
    // sought number.
    constexpr int32_t kEmpty = -1;
    struct ModelRow {
        int32_t number;
        bool deleted;
    };
    std::vector<ModelRow> model;
    std::mt19937 random(7);
    const auto below = [&](size_t limit) { return static_cast<int32_t>(random() % limit); };
    cache_.SetAllocationSteps(3, 0);

    for (int step = 0; step < 3000; ++step) {
        const int32_t number = below(150);
        // May equal the size, one past the last row, to try an index that does not exist. The
        // added 1 also keeps the modulo away from zero while the model is empty.
        const int32_t index = below(model.size() + 1);
        const bool exists = index < std::ssize(model);
        // Values 5 to 7 all append, so rows are added about four times as often as removed. With
        // just 150 numbers, duplicates soon become common.
        switch (below(8)) {
            case 0:
                ASSERT_TRUE(cache_.InsertAt(Row(number).get(), index, &error_));
                model.insert(model.begin() + index, {number, false});
                break;
            case 1:
                cache_.RemoveAt(index);
                if (exists) model.erase(model.begin() + index);
                break;
            case 2:
                ASSERT_EQ(cache_.bReplaceAt(index, Row(number).get(), &error_), exists);
                if (exists) model[index] = {number, false};
                break;
            case 3:
                // A null record empties the entry but keeps its place: it counts as deleted and
                // its former number is no longer found.
                ASSERT_EQ(cache_.bReplaceAt(index, nullptr, &error_), exists);
                if (exists) model[index] = {kEmpty, true};
                break;
            case 4:
                // With duplicates the cache chooses which entry to mark, so the model follows the
                // returned index instead of predicting it.
                if (const int32_t marked = nDelete(Row(number)); marked != kNoRecord) model[marked].deleted = true;
                break;
            default:
                ASSERT_EQ(cache_.nAppend(Row(number).get(), &error_), std::ssize(model));
                model.push_back({number, false});
        }

        const int32_t sought = below(150);
        const int32_t found = nFind(cache_, sought);
        // A row marked as deleted keeps its number and can still be found, hence the count ignores
        // the mark.
        ASSERT_EQ(found != kNoRecord, std::ranges::count(model, sought, &ModelRow::number) != 0);
        ASSERT_EQ(cache_.nGetDeletedCount(), std::ranges::count(model, true, &ModelRow::deleted));
        if (found == kNoRecord) continue;
        ASSERT_EQ(nLoad(found), sought);
        // A live row wins over a deleted one with the same number: with 5 deleted at index 0 and 5
        // live at index 3, the lookup has to return 3.
        ASSERT_EQ(cache_.bIsDeleted(found),
                  std::ranges::none_of(model, [&](ModelRow row) { return row.number == sought && !row.deleted; }));
    }
}

TEST_F(RecordCache, StepsOverDeletedEntries) {
    for (int32_t number : {0, 1, 2, 3}) cache_.nAppend(Row(number).get(), &error_);
    EXPECT_EQ(cache_.nStep(0, ReadDirection::First, 2), 1);
    EXPECT_EQ(cache_.nStep(1, ReadDirection::Previous, 5), kNoRecord);
    nDelete(Row(1));
    nDelete(Row(3));

    // Rows 0 and 2 are live, 1 and 3 deleted. Indexes past the end count as existing rows: ten
    // steps forward from 0 visit 2 and then 4 to 12. Three steps back from 6 visit 5, 4 and, past
    // the deleted 3, row 2.
    const struct {
        int32_t from;
        ReadDirection direction;
        int64_t count, index;
    } cases[] = {
        {3, ReadDirection::First, 2, 2},    {0, ReadDirection::Last, 1, 2},     {2, ReadDirection::Next, 1, 4},
        {0, ReadDirection::Next, 10, 12},   {2, ReadDirection::Previous, 1, 0}, {2, ReadDirection::Previous, 2, -1},
        {2, ReadDirection::Previous, 0, 2}, {6, ReadDirection::Previous, 3, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(cache_.nStep(c.from, c.direction, c.count), c.index) << &c - cases;
}

TEST_F(RecordCache, SaysWhichRowsMustBeFetched) {
    // Inserting at 2 into an empty cache leaves 0 and 1 as gaps, which must be fetched just like
    // rows beyond the end.
    ASSERT_TRUE(cache_.InsertRecordAt(*Row(5), 2, &error_));
    EXPECT_TRUE(cache_.bMustFetch(1) && cache_.bMustFetch(3));
    EXPECT_FALSE(cache_.bMustFetch(2) || cache_.bMustFetch(-1));
    EXPECT_FALSE(cache_.bLoadRecord(layout_->savedRecord(), 1, &error_));
    // Once the cache is complete, nothing exists beyond its last row, so index 3 needs no fetch.
    cache_.SetComplete();
    EXPECT_FALSE(cache_.bMustFetch(3));
    cache_.SetCaching(false);
    EXPECT_TRUE(cache_.bMustFetch(2));
}

TEST_F(RecordCache, TellsIdenticalRowsApartByTheirMemos) {
    for (const char16_t* memo : {u"first", u"second"}) cache_.nAppend(Row(1, memo).get(), &error_);
    cache_.nAppend(Row(2).get(), &error_);
    nLoad(0);
    EXPECT_EQ(TextOf(Get(u"Memo")), u"first");
    nLoad(2);
    EXPECT_TRUE(Get(u"Memo").bIsNull());
    EXPECT_FALSE(cache_.bRecordEquals(1, *Row(1, u"first"), &error_));

    const Ref<CRecord> changed = Row(3, u"third");
    // The old row selects entry 0, and the changed row takes its place there.
    EXPECT_EQ(cache_.nUpdateAfterWrite(CacheUpdate::Modify, changed.get(), Row(1, u"first").get(), false, &error_), 0);
    EXPECT_TRUE(cache_.bRecordEquals(0, *changed, &error_));
    EXPECT_EQ(cache_.nUpdateAfterWrite(CacheUpdate::Modify, changed.get(), Row(9).get(), false, &error_), kNoRecord);
    EXPECT_EQ(cache_.nUpdateAfterWrite(CacheUpdate::Add, Row(4).get(), nullptr, true, &error_), 0);
    // The row added at index 0 has pushed number 2 from index 2 to 3.
    EXPECT_EQ(nFind(cache_, 2), 3);
}

TEST_F(RecordCache, ServesAnotherLayoutOnceCleared) {
    cache_.nAppend(Row(1).get(), &error_);
    nDelete(Row(1));
    cache_.Clear();
    EXPECT_EQ(cache_.nGetDeletedCount(), 0);

    // N grows from four to eight bytes, so the cleared cache now receives records of another
    // shape.
    Build({{u"N", IT_INT8}, {u"Memo", IT_WTEXT_MEMO}});
    cache_.nAppend(Row(2).get(), &error_);
    CRecord loaded;
    ASSERT_TRUE(cache_.bLoadRecord(loaded, 0, &error_));
    EXPECT_TRUE(loaded.bSameValues(*Row(2), /*withMemoValues=*/true));
    EXPECT_EQ(cache_.nFindRecord(*loaded.pGetIdentity()), 0);
}

TEST_F(RecordCache, FindsRecordsByAKeyValue) {
    const auto keyed = [&](int32_t number, std::u16string_view key) {
        const Ref<CValueConverter> value = pCreateConverterFromValue(connection_.get(), nullptr, key, &error_);
        const Ref<CRecord> row = Row(number);
        // Replaces the identity of the row, so that lookups go by the key and not by the column
        // values.
        row->SetIdentity(MakeRef<CRecordKeyValue>(*value).get());
        return row;
    };
    for (const char16_t* key : {u"AB", u"ABC"}) cache_.nAppend(keyed(1, key).get(), &error_);
    ASSERT_TRUE(cache_.bReplaceAt(0, keyed(2, u"much longer").get(), &error_));
    EXPECT_EQ(cache_.nFindRecord(*keyed(0, u"ABC")->pGetIdentity()), 1);
    EXPECT_EQ(cache_.nFindRecord(*keyed(0, u"AB")->pGetIdentity()), kNoRecord);
    // The row at index 0 does hold number 2, but it is stored under its key, which an ordinary
    // row's identity does not match.
    EXPECT_EQ(nFind(cache_, 2), kNoRecord);

    CRecord loaded;
    ASSERT_TRUE(cache_.bLoadRecord(loaded, 0, &error_));
    EXPECT_TRUE(loaded.pGetIdentity()->bEquals(*keyed(0, u"much longer")->pGetIdentity()));
}

TEST_F(RecordCache, PoolReusesOnlyWhatNobodyHolds) {
    const auto keep = [&](const Ref<CRecord>& row) {
        const int32_t index = pool_.nStoreRecord(*row, &error_);
        pool_.PinRecord(index);
        return index;
    };
    for (int32_t number : {0, 1, 2, 3}) EXPECT_EQ(keep(Row(number)), number);
    EXPECT_EQ(keep(Row(2)), 2);
    // Entry 2 was pinned twice and keeps one pin. The second release of 1 must not offer that
    // entry twice: the next two new rows get 1 and 3.
    for (int32_t index : {3, 2, 1, 1}) pool_.nReleaseRecord(index);
    EXPECT_EQ(nFind(pool_, 1), kNoRecord);
    EXPECT_EQ(keep(Row(10, u"a")), 1);
    EXPECT_EQ(keep(Row(10, u"b")), 3);

    pool_.nMarkDeleted(*Row(0)->pGetIdentity());
    // Entry 0 is still pinned but marked as deleted, so an equal row gets a new entry instead of
    // sharing it.
    EXPECT_EQ(keep(Row(0)), 4);
    EXPECT_TRUE(pool_.bIsDeleted(0));
}

}  // namespace
}  // namespace korvan
