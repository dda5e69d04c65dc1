// The locks that a host takes inside a transaction, as another program sees them: they hold while the transaction
// lasts, end with it, and never commit anything by themselves. A lock that cannot be taken is an error.
#include "scenarios/sales.h"
#include "scenarios/scenario.h"
#include "standins/ado/scripted/call_script.h"
#include "standins/ado/scripted/scripted_provider.h"

namespace korvan::test {
namespace {

constexpr uint32_t kNoTransaction = 29;
constexpr uint32_t kLockWouldCommit = 170232;
constexpr uint32_t kRowsNotLocked = 170233;
constexpr uint32_t kStatementWouldCommit = 170235;

using Entry = IAccessEntryPoints;

bool Says(const DriverError& error, std::string_view text) {
    return ToUtf8(error.message).find(text) != std::string::npos;
}

// The text holds the table and, after it, the lock mode in the database's own words, as in "item
// IN EXCLUSIVE MODE". A refusal arrives as a DriverError.
void LockTables(CHostConnection& connection, const std::u16string& tables) {
    Checked([&](IErrorState** error) {
        return connection.driver().bLockTables(connection.description(), tables.c_str(), error);
    });
}

/// Reads as a host does that means to write the record it reaches.
bool SearchForWriting(CHostTable& table, int32_t id) {
    // The result tells only whether the record was found. A lock that is refused comes as an error
    // instead, so a caller must not read false as "locked by someone else".
    const CTypedValue value(id);
    table.Call(&Entry::bSearchOnKeyAlias, u"id", &value, SearchOption::Exact, Bool32{1}, LockKind::Write, nullptr,
               ReadDirection::First, ReadOptions(ReadOption::NoSecondPass).bits());
    return table.bIsFound(u"id");
}

// Returns whether a record was reached. The key is a parameter because a query has a key name of
// its own, which the caller gets from DefaultKeyOf.
bool ReadForWriting(CHostTable& table, ReadDirection direction, const char16_t* key = u"id") {
    table.Call(&Entry::bReadOnKey, key, direction, Bool32{1}, LockKind::Write, nullptr, 0u);
    return !table.bIsOut(key);
}

// The driver's connection plays the host, and RunSql plays the other program. The tables must
// exist before items opens, so the member is only declared at first and opened at the end of the
// constructor.
class Locks : public Scenario {
protected:
    Locks() {
        RunSql("CREATE TABLE item (id INTEGER PRIMARY KEY, name VARCHAR(10))");
        RunSql("INSERT INTO item VALUES (1, 'a'), (2, 'b'), (3, 'c')");
        RunSql("CREATE TABLE note (id INTEGER PRIMARY KEY)");
        // Makes a blocked statement of the other program fail soon instead of waiting for the
        // lock. It is null where the database has no row locks, and the row lock test uses it to
        // tell the two apart.
        if (traits().shortLockWait) RunSql(traits().shortLockWait);
        items.Open();
    }

    void LockItems() { LockTables(connection, u"item" + FromUtf8(traits().writeLockMode)); }

    /// Whether another program's UPDATE of the row goes through, within a second.
    bool OtherProgramCanUpdate(int id) {
        // Any failure counts as "locked". A success really changes the row: its name is 'other'
        // from then on, which later checks have to reckon with.
        try {
            RunSql("UPDATE item SET name = 'other' WHERE id = " + std::to_string(id));
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    Lines StoredIds() { return RowsOf("SELECT id FROM item ORDER BY id"); }

    Ref<ITableDesc> item = DeclareTable(u"item", {Column(u"id", IT_INT4).Primary(), Column(u"name", IT_TEXT, 10)});
    CHostTable items{connection, item};
};
KV_ON_EVERY_DATABASE(Locks);

// The error names the table text just as the host gave it, lock mode included. The other program's
// update then shows that the refused call left no lock behind.
TEST_P(Locks, OnATableAreRefusedOutsideATransaction) {
    const DriverError refused = FailureOf([&] { LockItems(); });
    EXPECT_EQ(refused.code, kNoTransaction);
    EXPECT_EQ(refused.table, u"item" + FromUtf8(traits().writeLockMode));
    EXPECT_TRUE(OtherProgramCanUpdate(1));
}

TEST_P(Locks, OnATableEndWithTheTransactionAndTheConnection) {
    // This table is never named in a lock. Some databases let a session that holds table locks use
    // only the locked tables, so a lock left behind would make the adding to it fail.
    CHostTable notes(connection, DeclareTable(u"note", {Column(u"id", IT_INT4).Primary()}));
    notes.Open();
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        connection.Begin();
        if (traits().hasLockTable) {
            LockItems();
            EXPECT_FALSE(OtherProgramCanUpdate(1));
        } else {
            // Without a statement for table locks the call must still fail, not pass silently. The
            // transaction goes on, and the row added next is kept or undone as usual.
            EXPECT_NE(FailureOf([&] { LockItems(); }).code, 0u);
        }
        items.AddRecord({{u"id", 4}, {u"name", u"d"}});
        commit ? connection.Commit() : connection.Rollback();

        EXPECT_TRUE(OtherProgramCanUpdate(1));
        EXPECT_EQ(StoredIds(), commit ? (Lines{"1", "2", "3", "4"}) : (Lines{"1", "2", "3"}));
        // Takes back the row that the commit round stored, so that the rollback round can add
        // number 4 again.
        RunSql("DELETE FROM item WHERE id = 4");
        // The host's other tables serve again.
        notes.AddRecord({{u"id", commit ? 1 : 2}});
    }
    EXPECT_EQ(RowsOf("SELECT id FROM note ORDER BY id"), (Lines{"1", "2"}));

    // Here the transaction does nothing but lock, and afterwards no open table uses the
    // connection. The lock must be gone all the same.
    connection.Begin();
    if (traits().hasLockTable) LockItems();
    connection.Commit();
    items.Close();
    notes.Close();
    EXPECT_TRUE(OtherProgramCanUpdate(2));

    // A transaction keeps its connection, which ends with the driver, and the lock with it.
    connection.Begin();
    if (traits().hasLockTable) LockItems();
    host.ReleaseDriver();
    EXPECT_TRUE(OtherProgramCanUpdate(3));
}

// There are three outcomes: the lock is taken, it is refused with kLockWouldCommit, or the
// database has no such lock and gives some other error. Row 4 is written first, so a lock that
// committed would leave it stored after the rollback.
TEST_P(Locks, OnATableNeverCommitWhatCameBefore) {
    // Where a lock would commit, it is refused, and the host's rollback undoes everything.
    connection.Begin();
    items.AddRecord({{u"id", 4}, {u"name", u"d"}});
    bool locked = true;
    try {
        LockItems();
    } catch (const DriverError& error) {
        locked = false;
        // The code is checked only where a lock commits. Elsewhere a failure is left to the next
        // check, which allows it only without a lock statement.
        EXPECT_TRUE(!traits().lockTableCommits || error.code == kLockWouldCommit) << ToUtf8(error.message);
    }
    EXPECT_EQ(locked, traits().hasLockTable && !traits().lockTableCommits);
    connection.Rollback();
    EXPECT_EQ(StoredIds(), (Lines{"1", "2", "3"}));
    EXPECT_TRUE(OtherProgramCanUpdate(1));

    // A nested transaction would lose its start.
    connection.Begin(u"outer");
    // Nothing has been written yet, but a lock that commits would still end the outer transaction
    // and the start of the inner one with it. Row 5 belongs to the inner one, so rolling that back
    // leaves the outer commit nothing to store.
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

/// Where the end of a table lock commits the transaction.
using CommittingLocks = Locks;
// The tests of this suite run only where the trait is set, so they lock without asking first
// whether the database can.
KV_ON_DATABASES_WITH(CommittingLocks, lockTableCommits);

TEST_P(CommittingLocks, OnATableCannotBeEndedBeforeTheTransactionByTheHostsSql) {
    connection.Begin();
    // The lock comes first, while there is nothing it could commit. After the new row it would be
    // refused.
    LockItems();
    items.AddRecord({{u"id", 4}, {u"name", u"d"}});
    // Making the query's table already runs the statement, so the error comes from the
    // constructor. Had UNLOCK TABLES reached the database, it would have committed row 4 before
    // the rollback.
    EXPECT_EQ(FailureOf([&] { CHostTable unlock(connection, QueryRequest{u"UNLOCK TABLES"}); }).code,
              kStatementWouldCommit);
    connection.Rollback();
    EXPECT_EQ(StoredIds(), (Lines{"1", "2", "3"}));
    EXPECT_TRUE(OtherProgramCanUpdate(1));
}

TEST_P(CommittingLocks, OnATableNeverCommitATransactionWhoseRollbackFailed) {
    {
        // A connection of its own, so that the failed rollback does not touch the one that items
        // uses.
        CHostConnection locking(host, Definition(u"Locking"));
        CHostTable table(locking, item);
        table.Open();
        locking.Begin();
        LockTables(locking, u"item" + FromUtf8(traits().writeLockMode));
        table.AddRecord({{u"id", 4}, {u"name", u"d"}});
        adostandin::CCallScript calls;
        // Only the first rollback fails. If the driver then released the table lock by a
        // statement, that would commit row 4, and the last check would find it.
        calls.Fail("Connection.RollbackTrans", adostandin::ScriptedFailure(), 1);
        EXPECT_NE(FailureOf([&] { locking.Rollback(); }).code, 0u);
    }
    // The database still holds the transaction, which ends with the connection.
    items.Close();
    // The stored rows are read only after the driver has let go of its connections, since until
    // then the transaction is still open in the database.
    host.ReleaseDriver();
    EXPECT_EQ(StoredIds(), (Lines{"1", "2", "3"}));
}

// The first check leaves row 2 named 'other', as its update goes through. Each round below
// therefore sets the name back to 'b' before it reads.
TEST_P(Locks, OnARowReadForWritingHoldUntilTheTransactionEnds) {
    ASSERT_TRUE(SearchForWriting(items, 2));
    EXPECT_TRUE(OtherProgramCanUpdate(2)) << "outside a transaction nothing stays locked";

    if (!traits().shortLockWait) {
        // The database has no row locks, nor any text that asks for them.
        connection.Begin();
        // The driver has to refuse rather than read without a lock, because the host would
        // otherwise write in the belief that the row is its own.
        const DriverError refused = FailureOf([&] { SearchForWriting(items, 2); });
        EXPECT_TRUE(Says(refused, "cannot be locked for writing")) << ToUtf8(refused.message);
        connection.Rollback();
        EXPECT_TRUE(OtherProgramCanUpdate(2));
        return;
    }
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        RunSql("UPDATE item SET name = 'b' WHERE id = 2");
        connection.Begin();
        ASSERT_TRUE(SearchForWriting(items, 2));
        EXPECT_EQ(LineOf(items), "2|b");
        EXPECT_FALSE(OtherProgramCanUpdate(2));
        items.Set({{u"name", u"mine"}});
        items.Modify();
        commit ? connection.Commit() : connection.Rollback();
        // The commit round stores "mine"; the rollback round finds the "b" that was set at its
        // start. The update that follows each time renames the row to 'other' again.
        EXPECT_EQ(RowsOf("SELECT name FROM item WHERE id = 2"), Lines{commit ? "mine" : "b"});
        EXPECT_TRUE(OtherProgramCanUpdate(2));
    }

    // A read that goes on from a record read without a lock does not trust the rows read so far.
    connection.Begin();
    // This read takes no lock, though it may fetch rows beyond the first. Serving row 2 from those
    // would leave it unlocked, so the next read has to ask the database again. The name 'other'
    // comes from the last update in the loop.
    ASSERT_TRUE(items.First(u"id"));
    ASSERT_TRUE(ReadForWriting(items, ReadDirection::Next));
    EXPECT_EQ(LineOf(items), "2|other");
    EXPECT_FALSE(OtherProgramCanUpdate(2));
    connection.Rollback();
    EXPECT_TRUE(OtherProgramCanUpdate(2));

    // The same for a record read again.
    connection.Begin();
    // The search finds record 3 without locking it, so the lock seen below can only come from the
    // reread.
    ASSERT_TRUE(items.Search(u"id", 3));
    items.Call(&Entry::bRereadRecord, int64_t{0}, LockKind::Write, nullptr);
    EXPECT_FALSE(OtherProgramCanUpdate(3));
    connection.Rollback();
    EXPECT_TRUE(OtherProgramCanUpdate(3));
}

// The refusal concerns the lock alone: in the same transaction the query can still be read without
// one. Its first row is 2, because the condition leaves out 1.
TEST_P(Locks, OnTheRowsOfAQueryAreRefused) {
    CQueryAnalyser analyser{{item}};
    CHostTable query(connection, analyser.Query(u"SELECT id, name FROM item WHERE id > 1"));
    const char16_t* key = DefaultKeyOf(query);
    connection.Begin();
    const DriverError refused = FailureOf([&] { ReadForWriting(query, ReadDirection::First, key); });
    EXPECT_EQ(refused.code, kRowsNotLocked);
    EXPECT_TRUE(query.First(key));
    EXPECT_EQ(LineOf(query), "2|b");
    connection.Rollback();
}

// The families without a server here: what they are sent.

using LocksOnOtherFamilies = HostTest;

/// The statements sent, each on one line.
Lines SentLines(const adostandin::CScriptedProvider& server) {
    // Each text is a copy, since its line break is replaced. Only the first break is: "SELECT id
    // FROM item", a break and "ORDER BY  1 " become "SELECT id FROM item | ORDER BY  1 ".
    Lines lines;
    for (std::string text : server.SqlTexts()) {
        if (const size_t end = text.find("\r\n"); end != text.npos) text.replace(end, 2, " | ");
        lines.push_back(text);
    }
    return lines;
}

// Scripted providers take the place of the databases, so the test compares the exact statements
// and their order, not the effect of a lock.
TEST_F(LocksOnOtherFamilies, AreSentAsTheFamilyLocks) {
    const std::string lock = "LOCK TABLE item IN EXCLUSIVE MODE";
    const std::string select = "SELECT id FROM item | ORDER BY  1 ";
    // MySQL is asked first whether a transaction is at work, and needs UNLOCK TABLES at the end
    // because its table locks outlast a rollback. The other families send no text at the rollback.
    const struct {
        const char* provider;
        /// What is sent for the lock of the table, for a read for writing, and at the rollback.
        Lines locking, reading, ending;
        /// The family has no SQL for row locks, and its provider grants only an optimistic lock.
        bool refusesRowLocks;
    } families[] = {
        {"oraOLEDB.Oracle", {lock}, {select + " FOR UPDATE"}, {}, false},
        {"MySQLProv", {"SELECT @@in_transaction", lock}, {select + " FOR UPDATE"}, {"UNLOCK TABLES"}, false},
        {"SQLOLEDB", {lock}, {select}, {}, true},
        {"Microsoft.ACE.OLEDB.12.0", {lock}, {select}, {}, true},
        {"IBMDADB2", {lock}, {select}, {}, true},
    };
    for (const auto& family : families) {
        SCOPED_TRACE(family.provider);
        adostandin::CScriptedProvider server(family.provider);
        server.catalog.tables.push_back({"item", {{"id", ado::adInteger}}, {{adostandin::Value::Integer(7)}}});
        // The answer 0 says that the lock would commit nothing, so it may be sent. Only the MySQL
        // family asks.
        server.Answer("@@in_transaction", {{"", ado::adInteger}}, {{adostandin::Value::Integer(0)}});
        CHostConnection connection(host, {.provider = FromUtf8(family.provider), .dataSource = u"shop"});
        CHostTable table(connection, DeclareTable(u"item", {Column(u"id", IT_INT4).Primary()}));
        table.Open();
        // Opening may send statements of its own. Forgetting them leaves only those of the step
        // under test, here and before each later step.
        server.ForgetWhatWasSent();

        // Without a transaction the driver refuses by itself: nothing reaches the provider.
        EXPECT_EQ(FailureOf([&] { LockTables(connection, u"item IN EXCLUSIVE MODE"); }).code, kNoTransaction);
        EXPECT_EQ(SentLines(server), Lines{});
        connection.Begin();
        LockTables(connection, u"item IN EXCLUSIVE MODE");
        EXPECT_EQ(SentLines(server), family.locking);

        server.ForgetWhatWasSent();
        // The families that refuse have still sent their select, as the list of reading statements
        // shows. The refusal comes after the query, not in place of it.
        if (family.refusesRowLocks) {
            const DriverError refused = FailureOf([&] { ReadForWriting(table, ReadDirection::First); });
            EXPECT_EQ(refused.code, kRowsNotLocked);
            EXPECT_EQ(refused.table, u"item");
        } else {
            EXPECT_TRUE(ReadForWriting(table, ReadDirection::First));
        }
        EXPECT_EQ(SentLines(server), family.reading);

        server.ForgetWhatWasSent();
        connection.Rollback();
        EXPECT_EQ(SentLines(server), family.ending);
        server.ForgetWhatWasSent();
        // Outside a transaction there is nothing for a row lock to last for. The same read now
        // works in every family listed and is sent without FOR UPDATE.
        EXPECT_TRUE(ReadForWriting(table, ReadDirection::First));
        EXPECT_EQ(SentLines(server), Lines{select});
    }
}

// The answer 1 means that the transaction has already done something, which LOCK TABLE would
// commit. The driver therefore stops after the question.
TEST_F(LocksOnOtherFamilies, OnMySqlComeBeforeAnythingElseInTheTransaction) {
    adostandin::CScriptedProvider server("MySQLProv");
    server.Answer("@@in_transaction", {{"", ado::adInteger}}, {{adostandin::Value::Integer(1)}});
    CHostConnection connection(host, {.provider = u"MySQLProv", .dataSource = u"shop"});
    connection.Begin();
    server.ForgetWhatWasSent();
    const DriverError refused = FailureOf([&] { LockTables(connection, u"item WRITE"); });
    EXPECT_EQ(refused.code, kLockWouldCommit);
    EXPECT_EQ(refused.table, u"item WRITE");
    EXPECT_EQ(SentLines(server), Lines{"SELECT @@in_transaction"});
    connection.Rollback();
    // The list was not cleared before the rollback, so the single line shows that no UNLOCK TABLES
    // was sent for a lock that was never taken.
    EXPECT_EQ(SentLines(server), Lines{"SELECT @@in_transaction"});
}

// After the failed commit the driver rolls back by itself and then unlocks. In the other order,
// UNLOCK TABLES would commit what the host was told had failed.
TEST_F(LocksOnOtherFamilies, OnMySqlEndWithACommitThatFailedAndWasRolledBack) {
    adostandin::CScriptedProvider server("MySQLProv");
    server.Answer("@@in_transaction", {{"", ado::adInteger}}, {{adostandin::Value::Integer(0)}});
    server.catalog.tables.push_back({"item", {{"id", ado::adInteger}}, {{adostandin::Value::Integer(7)}}});
    CHostConnection connection(host, {.provider = u"MySQLProv", .dataSource = u"shop"});
    // The table keeps the connection open after the transaction.
    CHostTable table(connection, DeclareTable(u"item", {Column(u"id", IT_INT4).Primary()}));
    table.Open();
    connection.Begin();
    LockTables(connection, u"item WRITE");
    server.ForgetWhatWasSent();
    server.calls.Fail("Connection.CommitTrans", adostandin::ScriptedFailure(), 1);
    EXPECT_NE(FailureOf([&] { connection.Commit(); }).code, 0u);
    // No transaction is left for the lock to end with.
    EXPECT_EQ(server.calls.nCount("Connection.RollbackTrans"), 1u);
    EXPECT_EQ(SentLines(server), Lines{"UNLOCK TABLES"});
    server.ForgetWhatWasSent();
    // The host's own rollback comes late and finds nothing to do: it raises no error and does not
    // unlock a second time.
    connection.Rollback();
    EXPECT_EQ(SentLines(server), Lines{});
}

}  // namespace
}  // namespace korvan::test
