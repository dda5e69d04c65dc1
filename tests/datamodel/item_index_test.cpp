/*
 * Checks that an index over the column "K" orders cached rows by value, finds searched values and
 * follows later writes. Index builds a layout, appends a row for each value to cache_ and then
 * builds index_ over them, so row numbers follow the order of the values given. Move, Order and
 * Search all go through bMove and share the index's current position, so each call changes where a
 * relative move would start.
 */
#include "datamodel/indexes/item_index.h"

#include "datamodel/layout_fixture.h"
#include "datamodel/records/record_cache.h"
#include "datamodel/tables/item_value.h"

namespace korvan {
namespace {

using Rows = std::vector<int32_t>;

class ItemIndexTest : public LayoutTest {
protected:
    /// One row for each value of the column "K".
    void Index(Column column, const std::vector<CTypedValue>& values) {
        Build({std::move(column)});
        cache_ = MakeRef<CRecordCache>(/*caching=*/true);
        for (const CTypedValue& value : values) {
            Set(u"K", value);
            Append();
        }
        IndexOnK();
    }

    int32_t Append() { return cache_->nAppend(&layout_->currentRecord(), &error_); }

    void IndexOnK() {
        index_ = MakeRef<CItemIndex>(*cache_, Item(u"K"));
        // A fatal assertion leaves only this helper, so the calling test goes on after a failed
        // build.
        ASSERT_TRUE(index_->bBuild(&error_));
    }

    int32_t Move(ReadDirection direction, int64_t count = 1, const CItemValue& search = {}) {
        // The row comes back through the reference, and kNoRecord means that the move found no
        // row.
        int32_t row = 0;
        EXPECT_TRUE(index_->bMove(direction, count, search, row, &error_));
        return row;
    }

    Rows Order() {
        Rows rows;
        for (int32_t row = Move(ReadDirection::First); row != kNoRecord; row = Move(ReadDirection::Next)) {
            rows.push_back(row);
        }
        return rows;
    }

    /// Where a search from the first and one from the last land.
    Rows Search(const CTypedValue& value, bool exact) {
        CItemValue search;
        search.Set(Item(u"K").column(), value, exact);
        return {Move(ReadDirection::First, 1, search), Move(ReadDirection::Last, 1, search)};
    }

    Ref<CRecordCache> cache_;
    Ref<CItemIndex> index_;
};

TEST_F(ItemIndexTest, OrdersEveryTypeByValueWithNullFirst) {
    // From the largest down.
    const std::pair<Column, std::vector<CTypedValue>> cases[] = {
        {{u"K", IT_INT4}, {256, 0, -1}},
        {{u"K", IT_UINT1}, {255, 1, 0}},
        {{u"K", IT_REAL8}, {1e9, 0.5, -2.5}},
        {{u"K", IT_CURRENCY}, {u"10", u"9.99", u"-20"}},
        {{u"K", IT_NUMERIC, 6, 2}, {u"10", u"9.99", u"-20"}},
        {{u"K", IT_TEXT, 3}, {u"été", u"a", u""}},
        {{u"K", IT_WTEXT, 3}, {u"Ā", u"z", u""}},
        {{u"K", IT_WTEXT_MEMO}, {u"Ā", u"ab", u"a"}},
        {{u"K", IT_VARBINARY, 3}, {BufferOf("b"), BufferOf("ab"), BufferOf("a")}},
        {{u"K", IT_DATE}, {u"20240101", u"20231231", u"09990101"}},
        {{u"K", IT_TIME}, {u"130000", u"010001", u"000000"}},
        {{u"K", IT_DATETIME}, {u"20240101000000", u"20231231235959", u"20231231000000"}},
    };
    // The pair is copied because a default value, the null, is added as row 3. With values listed
    // from the largest down, the expected order is simply the rows reversed.
    for (auto [column, values] : cases) {
        SCOPED_TRACE(column.type);
        values.emplace_back();
        Index(column, values);
        EXPECT_EQ(Order(), (Rows{3, 2, 1, 0}));
        for (int32_t row = 0; row < 4; ++row) EXPECT_EQ(Search(values[row], /*exact=*/true), (Rows{row, row}));
    }
}

TEST_F(ItemIndexTest, ASearchLandsOnTheEndsOfItsMatchesOrBesideItsPlace) {
    for (const Column& column : {Column(u"K", IT_TEXT, 3), Column(u"K", IT_WTEXT, 3), Column(u"K", IT_TEXT_MEMO)}) {
        // A search from the first lands on the first row not below the value, one from the last on
        // the last row not above it. Inexact text also matches by prefix, so "ab" reaches row 3,
        // "abz". For "abzzz" there is no match, and the two searches land on its neighbours, 4 and
        // 3.
        Index(column, {u"a", u"ab", u"ab", u"abz", u"b"});
        EXPECT_EQ(Search(u"ab", /*exact=*/true), (Rows{1, 2}));
        EXPECT_EQ(Search(u"ab", /*exact=*/false), (Rows{1, 3}));
        EXPECT_EQ(Search(u"abzzz", /*exact=*/false), (Rows{4, 3}));
        EXPECT_EQ(Search(u"c", /*exact=*/true), (Rows{kNoRecord, 4}));
    }

    Index({u"K", IT_INT2}, {-2, -1, 1, 2});
    EXPECT_EQ(Search(u"1", /*exact=*/false), (Rows{2, 2}));
    // The fraction must survive the search: cut to 1, the value would match row 2 from both ends
    // instead of falling between 1 and 2.
    EXPECT_EQ(Search(1.5, /*exact=*/true), (Rows{3, 2}));
    EXPECT_EQ(Search(-1.5, /*exact=*/true), (Rows{1, 0}));
    CItemValue tooLarge;
    // 70000 exceeds the 32767 an INT2 can hold, and the failure shows up in bMove. Move expects
    // success, so the index is called directly.
    tooLarge.Set(Item(u"K").column(), 70000, /*exact=*/true);
    int32_t row = 0;
    EXPECT_FALSE(index_->bMove(ReadDirection::First, 1, tooLarge, row, &error_));
    EXPECT_EQ(TakeError(), ErrorId::TypeConversion);

    Index({u"K", IT_DATETIME}, {u"20230131", u"20230201", u"20230228235959", u"20230301"});
    // An incomplete date covers its whole period, here from the first to the last second of
    // February.
    EXPECT_EQ(Search(u"202302", /*exact=*/false), (Rows{1, 2}));
}

TEST_F(ItemIndexTest, ACompositeKeyFollowsTheDirectionOfEachComponent) {
    Build({Column(u"A", IT_TEXT, 1), Column(u"B", IT_TEXT, 2), CompositeKey(u"K", {u"A", runtime::Descending(u"B")})});
    cache_ = MakeRef<CRecordCache>(/*caching=*/true);
    for (const std::u16string_view row : {u"ax", u"axz", u"ay", u"bx"}) {
        Set(u"A", row.substr(0, 1));
        Set(u"B", row.substr(1));
        Append();
    }
    IndexOnK();
    // A ascends and B descends, so within "a" the order is y, xz, x, and "b" comes last. The
    // prefix "ax" therefore starts at row 1, "axz", and ends at row 0.
    EXPECT_EQ(Order(), (Rows{2, 1, 0, 3}));
    EXPECT_EQ(Search(BufferOf("ax"), /*exact=*/false), (Rows{1, 0}));
    EXPECT_EQ(Search(BufferOf("ax"), /*exact=*/true), (Rows{0, 0}));
}

TEST_F(ItemIndexTest, FollowsWritesAndFindsThePlaceOfARowThatLeft) {
    for (const Column& column : {Column(u"K", IT_TEXT, 3), Column(u"K", IT_TEXT_MEMO)}) {
        Index(column, {u"b", u"d", u"f"});
        Set(u"K", u"c");
        ASSERT_TRUE(index_->UpdateAfterWrite(SK_INSERT, Append(), &error_));

        // The saved record keeps the old key "c" while the current one takes the new key "a".
        layout_->bSaveCurrentRecord(&error_);
        Set(u"K", u"a");
        cache_->bReplaceAt(3, &layout_->currentRecord(), &error_);
        ASSERT_TRUE(index_->UpdateAfterWrite(SK_UPDATE, 3, &error_));

        // The deleted row's key goes into the saved record, which the lookup below uses to find
        // the place it left.
        Set(u"K", u"d");
        layout_->bSaveCurrentRecord(&error_);
        cache_->SetState(1, RecordState::Deleted);
        ASSERT_TRUE(index_->UpdateAfterWrite(SK_DELETE, 1, &error_));
        EXPECT_EQ(Order(), (Rows{3, 0, 2}));

        bool found = true;
        ASSERT_TRUE(index_->bFindValue(layout_->savedRecord(), 1, found, &error_));
        EXPECT_FALSE(found);
        // The index now holds a, b, f, so the missing "d" leaves the position on "f", the row that
        // follows its place.
        EXPECT_EQ(index_->nGetCurrentRow(), 2);
        EXPECT_EQ(Move(ReadDirection::Previous, 3), kNoRecord);
        // Only two rows precede "f". Moving back three finds none and must leave the position
        // alone, so that moving back two still reaches "a".
        EXPECT_EQ(index_->nGetPosition(), 2u);
        EXPECT_EQ(Move(ReadDirection::Previous, 2), 3);
    }
}

}  // namespace
}  // namespace korvan
