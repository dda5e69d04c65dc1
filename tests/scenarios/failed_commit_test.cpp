// A commit that the database refuses: the host learns that none of the transaction's work was kept, and what it writes
// after that is committed on its own, through its tables and through the SQL functions alike. Checked from a second
// connection, before and after the host lets go.
#include "scenarios/scenario.h"

namespace korvan::test {
namespace {

constexpr uint32_t kCommitFailed = 170164;

class FailedCommit : public Scenario {
protected:
    FailedCommit() {
        RunSql("CREATE TABLE owner (id INTEGER PRIMARY KEY)");
        RunSql(std::string("CREATE TABLE item (id INTEGER PRIMARY KEY, owner INTEGER") +
               (traits().defersForeignKeys ? " REFERENCES owner (id) DEFERRABLE INITIALLY DEFERRED)" : ")"));
        if (!traits().defersForeignKeys) {
            // So that the commits of the host's connections, which open later, give up after a second.
            commitWait_ = sql().Row("SELECT @@GLOBAL.lock_wait_timeout");
            RunSql("SET GLOBAL lock_wait_timeout = 1");
        }
    }

    ~FailedCommit() override {
        if (!commitWait_.empty()) RunSql("SET GLOBAL lock_wait_timeout = " + commitWait_);
    }

    /// The failure of `commit`, on a transaction that holds an item of an owner that does not exist.
    template <class Commit>
    DriverError FailureOfCommit(Commit&& commit) {
        if (traits().defersForeignKeys) return FailureOf(commit);
        RunSql("FLUSH TABLES WITH READ LOCK");
        DriverError error = FailureOf(commit);
        RunSql("UNLOCK TABLES");
        return error;
    }

    static void ExpectNothingKept(const DriverError& error) {
        EXPECT_EQ(error.code, kCommitFailed) << error.what();
        EXPECT_NE(error.message.find(u"rolled back: none of its changes were kept"), std::u16string::npos)
            << error.what();
    }

    Lines Items() { return RowsOf("SELECT id FROM item ORDER BY id"); }

    std::string commitWait_;
    CHostTable items{connection, DeclareTable(u"item", {Column(u"id", IT_INT4).Primary(), Column(u"owner", IT_INT4)})};
};
KV_ON_EVERY_DATABASE(FailedCommit);

TEST_P(FailedCommit, OfTheTableFunctionsLeavesTheNextWritesToThemselves) {
    items.Open();
    connection.Begin();
    items.AddRecord({{u"id", 1}, {u"owner", 99}});
    ExpectNothingKept(FailureOfCommit([&] { connection.Commit(); }));

    items.AddRecord({{u"id", 2}});
    EXPECT_EQ(Items(), Lines{"2"});
    // The rollback with which a host may answer the failure has nothing left to undo.
    connection.Rollback();
    connection.Begin();
    items.AddRecord({{u"id", 3}});
    connection.Commit();
    EXPECT_EQ(Items(), (Lines{"2", "3"}));

    items.Close();
    connection.Disconnect();
    host.ReleaseDriver();
    EXPECT_EQ(Items(), (Lines{"2", "3"}));
}

// A database may end a transaction on any error in it; then the commit must not answer success.
TEST_P(FailedCommit, IsNoSuccessAfterARefusedWriteUnlessTheOtherWritesAreKept) {
    items.Open();
    connection.Begin();
    items.AddRecord({{u"id", 1}});
    EXPECT_NE(FailureOf([&] { items.AddRecord({{u"id", 1}}); }).code, 0u);
    bool added = true;
    try {
        items.AddRecord({{u"id", 2}});
    } catch (const DriverError&) {
        added = false;
    }
    bool committed = true;
    try {
        connection.Commit();
    } catch (const DriverError&) {
        committed = false;
    }
    EXPECT_EQ(Items(), committed ? (added ? (Lines{"1", "2"}) : Lines{"1"}) : Lines{});
}

TEST_P(FailedCommit, OfTheSqlFunctionsLeavesTheNextWritesToThemselves) {
    {
        CSqlSession session(connection);
        session.Begin();
        session.Execute(u"INSERT INTO item VALUES (1, 99)");
        ExpectNothingKept(FailureOfCommit([&] { session.Commit(); }));

        session.Execute(u"INSERT INTO item VALUES (2, NULL)");
        EXPECT_EQ(Items(), Lines{"2"});
        session.Rollback();
        session.Begin();
        session.Execute(u"INSERT INTO item VALUES (3, NULL)");
        session.Commit();
    }
    host.ReleaseDriver();
    EXPECT_EQ(Items(), (Lines{"2", "3"}));
}

}  // namespace
}  // namespace korvan::test
