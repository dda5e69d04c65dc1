// Creating and dropping tables where it can go wrong: inside a transaction, and when a key cannot be made or the server
// dies half-way. A second connection tells what the database really holds.
#include <chrono>
#include <functional>
#include <thread>

#include "scenarios/scenario.h"
#include "support/polling.h"

namespace korvan::test {
namespace {

// Two codes for the same danger: the table operations fail with the first, SQL text from a session
// or a query with the second.
constexpr uint32_t kDdlInTransaction = 170234;
constexpr uint32_t kStatementWouldCommit = 170235;

// There are two unique keys, code alone and day with slot, so creating the table also has to make
// indexes that can fail.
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
        // Each text ends inside an open quote, which the return line closes after the name. A
        // database that is neither sqlite nor postgresql gets the information_schema query with
        // its DATABASE() call.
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
        // Expects an empty table. Row 2 repeats only the code 'a' and row 3 only the pair (1, 1),
        // so each insert fails on one key alone. Row 1 stays behind.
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
        // Each round starts a transaction that already holds an uncommitted row, so a commit
        // hidden in the change would leave that row behind for the second connection to see.
        connection.Begin();
        kept.AddRecord({{u"id", 1}, {u"name", u"unsure"}});
        // Where a rollback also undoes schema changes the change must go through, and the checks
        // after the rollback show that it is gone.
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
        // The change may have opened orders or closed kept, so both are put back for the next
        // round.
        orders.Close();
        kept.Open();
    }

    // Outside a transaction each is done.
    orders.Create();
    EXPECT_TRUE(bTableExists("orders"));
    kept.Drop();
    EXPECT_FALSE(bTableExists("kept"));
}

TEST_P(SchemaChange, SentAsSqlInsideATransactionIsRefusedWhereItWouldCommitTheTransaction) {
    RunSql("CREATE TABLE kept (id INTEGER PRIMARY KEY, name VARCHAR(10))");
    const bool onMySql = traits().name == std::string_view("mariadb");
    // The flag says whether the statement commits where schema changes cannot be undone. The
    // second statement hides its keyword behind blanks, a comment and lower case, and the
    // temporary table is the one that must be let through.
    const struct {
        std::u16string sql;
        bool commits;
    } statements[] = {
        {u"CREATE TABLE orders (id INTEGER)", true},
        {u"  /* made by hand */ create table orders (id INTEGER)", true},
        {u"ALTER TABLE kept ADD extra INTEGER", true},
        {u"DROP TABLE kept", true},
        {u"LOCK TABLES kept WRITE", true},
        {u"CREATE TEMPORARY TABLE scratch (id INTEGER)", false},
    };
    CSqlSession session(connection);
    for (const auto& s : statements) {
        const std::string what = ToUtf8(s.sql);
        // Elsewhere a lock of tables is no change of the schema, and it is the driver's own business.
        if (!onMySql && s.sql.starts_with(u"LOCK")) continue;
        session.Begin();
        session.Execute(u"INSERT INTO kept VALUES (1, 'unsure')");
        if (traits().undoesSchemaChanges || !s.commits) {
            session.Execute(s.sql);
        } else {
            EXPECT_EQ(FailureOf([&] { session.Execute(s.sql); }).code, kStatementWouldCommit) << what;
            // Refused, it committed nothing.
            EXPECT_EQ(RowsOf("SELECT id FROM kept"), Lines{}) << what;
        }
        session.Rollback();
        EXPECT_EQ(RowsOf("SELECT id FROM kept"), Lines{}) << what;
        EXPECT_TRUE(bTableExists("kept")) << what;
        EXPECT_FALSE(bTableExists("orders")) << what;
    }

    // Outside a transaction the statement runs.
    session.Execute(u"CREATE TABLE orders (id INTEGER)");
    EXPECT_TRUE(bTableExists("orders"));
}

TEST_P(SchemaChange, RunAsAQueryInsideATransactionIsRefusedWhereItWouldCommitTheTransaction) {
    RunSql("CREATE TABLE kept (id INTEGER PRIMARY KEY, name VARCHAR(10))");
    CHostTable kept(connection,
                    DeclareTable(u"kept", {Column(u"id", IT_INT4).Primary(), Column(u"name", IT_TEXT, 10)}));
    kept.Open();
    for (const std::u16string sql : {u"CREATE TABLE orders (id INTEGER)", u"DROP TABLE kept"}) {
        const std::string what = ToUtf8(sql);
        connection.Begin();
        kept.AddRecord({{u"id", 1}, {u"name", u"unsure"}});
        if (traits().undoesSchemaChanges) {
            // Constructing the table runs the query, and the object goes out of scope before the
            // rollback.
            CHostTable done(connection, QueryRequest{sql});
        } else {
            EXPECT_EQ(FailureOf([&] { CHostTable done(connection, QueryRequest{sql}); }).code, kStatementWouldCommit)
                << what;
        }
        connection.Rollback();
        EXPECT_EQ(RowsOf("SELECT id FROM kept"), Lines{}) << what;
        EXPECT_TRUE(bTableExists("kept")) << what;
        EXPECT_FALSE(bTableExists("orders")) << what;
    }
}

using SchemaWideIndexNames = SchemaChange;
KV_ON_DATABASES_WITH(SchemaWideIndexNames, namesIndexesInSchema);

TEST_P(SchemaWideIndexNames, ATableWhoseUniqueIndexCannotBeMadeIsNotLeftBehind) {
    // A name that is written as SQL is created with SQL, and the index of a composite key takes the key's name, which
    // another table already has.
    RunSql("CREATE TABLE other (a INTEGER)");
    RunSql("CREATE INDEX \"by slot\" ON other (a)");
    CHostTable quoted(connection, Orders(u"\"orders\""));
    // Creation fails at the index, so the driver has to see that no table stays. Any code but 0
    // will do here.
    EXPECT_NE(FailureOf([&] { quoted.Create(); }).code, 0u);
    EXPECT_FALSE(bTableExists("orders"));

    // Dropping the table drops its index too, which frees the name for the same object to try
    // again.
    RunSql("DROP TABLE other");
    quoted.OpenOrCreate();
    ExpectUniqueKeys("orders");
}

TEST_P(SchemaChange, ABrowseOfAnotherTableGoesOnAcrossACreation) {
    constexpr int kRows = 300;
    RunSql("CREATE TABLE kept (id INTEGER PRIMARY KEY, name VARCHAR(10))");
    std::string values;
    for (int id = 1; id <= kRows; ++id) values += (id == 1 ? "(" : ", (") + std::to_string(id) + ", 'n')";
    RunSql("INSERT INTO kept VALUES " + values);
    CHostTable kept(connection,
                    DeclareTable(u"kept", {Column(u"id", IT_INT4).Primary(), Column(u"name", IT_TEXT, 10)}));
    kept.Open();
    // First stands on id 1 and the nine calls of Next move to 10, so the browse is under way when
    // the other table is created.
    ASSERT_TRUE(kept.First(u"id"));
    for (int id = 2; id <= 10; ++id) ASSERT_TRUE(kept.Next(u"id"));

    orders.Create();
    // Counts on from 10: the next line must be "11|n", and ending at 300 shows that no row was
    // lost or read twice.
    int id = 10;
    while (kept.Next(u"id")) ASSERT_EQ(LineOf(kept), std::to_string(++id) + "|n");
    EXPECT_EQ(id, kRows);
}

using PostgreSqlSchemaChange = SchemaChange;
KV_ON_DATABASES_WITH(PostgreSqlSchemaChange, hasEventTriggers);

/// Another program's event trigger, which runs `body` before every CREATE INDEX.
void OnCreateIndex(CSecondConnection& sql, const std::string& body) {
    // The body needs its own semicolons; between $$ it may hold single quotes as they are.
    sql.Run("CREATE FUNCTION on_index() RETURNS event_trigger LANGUAGE plpgsql AS $$ BEGIN " + body + " END $$");
    // ddl_command_start fires before the command runs, so an exception in the body stops the index
    // and a sleep holds it up.
    sql.Run(
        "CREATE EVENT TRIGGER on_index ON ddl_command_start WHEN TAG IN ('CREATE INDEX') EXECUTE FUNCTION "
        "on_index()");
}

// The trigger goes first because PostgreSQL refuses to drop a function that a trigger still
// depends on.
void DropTrigger(CSecondConnection& sql) {
    sql.Run("DROP EVENT TRIGGER on_index");
    sql.Run("DROP FUNCTION on_index()");
}

TEST_P(PostgreSqlSchemaChange, AFailingIndexLeavesNoTableAndTheNextCreationIsWhole) {
    OnCreateIndex(sql(), "RAISE EXCEPTION 'no index today';");
    EXPECT_NE(FailureOf([&] { orders.OpenOrCreate(); }).code, 0u);
    EXPECT_FALSE(bTableExists("orders"));

    DropTrigger(sql());
    // The same table object is used again without a Close, so the failure must not have left it
    // half open.
    orders.OpenOrCreate();
    ExpectUniqueKeys("orders");
}

TEST_P(PostgreSqlSchemaChange, AServerKilledInMidCreationLeavesNoTable) {
    // The sleep of 60 seconds outlasts the 30 that the watcher polls for, so the creation is still
    // held up when the server is killed.
    OnCreateIndex(sql(), "PERFORM pg_sleep(60);");
    const DataSource& source = database.source();
    const std::string watched = "DSN=" + ToUtf8(source.name) + ";Database=" + ToUtf8(source.database) +
                                ";UID=" + ToUtf8(source.user) + ";PWD=" + ToUtf8(source.password);
    // The server dies while the driver waits for its first index.
    std::thread killer([&] {
        {
            // The inner scope closes the watcher's connection before the server is killed.
            CSecondConnection watcher(watched);
            PollUntil([&] { return watcher.Row("SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep'"); },
                      [](const std::string& count) { return count != "0"; }, std::chrono::seconds(30));
        }
        database.KillServer();
    });
    // Waits in the index creation until the server is killed, so the thread must have been started
    // before this call.
    EXPECT_NE(FailureOf([&] { orders.OpenOrCreate(); }).code, 0u);
    killer.join();
    // With the server gone Close may fail or not; both are accepted.
    try {
        orders.Close();
    } catch (const DriverError&) {
    }
    connection.Disconnect();

    database.StartServer();
    EXPECT_FALSE(bTableExists("orders"));
    // The trigger was committed and survives the restart; left in place it would hold up the
    // creation below for 60 seconds.
    DropTrigger(sql());
    // Another name gives a connection that is not shared with the dead one.
    CHostConnection again(host, Definition(u"Again"));
    CHostTable table(again, Orders());
    table.OpenOrCreate();
    ExpectUniqueKeys("orders");
}

}  // namespace
}  // namespace korvan::test
