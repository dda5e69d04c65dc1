// Creating and dropping tables where it can go wrong: inside a transaction, and when a key cannot be made or the server
// dies half-way. A second connection tells what the database really holds.
#include <functional>

#include "scenarios/scenario.h"

namespace korvan::test {
namespace {

constexpr uint32_t kDdlInTransaction = 170234;

Ref<ITableDesc> Orders(std::u16string_view physicalName = u"orders") {
    return DeclareTable(
        u"orders",
        {Column(u"id", IT_INT4).Primary(), Column(u"code", IT_TEXT, 8).Unique(), Column(u"day", IT_INT4),
         Column(u"slot", IT_INT4), CompositeKey(u"by slot", {u"day", u"slot"}).Unique()},
        physicalName);
}

class SchemaChange : public Scenario {
protected:
    /// What the database's own catalogue says: whether a table of that name is there.
    bool bTableExists(const std::string& name) {
        const char* query = traits().name == std::string_view("sqlite")
                                ? "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '"
                            : traits().name == std::string_view("postgresql")
                                ? "SELECT count(*) FROM pg_class WHERE relkind = 'r' AND relname = '"
                                : "SELECT count(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                  "AND TABLE_NAME = '";
        return sql().Row(query + name + "'") != "0";
    }

    /// A duplicate of either unique key is refused by the database itself, whoever writes it.
    void ExpectUniqueKeys(const std::string& table) {
        RunSql("INSERT INTO " + table + " VALUES (1, 'a', 1, 1)");
        EXPECT_THROW(RunSql("INSERT INTO " + table + " VALUES (2, 'a', 2, 2)"), std::exception);
        EXPECT_THROW(RunSql("INSERT INTO " + table + " VALUES (3, 'c', 1, 1)"), std::exception);
        EXPECT_EQ(RowsOf("SELECT id FROM " + table), Lines{"1"});
    }

    CHostTable orders{connection, Orders()};
};
KV_ON_EVERY_DATABASE(SchemaChange);

TEST_P(SchemaChange, InsideATransactionIsRefusedWhereItWouldCommitTheTransaction) {
    RunSql("CREATE TABLE kept (id INTEGER PRIMARY KEY, name VARCHAR(10))");
    CHostTable kept(connection,
                    DeclareTable(u"kept", {Column(u"id", IT_INT4).Primary(), Column(u"name", IT_TEXT, 10)}));
    kept.Open();

    const struct {
        const char* what;
        std::function<void()> change;
        std::u16string table;
    } changes[] = {
        {"create", [&] { orders.Create(); }, u"orders"},
        {"open or create", [&] { orders.OpenOrCreate(); }, u"orders"},
        {"drop", [&] { kept.Drop(); }, u"kept"},
    };
    for (const auto& c : changes) {
        connection.Begin();
        kept.AddRecord({{u"id", 1}, {u"name", u"unsure"}});
        if (traits().undoesSchemaChanges) {
            c.change();
        } else {
            const DriverError error = FailureOf(c.change);
            EXPECT_EQ(error.code, kDdlInTransaction) << c.what;
            EXPECT_EQ(error.table, c.table) << c.what;
            // Nothing was committed: the row is the transaction's alone, and the schema is as it was.
            EXPECT_EQ(RowsOf("SELECT id FROM kept"), Lines{}) << c.what;
            EXPECT_FALSE(bTableExists("orders")) << c.what;
        }
        connection.Rollback();
        EXPECT_EQ(RowsOf("SELECT id FROM kept"), Lines{}) << c.what;
        EXPECT_TRUE(bTableExists("kept")) << c.what;
        EXPECT_FALSE(bTableExists("orders")) << c.what;
        orders.Close();
        kept.Open();
    }

    // Outside a transaction each is done.
    orders.Create();
    EXPECT_TRUE(bTableExists("orders"));
    kept.Drop();
    EXPECT_FALSE(bTableExists("kept"));
}

}  // namespace
}  // namespace korvan::test
