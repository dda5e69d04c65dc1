// The locks that a host takes inside a transaction, as another program sees them: they hold while the transaction
// lasts, end with it, and never commit anything by themselves.
#include "scenarios/scenario.h"
#include "standins/ado/scripted/scripted_provider.h"

namespace korvan::test {
namespace {

constexpr uint32_t kNoTransaction = 29;
constexpr uint32_t kLockWouldCommit = 170232;

using Entry = IAccessEntryPoints;

void LockTables(CHostConnection& connection, const std::u16string& tables) {
    Checked([&](IErrorState** error) {
        return connection.driver().bLockTables(connection.description(), tables.c_str(), error);
    });
}

class Locks : public Scenario {
protected:
    Locks() {
        RunSql("CREATE TABLE item (id INTEGER PRIMARY KEY, name VARCHAR(10))");
        RunSql("INSERT INTO item VALUES (1, 'a'), (2, 'b'), (3, 'c')");
        RunSql("CREATE TABLE note (id INTEGER PRIMARY KEY)");
        if (traits().shortLockWait) RunSql(traits().shortLockWait);
        items.Open();
    }

    void LockItems() { LockTables(connection, u"item" + FromUtf8(traits().writeLockMode)); }

    /// Whether another program's UPDATE of the row goes through, within a second.
    bool OtherProgramCanUpdate(int id) {
        try {
            RunSql("UPDATE item SET name = 'other' WHERE id = " + std::to_string(id));
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    Lines StoredIds() { return RowsOf("SELECT id FROM item ORDER BY id"); }

    CHostTable items{connection,
                     DeclareTable(u"item", {Column(u"id", IT_INT4).Primary(), Column(u"name", IT_TEXT, 10)})};
};
KV_ON_EVERY_DATABASE(Locks);

TEST_P(Locks, OnATableAreRefusedOutsideATransaction) {
    const DriverError refused = FailureOf([&] { LockItems(); });
    EXPECT_EQ(refused.code, kNoTransaction);
    EXPECT_EQ(refused.table, u"item" + FromUtf8(traits().writeLockMode));
    EXPECT_TRUE(OtherProgramCanUpdate(1));
}

TEST_P(Locks, OnATableEndWithTheTransactionAndTheConnection) {
    CHostTable notes(connection, DeclareTable(u"note", {Column(u"id", IT_INT4).Primary()}));
    notes.Open();
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        connection.Begin();
        if (traits().hasLockTable) {
            LockItems();
            EXPECT_FALSE(OtherProgramCanUpdate(1));
        } else {
            EXPECT_NE(FailureOf([&] { LockItems(); }).code, 0u);
        }
        items.AddRecord({{u"id", 4}, {u"name", u"d"}});
        commit ? connection.Commit() : connection.Rollback();

        EXPECT_TRUE(OtherProgramCanUpdate(1));
        EXPECT_EQ(StoredIds(), commit ? (Lines{"1", "2", "3", "4"}) : (Lines{"1", "2", "3"}));
        RunSql("DELETE FROM item WHERE id = 4");
        // The host's other tables serve again.
        notes.AddRecord({{u"id", commit ? 1 : 2}});
    }
    EXPECT_EQ(RowsOf("SELECT id FROM note ORDER BY id"), (Lines{"1", "2"}));

    connection.Begin();
    if (traits().hasLockTable) LockItems();
    connection.Commit();
    items.Close();
    notes.Close();
    EXPECT_TRUE(OtherProgramCanUpdate(2));
}

TEST_P(Locks, OnATableNeverCommitWhatCameBefore) {
    // Where a lock would commit, it is refused, and the host's rollback undoes everything.
    connection.Begin();
    items.AddRecord({{u"id", 4}, {u"name", u"d"}});
    bool locked = true;
    try {
        LockItems();
    } catch (const DriverError& error) {
        locked = false;
        EXPECT_TRUE(!traits().lockTableCommits || error.code == kLockWouldCommit) << ToUtf8(error.message);
    }
    EXPECT_EQ(locked, traits().hasLockTable && !traits().lockTableCommits);
    connection.Rollback();
    EXPECT_EQ(StoredIds(), (Lines{"1", "2", "3"}));
    EXPECT_TRUE(OtherProgramCanUpdate(1));

    // A nested transaction would lose its start.
    connection.Begin(u"outer");
    connection.Begin(u"inner");
    if (traits().lockTableCommits) {
        EXPECT_EQ(FailureOf([&] { LockItems(); }).code, kLockWouldCommit);
    } else if (traits().hasLockTable) {
        LockItems();
    }
    items.AddRecord({{u"id", 5}, {u"name", u"e"}});
    connection.Rollback(u"inner");
    connection.Commit(u"outer");
    EXPECT_EQ(StoredIds(), (Lines{"1", "2", "3"}));
    EXPECT_TRUE(OtherProgramCanUpdate(1));
}

// The families without a server here: what they are sent.

using LocksOnOtherFamilies = HostTest;

TEST_F(LocksOnOtherFamilies, AreSentAsTheFamilyLocks) {
    const struct {
        const char* provider;
    } families[] = {{"oraOLEDB.Oracle"}, {"MySQLProv"}, {"SQLOLEDB"}, {"Microsoft.ACE.OLEDB.12.0"}, {"IBMDADB2"}};
    for (const auto& family : families) {
        SCOPED_TRACE(family.provider);
        adostandin::CScriptedProvider server(family.provider);
        server.catalog.tables.push_back({"item", {{"id", ado::adInteger}}, {{adostandin::Value::Integer(7)}}});
        server.Answer("@@in_transaction", {{"", ado::adInteger}}, {{adostandin::Value::Integer(0)}});
        CHostConnection connection(host, {.provider = FromUtf8(family.provider), .dataSource = u"shop"});
        CHostTable table(connection, DeclareTable(u"item", {Column(u"id", IT_INT4).Primary()}));
        table.Open();

        EXPECT_EQ(FailureOf([&] { LockTables(connection, u"item IN EXCLUSIVE MODE"); }).code, kNoTransaction);
        connection.Begin();
        server.ForgetWhatWasSent();
        LockTables(connection, u"item IN EXCLUSIVE MODE");
        EXPECT_EQ(server.SqlTexts().back(), "LOCK TABLE item IN EXCLUSIVE MODE");

        connection.Rollback();
    }
}

}  // namespace
}  // namespace korvan::test
