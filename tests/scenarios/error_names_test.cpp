// An error about a table names it, and the item it is about, as the program declared them, whatever the data source
// calls them.
#include "scenarios/scenario.h"

namespace korvan::test {
namespace {

constexpr uint32_t kTypeConversion = 53, kFieldWrite = 170137;

class ErrorNames : public Scenario {
protected:
    ErrorNames() { RunSql("CREATE TABLE stock_item (id INTEGER PRIMARY KEY, name VARCHAR(5))"); }

    /// The program calls the table Item, and the data source stock_item.
    static Ref<ITableDesc> Declare(bool withSqlNames) {
        return DeclareTable(u"Item",
                            {Column(u"id", IT_INT4).Primary().SqlName(withSqlNames ? u"id" : u""),
                             Column(u"name", IT_TEXT, 20).SqlName(withSqlNames ? u"name" : u"")},
                            u"stock_item");
    }
};
KV_ON_EVERY_DATABASE(ErrorNames);

TEST_P(ErrorNames, OfAValueTooLongForItsColumnAreTheTablesAndTheItems) {
    CHostTable items(connection, Declare(true));
    items.Open();
    const DriverError error = FailureOf([&] { items.AddRecord({{u"id", 1}, {u"name", u"too long a name"}}); });
    EXPECT_EQ(error.code, kFieldWrite) << error.what();
    EXPECT_EQ(error.table, u"Item");
    EXPECT_EQ(error.item, u"name");
    EXPECT_NE(error.message.find(u"<name> (adVarWChar) of <Item>"), std::u16string::npos) << error.what();
    EXPECT_EQ(RowsOf("SELECT id, name FROM stock_item"), Lines{});
}

TEST_P(ErrorNames, OfATextSearchedOnAnIntegerKeyAreTheTablesAndTheKeys) {
    RunSql("INSERT INTO stock_item VALUES (1, 'one')");
    for (const bool withSqlNames : {true, false}) {
        SCOPED_TRACE(withSqlNames ? "with SQL names" : "without SQL names");
        CHostTable items(connection, Declare(withSqlNames));
        items.Open();
        const DriverError error = FailureOf([&] { items.Search(u"id", u"one"); });
        EXPECT_EQ(error.code, kTypeConversion) << error.what();
        EXPECT_EQ(error.table, u"Item");
        EXPECT_EQ(error.item, u"id");
        EXPECT_TRUE(items.Search(u"id", 1));
        EXPECT_EQ(TextOf(items.Get(u"name")), u"one");
    }
}

}  // namespace
}  // namespace korvan::test
