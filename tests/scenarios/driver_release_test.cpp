// A host that lets go of the driver while its work is still open, and a library that is started again after it was
// shut down. Neither leaves anything behind: no connection, no lock, no uncommitted row, no host value, no memory.
#include "scenarios/scenario.h"
#include "standins/runtime/loaded_module.h"
#include "support/polling.h"

namespace korvan::test {
namespace {

class DriverRelease : public DatabaseTest, public CHostSetting {
protected:
    DriverRelease() {
        sql().Run("CREATE TABLE item (id INTEGER PRIMARY KEY, name VARCHAR(10))");
        sql().Run("INSERT INTO item VALUES (1, 'kept'), (2, 'kept')");
    }

    /// The driver has no connection to the database left, and no lock in it: another connection can write at once.
    void ExpectNothingLeft(const Lines& rows) {
        if (traits().otherConnectionsQuery) {
            // A server ends the session of a closed connection a moment after the close.
            const std::string others =
                PollUntil([&] { return sql().Row(traits().otherConnectionsQuery); },
                          [](const std::string& count) { return count == "0"; }, std::chrono::seconds(10));
            EXPECT_EQ(others, "0");
        }
        sql().Run("UPDATE item SET name = name");
        EXPECT_EQ(sql().Rows("SELECT id, name FROM item ORDER BY id"), rows);
    }

    const Ref<ITableDesc> declared_ =
        DeclareTable(u"item", {Column(u"id", IT_INT4).Primary(), Column(u"name", IT_TEXT, 10).Key()});
};
KV_ON_EVERY_DATABASE(DriverRelease);

TEST_P(DriverRelease, WithTablesResultsAndATransactionOpenLeavesNothingBehind) {
    {
        CHost host;
        CHostConnection shop(host, DefinitionOf(database));
        CHostTable items(shop, declared_);
        items.Open();
        ASSERT_TRUE(items.First(u"name"));
        const CQueryAnalyser analyser({declared_});
        CHostTable named(shop, analyser.Query(u"SELECT name FROM item WHERE id > 1"));
        ASSERT_EQ(Browse(named, u"name"), Lines{"kept"});
        CSqlSession session(shop);
        CSqlResult rows = session.Execute(u"SELECT id FROM item ORDER BY id");
        ASSERT_TRUE(rows.Fetch());
        shop.Begin();
        items.AddRecord({{u"id", 3}, {u"name", u"lost"}});

        host.ReleaseDriver();
        // What the host still holds refuses its work, and is then released as usual.
        EXPECT_NE(FailureOf([&] { items.Next(u"id"); }).code, 0u);
        EXPECT_NE(FailureOf([&] { named.First(u"name"); }).code, 0u);
    }
    ExpectNothingLeft({"1|kept", "2|kept"});
}

TEST_P(DriverRelease, ASecondStartAfterShutdownWorksAndLeavesNothingBehind) {
    // The library stays loaded between the starts, so that the second one meets what the first left.
    const runtime::CLoadedModule loaded(kDriverLibraryName);
    Lines expected{"1|kept", "2|kept"};
    for (int start = 1; start <= 2; ++start) {
        CHost host;
        CHostConnection shop(host, DefinitionOf(database));
        CHostTable items(shop, declared_);
        items.Open();
        const std::u16string name = u"start" + FromUtf8(std::to_string(start));
        items.AddRecord({{u"id", 2 + start}, {u"name", name.c_str()}});
        expected.push_back(std::to_string(2 + start) + "|" + ToUtf8(name));
        EXPECT_EQ(Browse(items, u"id"), expected) << start;

        CSqlSession session(shop);
        CSqlResult rows = session.Execute(u"SELECT COUNT(*) FROM item");
        ASSERT_TRUE(rows.Fetch());
        EXPECT_EQ(ToUtf8(rows.RowText()), std::to_string(2 + start));
    }
    ExpectNothingLeft(expected);
}

}  // namespace
}  // namespace korvan::test
