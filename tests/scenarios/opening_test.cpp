// Describing and opening existing tables, and what a host is told when it names something that is not there.
#include <algorithm>

#include "scenarios/scenario.h"

namespace korvan::test {
namespace {

using Opening = Scenario;
KV_ON_EVERY_DATABASE(Opening);

TEST_P(Opening, ATableIsDescribedFromTheSourceAndBrowsedByThatDescription) {
    // The table is made by plain SQL, so the description below can only come from the database.
    // Column types whose names differ between databases come from traits().
    RunSql(std::string(R"(CREATE TABLE "Order Line" ("Id" )") + traits().autoIdType +
           R"(, "Code" VARCHAR(12) NOT NULL, "Shop" SMALLINT, "Day" DATE, "Weight" DOUBLE PRECISION, "Note" )" +
           traits().longTextType + R"(, "Scan" )" + traits().blobType + ")");
    RunSql(R"(CREATE UNIQUE INDEX "ByCode" ON "Order Line" ("Code"))");
    RunSql(R"(CREATE INDEX "ByDay" ON "Order Line" ("Day"))");
    // An index on one column marks that column as a key, but this one spans two and is described
    // as an extra entry after the columns. Shop is in no other index, so its own key flag stays
    // false.
    RunSql(R"(CREATE UNIQUE INDEX "ShopDay" ON "Order Line" ("Shop", "Day"))");
    // Id is left out, so the database numbers the rows: b gets 1 and c gets 2.
    RunSql(R"(INSERT INTO "Order Line" ("Code", "Shop", "Day", "Weight", "Note")
              VALUES ('b', 2, '2024-01-05', 1.5, 'late'), ('c', 1, '2024-03-01', NULL, NULL))");

    const Ref<ITableDesc> description = connection.DescribeTable(u"Order Line");
    // Text columns list two types because either the narrow or the wide one is accepted.
    const struct {
        std::u16string_view name;
        std::vector<eItemType> types;
        bool nullable, key, unique;
    } columns[] = {
        {u"Id", {IT_AUTO_ID4}, false, true, true},       {u"Code", {IT_TEXT, IT_WTEXT}, false, true, true},
        {u"Shop", {IT_INT2}, true, false, false},        {u"Day", {IT_DATE}, true, true, false},
        {u"Weight", {IT_REAL8}, true, false, false},     {u"Note", {IT_TEXT_MEMO, IT_WTEXT_MEMO}, true, false, false},
        {u"Scan", {IT_BINARY_MEMO}, true, false, false},
    };
    // Seven columns and the composite key make eight entries. This is an ASSERT because the code
    // below reads entries by index.
    ASSERT_EQ(description->nGetColumnCount(), std::size(columns) + 1);
    for (uint32_t i = 0; const auto& expected : columns) {
        SCOPED_TRACE(ToUtf8(expected.name));
        const Ref<IColumnDesc> column = Ref<IColumnDesc>::Adopt(description->pGetColumn(i++));
        EXPECT_EQ(column->pszGetName(), expected.name);
        EXPECT_NE(std::ranges::find(expected.types, column->nGetType()), expected.types.end()) << column->nGetType();
        EXPECT_EQ(column->bIsNullable() != 0, expected.nullable);
        EXPECT_EQ(column->bIsKey() != 0, expected.key);
        EXPECT_EQ(column->bIsUniqueKey() != 0, expected.unique);
    }
    EXPECT_TRUE(ColumnOf(*description, u"Id").bIsPrimaryKey());
    EXPECT_EQ(ColumnOf(*description, u"Code").nGetDataLength(0), 12u);

    const Ref<IColumnDesc> composite = Ref<IColumnDesc>::Adopt(description->pGetColumn(std::size(columns)));
    // Children are numbered from 1, while pGetColumn counts from 0.
    ASSERT_TRUE(composite->bIsCompositeKey() && composite->bIsUniqueKey() && composite->nGetChildCount() == 2);
    EXPECT_EQ(ToUtf8(Ref<IColumnDesc>::Adopt(composite->pGetChild(1))->pszGetName()), "Shop");
    EXPECT_EQ(ToUtf8(Ref<IColumnDesc>::Adopt(composite->pGetChild(2))->pszGetName()), "Day");

    CHostTable table(connection, description);
    table.Open();
    // Shop leads the composite key, so c in shop 1 comes before b in shop 2, although b has the
    // lower Id and the earlier day.
    EXPECT_EQ(Browse(table, composite->pszGetName()),
              (Lines{"2|c|1|20240301|NULL|NULL|NULL", "1|b|2|20240105|1.5|late|NULL"}));
}

TEST_P(Opening, WhatIsNotThereGivesItsNumberedErrorWithTheTablesName) {
    constexpr uint32_t kKeyNotRead = 5, kUnknownKey = 6, kNoCurrentRecord = 7, kInvalidPosition = 11,
                       kRecordNumberNotSupported = 18, kTableNotOpen = 19, kTypeConversion = 53,
                       kRecordsetOpen = 170129;
    // The table's name is checked along with the code, so an error about a key or a position must
    // also say which table it concerns.
    const auto expect = [](uint32_t code, const DriverError& error) {
        EXPECT_EQ(error.code, code) << error.what();
        EXPECT_EQ(ToUtf8(error.table), "Stock") << error.what();
    };
    // The description is declared by hand, before the table exists. The same object is opened
    // again once the table is there, so a failed Open must leave it usable.
    CHostTable table(connection, DeclareTable(u"Stock", {Column(u"Id", IT_INT4).Primary()}));
    const DriverError missing = FailureOf([&] { table.Open(); });
    expect(kRecordsetOpen, missing);
    EXPECT_EQ(missing.kind, ErrorKind::TableMissing);

    RunSql(R"(CREATE TABLE "Stock" ("Id" INTEGER PRIMARY KEY))");
    RunSql(R"(INSERT INTO "Stock" VALUES (1), (2))");
    table.Open();
    expect(kUnknownKey, FailureOf([&] { table.First(u"Colour"); }));
    expect(kUnknownKey, FailureOf([&] { table.Search(u"Colour", 1); }));
    expect(kInvalidPosition, FailureOf([&] { table.RestorePosition(99); }));
    // Nothing has been read on these keys yet.
    expect(kKeyNotRead, FailureOf([&] { table.bIsOut(u"Colour"); }));
    expect(kNoCurrentRecord, FailureOf([&] { table.PerMille(u"Id"); }));
    // The missing current record is reported ahead of the unknown key.
    expect(kNoCurrentRecord, FailureOf([&] { table.SavePosition(u"Colour"); }));

    table.First(u"Id");
    int32_t unkeyed = 0;
    // Saving needs a current record, which First has just provided. No key is passed, so the
    // position knows its record but no place on a key.
    table.Call(&IAccessEntryPoints::bSavePosition, &unkeyed);
    Bool32 equal = false;
    // One position is valid and 99 was never handed out, so a single bad number is enough to fail
    // the comparison.
    expect(kInvalidPosition,
           FailureOf([&] { table.Call(&IAccessEntryPoints::bComparePositionsByNumber, unkeyed, 99, &equal); }));
    // A position that no key saved holds a record, and no place on a key to go back to.
    expect(kInvalidPosition, FailureOf([&] { table.RestorePosition(unkeyed); }));
    EXPECT_NO_THROW(table.Call(&IAccessEntryPoints::bReactivateFilter, u"Id", uint64_t{0})) << "without a filter";
    expect(kRecordNumberNotSupported,
           FailureOf([&] { table.Call(&IAccessEntryPoints::bRereadRecord, int64_t{3}, LockKind::None, nullptr); }));
    expect(kTypeConversion, FailureOf([&] { table.Search(u"Id", u"one"); }));
    // None of the failures above may have harmed the open table: both rows can still be browsed.
    EXPECT_EQ(Browse(table, u"Id"), (Lines{"1", "2"}));

    table.Close();
    expect(kTableNotOpen, FailureOf([&] { table.First(u"Id"); }));
}

}  // namespace
}  // namespace korvan::test
