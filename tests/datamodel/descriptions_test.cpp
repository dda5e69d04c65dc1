/*
 * Checks table descriptions built at run time against tables declared in code: naming, numbering,
 * layout, lookup, cloning and type mapping. Most tests fill description_ through Add, which the
 * fixture creates without a source table, and then read back names, key order or sizes. Where a
 * declared column is needed, Declared builds a table with that one column and keeps it in
 * declared_. The type mapping and SQL name tests at the end leave description_ alone.
 */
#include "datamodel/descriptions/sql_type_names.h"
#include "datamodel/descriptions/table_desc.h"
#include "layout_fixture.h"

namespace korvan {
namespace {

class Descriptions : public LayoutTest {
protected:
    // The local Ref ends with the call, so the returned reference relies on description_ holding
    // the column. Replacing description_ can leave it dangling.
    CColumnDesc& Add(ColumnDefinition definition) {
        const Ref<CColumnDesc> column = MakeRef<CColumnDesc>();
        column->bInit(definition);
        description_->bAddColumn(*column);
        return *column;
    }

    static std::u16string Names(const CColumnPtrArray& columns) {
        std::u16string names;
        for (const auto& column : columns) names += std::u16string(column->pszGetName()) + u' ';
        return names;
    }

    // Storing the table in declared_ keeps the returned column alive until the test ends, even
    // when the vector grows.
    IColumnDesc& Declared(const Column& column) {
        declared_.push_back(runtime::DeclareTable(u"T", {column}));
        return runtime::ColumnOf(*declared_.back(), column.name.c_str());
    }

    Ref<CTableDesc> description_ = MakeRef<CTableDesc>(nullptr);
    std::vector<Ref<ITableDesc>> declared_;
};

TEST_F(Descriptions, NameNumberAndPlaceTheirColumns) {
    Add({.elementSize = 4, .type = IT_INT4});
    Add({.elementCount = 3, .elementSize = 2, .type = IT_INT2, .keyFlags = KeyFlag::Unique});
    CColumnDesc& memo = Add({.name = u"Name", .type = IT_TEXT_MEMO});
    // Position 0 puts this column before the others, and key number 0 pushes the unique key to
    // number 1. Its name equals "Name" but for case and accent, so it gets the suffix 2, just as
    // the second unnamed column turns Expr1000 into Expr10002.
    Add({.name = u"n\u00E2me",
         .elementSize = 5,
         .type = IT_TEXT,
         .position = 0,
         .keyNumber = 0,
         .keyFlags = KeyFlag::Duplicates});
    Add({.name = u"Key", .elementSize = 9, .type = IT_VARBINARY, .keyFlags = KeyFlag::Composite});
    description_->ComputeColumnOffsets();

    EXPECT_EQ(Names(description_->columns()), u"n\u00E2me2 Expr1000 Expr10002 Name Key ");
    EXPECT_EQ(Names(description_->keys()), u"n\u00E2me2 Expr10002 Key ");
    EXPECT_EQ(description_->keys()[1]->nGetKeyNumber(), 1);
    EXPECT_EQ(memo.nGetNullFlagIndex(), 3);
    // The columns before the memo take 5 + 4 + 3 * 2 = 15 bytes and 1 + 1 + 3 = 5 elements. The
    // memo itself adds 8, giving 23, and the composite key's 9 bytes count only in the total of
    // 32.
    EXPECT_EQ(memo.nGetElementOffset(0), 15);
    EXPECT_EQ(memo.nGetElementNumber(0), 5);
    EXPECT_EQ(description_->nGetValuesSize(), 23u);
    EXPECT_EQ(description_->nGetTotalValuesSize(), 32u);
    EXPECT_EQ(description_->pFindItemByName(u"NAME  ", NameMatch::IgnoreTrailingBlanks), &memo);
    EXPECT_EQ(description_->pGetColumnOrFail(u"Name  ", &error_), nullptr);
    EXPECT_EQ(TakeError(), ErrorId::UnknownColumn);
}

TEST_F(Descriptions, DeclaredFindTheColumnWhoseWholeNameMatches) {
    const Ref<ITableDesc> table = runtime::DeclareTable(u"T", {{u"Soci\u00E9t\u00E9", IT_INT4}, {u"Stock", IT_INT4}});
    // Case and accents are ignored, but a prefix such as "Stoc" or a longer name such as "Stocks"
    // finds nothing, and neither does an empty or null name.
    const struct {
        const char16_t* name;
        const char16_t* found;
    } cases[] = {
        {u"SOCIETE", u"Soci\u00E9t\u00E9"},
        {u"stock", u"Stock"},
        {u"Stoc", nullptr},
        {u"Stocks", nullptr},
        {u"", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto column = Ref<IColumnDesc>::Adopt(table->pFindColumn(c.name));
        EXPECT_EQ(column ? TextView(column->pszGetName()) : std::u16string_view(), TextView(c.found));
    }
}

TEST_F(Descriptions, LiveWhileEitherSideHoldsThem) {
    Add({.name = u"A"});
    Ref<ITableDesc> forHost = description_;
    description_ = nullptr;
    const Ref<IColumnDesc> column = pColumnAt(*forHost, 0);
    // From here the column is the only thing still held, and its name must stay readable without
    // the table.
    forHost = nullptr;
    EXPECT_EQ(std::u16string(column->pszGetName()), u"A");
}

TEST_F(Descriptions, ChooseTheKeyThatIdentifiesBest) {
    const ColumnDefinition memo{.type = IT_TEXT_MEMO}, plain{}, repeated{.keyFlags = KeyFlag::Duplicates},
        unique{.keyFlags = KeyFlag::Unique}, identifier{.type = IT_AUTO_ID4, .keyFlags = KeyFlag::Unique},
        primary{.keyFlags = KeyFlag::Primary};
    // Each case pits one rank against the next: memo, plain column, key with duplicates, unique
    // key, identifier, primary key. Among equals the first wins, so {plain, repeated, repeated}
    // gives 1, and a table of memos alone still gives its first column.
    const std::pair<std::vector<ColumnDefinition>, int32_t> cases[] = {
        {{memo, memo}, 0},
        {{memo, plain}, 1},
        {{plain, repeated, repeated}, 1},
        {{repeated, unique, unique}, 1},
        {{unique, identifier, identifier}, 1},
        {{identifier, primary}, 1},
    };
    for (const auto& [columns, position] : cases) {
        description_ = MakeRef<CTableDesc>(nullptr);
        for (const ColumnDefinition& column : columns) Add(column);
        EXPECT_EQ(pDefaultKeyOf(*description_)->nGetNullFlagIndex(), position);
    }
}

TEST_F(Descriptions, MustHaveEveryDeclaredColumn) {
    Add({.name = u"a "});
    Add({.name = u"Extra"});
    // "a " matches the declared "A" despite case and trailing blank. Neither the additional live
    // column nor the declared composite key without a live counterpart causes a mismatch.
    EXPECT_TRUE(description_->bCompareDescriptions(
        *runtime::DeclareTable(u"T", {{u"A", IT_INT4}, CompositeKey(u"K", {u"A"})}), &error_));
    EXPECT_FALSE(description_->bCompareDescriptions(*runtime::DeclareTable(u"T", {{u"B", IT_INT4}}), &error_));
    EXPECT_EQ(TakeError(), ErrorId::DescriptionMismatch);
}

TEST_F(Descriptions, CloneWithKeysEverywhereAndDatesAsText) {
    CColumnDesc& text = Add({.name = u"Text", .elementSize = 22, .type = IT_WTEXT});
    CColumnDesc& when = Add({.name = u"When", .elementSize = 8, .type = IT_DATETIME});
    Add({.name = u"Memo", .type = IT_TEXT_MEMO});
    CColumnDesc& key = Add({.name = u"Key", .type = IT_VARBINARY, .keyFlags = {KeyFlag::Composite, KeyFlag::Unique}});
    key.bAddChildColumn(text);
    key.bAddChildColumn(when);
    // The key's size comes from its components: 22 bytes of wide text less a 2-byte terminator,
    // plus 8 for the date.
    EXPECT_EQ(key.nGetElementSize(), 28u);

    const Ref<CTableDesc> clone =
        description_->pClone({CloneOption::AllColumnsAreKeys, CloneOption::DatesAsText}, &error_);
    ASSERT_TRUE(clone);
    EXPECT_EQ(Names(clone->keys()), u"Text When Key ");
    // As text the date takes 18 bytes instead of 8, and the memo, which does not become a key,
    // keeps its 8.
    EXPECT_EQ(clone->nGetValuesSize(), 22u + 18 + 8);
    EXPECT_EQ(clone->columns()[1]->nGetType(), IT_TEXT);
    const Ref<IColumnDesc> clonedKey = pDefaultKeyOf(*clone);
    // The key is measured again for the converted date: 18 bytes less a 1-byte terminator make 17.
    EXPECT_EQ(clonedKey->nGetElementSize(), 20u + 17);
    // Components must point to the clone's own columns, not to those of the source.
    EXPECT_EQ(pComponentAt(*clonedKey, 1).get(), clone->columns()[1].get());
}

TEST_F(Descriptions, KeepAKeyUniqueOnlyInAQueryOfOneTable) {
    IColumnDesc& identifier = Declared(Column(u"Id", IT_AUTO_ID8).Primary());
    CColumnDesc& column = Add({});
    // The same column is filled twice, so the second copy must also undo the uniqueness left by
    // the first.
    for (const bool singleTable : {true, false}) {
        column.bCopyFrom(identifier, singleTable, 0);
        EXPECT_EQ(column.nGetType(), IT_INT8);
        EXPECT_EQ(bIdentifiesRecords(column), singleTable);
        EXPECT_EQ(column.bIsDuplicatesKey(), !singleTable);
    }
}

TEST_F(Descriptions, KnowWhichValuesAColumnCanHold) {
    const auto of = [](eItemType type, uint32_t length = 0, uint32_t decimals = 0) {
        return Column(u"C", type, length, decimals);
    };
    // Length, decimals and character width all count: NUMERIC with 10 integer digits holds any
    // INT4, whose largest value is 2147483647, while 3 decimals do not fit into 2. Wide text goes
    // into narrow text only when narrow is set.
    const struct {
        Column target, source;
        bool holds, narrow = false;
    } cases[] = {
        {of(IT_TEXT, 20), of(IT_TEXT, 30), false},
        {of(IT_WTEXT, 20), of(IT_TEXT, 20), true},
        {of(IT_WTEXT, 20), of(IT_TEXT, 30), false},
        {of(IT_TEXT, 20), of(IT_WTEXT, 20), false},
        {of(IT_TEXT, 20), of(IT_WTEXT, 20), true, true},
        {of(IT_INT4), of(IT_INT2), true},
        {of(IT_INT2), of(IT_INT4), false},
        {of(IT_INT8), of(IT_CURRENCY), false},
        {of(IT_REAL4), of(IT_INT1), false},
        {of(IT_NUMERIC, 10), of(IT_INT4), true},
        {of(IT_NUMERIC, 10, 2), of(IT_NUMERIC, 5, 3), false},
        {of(IT_DATE), of(IT_DATETIME), true},
        {of(IT_WTEXT_MEMO), of(IT_TEXT_MEMO), true},
    };
    CColumnDesc& column = Add({});
    for (const auto& c : cases) {
        column.bInitFromColumn(Declared(c.target), /*keepIdentifiers=*/true);
        EXPECT_EQ(column.bCanHold(Declared(c.source), c.narrow), c.holds) << &c - cases;
    }
}

TEST_F(Descriptions, MapDigitsToTheSmallestType) {
    // The digit counts before and after the decimal point choose the type together: 11 and 1 need
    // a NUMERIC of 6 bytes. With 20 and 19 the sum is 39, past the 38 that still map to NUMERIC,
    // so the result is REAL8, as it is for no digits or a negative count.
    const struct {
        int32_t integer, decimal;
        eItemType type;
        uint32_t size;
    } cases[] = {
        {2, 0, IT_INT1, 1},       {4, 0, IT_INT2, 2},     {9, 0, IT_INT4, 4},    {19, 0, IT_INT8, 8},
        {10, 6, IT_CURRENCY, 10}, {11, 1, IT_NUMERIC, 6}, {0, 7, IT_NUMERIC, 4}, {38, 0, IT_NUMERIC, 16},
        {0, 0, IT_REAL8, 8},      {20, 19, IT_REAL8, 8},  {-1, 2, IT_REAL8, 8},
    };
    for (const auto& c : cases) {
        const SizedItemType mapped = MapNumericToItemType(c.integer, c.decimal);
        EXPECT_EQ(std::pair(mapped.type, mapped.size), std::pair(c.type, c.size)) << &c - cases;
    }
}

TEST_F(Descriptions, GiveSqlTypeNamesTheirArguments) {
    CSqlTypeNameTable names;
    SetDefaultSqlTypeNames(names);
    SetSqlTypeName(names, IT_TIME, u"TIME(%d)", true);
    // NUMERIC is declared with 10 integer digits and 2 decimals, but SQL wants the total
    // precision, hence 12. TIME takes its argument from the decimals. A type without a name makes
    // the call return false and leaves the text empty.
    const std::pair<Column, std::u16string> cases[] = {
        {{u"C", IT_TEXT, 20}, u"VARCHAR(20)"},
        {{u"C", IT_WTEXT, 20}, u"NVARCHAR(20)"},
        {{u"C", IT_VARBINARY, 256}, u"VARBINARY(256)"},
        {{u"C", IT_NUMERIC, 10, 2}, u"NUMERIC(12,2)"},
        {{u"C", IT_TIME, 0, 3}, u"TIME(3)"},
        {{u"C", IT_BINARY_MEMO}, u""},
    };
    for (const auto& [column, expected] : cases) {
        CWideString text;
        EXPECT_EQ(bGetSqlTypeName(names, Declared(column), text), !expected.empty());
        EXPECT_EQ(std::u16string(text), expected);
    }
}

}  // namespace
}  // namespace korvan
