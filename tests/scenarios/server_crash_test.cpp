// A database server that dies under the host: the host gets an error, can let go of everything, and finds once the
// server is back what was committed before, whole, and nothing else.
#include <functional>

#include "scenarios/scenario.h"

namespace korvan::test {
namespace {

constexpr int kRows = 300;
constexpr uint32_t kBeginFailed = 170163;
constexpr uint32_t kCommitFailed = 170164;

class ServerCrash : public Scenario {
protected:
    ServerCrash() { RunSql("CREATE TABLE item (id INTEGER PRIMARY KEY, name VARCHAR(10))"); }

    static std::string LineOfRow(int id) { return std::to_string(id) + "|n" + std::to_string(id); }

    static Lines RowsUpTo(int last) {
        Lines lines;
        for (int id = 1; id <= last; ++id) lines.push_back(LineOfRow(id));
        return lines;
    }

    Lines StoredRows() { return RowsOf("SELECT id, name FROM item ORDER BY id"); }

    /// What the host reads through a connection of its own, opened after the server is back.
    Lines RowsSeenByTheHost() {
        CHostConnection again(host, Definition(u"Again"));
        CHostTable table(again, items_);
        table.Open();
        return Browse(table, u"id");
    }

    /// Runs a step of letting go, which may fail or not while the server is down.
    template <class Step>
    static void LetGo(Step&& step) {
        try {
            step();
        } catch (const DriverError& error) {
            EXPECT_NE(error.code, 0u);
        }
    }

    static void ExpectError(const DriverError& error) {
        EXPECT_NE(error.code, 0u);
        EXPECT_FALSE(error.message.empty());
    }

    Ref<ITableDesc> items_ =
        DeclareTable(u"item", {Column(u"id", IT_INT4).Primary(), Column(u"name", IT_TEXT, 10).Key()});
    CHostTable items{connection, items_};
};
KV_ON_DATABASES_WITH(ServerCrash, isServer);

TEST_P(ServerCrash, InMidBrowseFailsTheHostAndLosesNothing) {
    std::string values;
    for (int id = 1; id <= kRows; ++id) {
        values += (id == 1 ? "(" : ", (") + std::to_string(id) + ", 'n" + std::to_string(id) + "')";
    }
    RunSql("INSERT INTO item VALUES " + values);
    items.Open();
    ASSERT_TRUE(items.First(u"id"));
    for (int id = 2; id <= 10; ++id) ASSERT_TRUE(items.Next(u"id"));
    ASSERT_EQ(LineOf(items), LineOfRow(10));

    database.KillServer();
    // The rows that the provider fetched before may still be read, as they are and to their true end; a read on another
    // key and a write need the server.
    int id = 10;
    ExpectError(FailureOf([&] {
        while (items.Next(u"id")) ASSERT_EQ(LineOf(items), LineOfRow(++id));
        EXPECT_EQ(id, kRows) << "the browse ended early";
        items.Search(u"name", u"n7");
        items.Set({{u"name", u"changed"}});
        items.Modify();
    }));
    EXPECT_THROW(items.Search(u"id", 5), DriverError);
    LetGo([&] { items.Close(); });
    connection.Disconnect();

    database.StartServer();
    EXPECT_EQ(StoredRows(), RowsUpTo(kRows));
    EXPECT_EQ(RowsSeenByTheHost(), RowsUpTo(kRows));
}

TEST_P(ServerCrash, InMidBrowseGivesErrorsThatNameTheTable) {
    RunSql("INSERT INTO item VALUES (1, 'n1'), (2, 'n2'), (3, 'n3')");
    const Ref<ITableDesc> stock =
        DeclareTable(u"Stock", {Column(u"id", IT_INT4).Primary(), Column(u"name", IT_TEXT, 10).Key()}, u"item");
    CHostTable table(connection, stock);
    table.Open();
    ASSERT_TRUE(table.First(u"id"));

    database.KillServer();
    for (const DriverError& error :
         {FailureOf([&] { table.Search(u"name", u"n2"); }), FailureOf([&] { table.Search(u"id", 3); })}) {
        ExpectError(error);
        EXPECT_EQ(error.table, u"Stock") << error.what();
    }
    LetGo([&] { table.Close(); });
    connection.Disconnect();
    database.StartServer();
}

TEST_P(ServerCrash, InMidTransactionFailsTheCommitAndKeepsOnlyWhatWasCommitted) {
    items.Open();
    const auto add = [&](int id) {
        const std::u16string name = FromUtf8("n" + std::to_string(id));
        items.AddRecord({{u"id", id}, {u"name", name.c_str()}});
    };
    connection.Begin();
    for (int id = 1; id <= 3; ++id) add(id);
    connection.Commit();
    add(4);
    connection.Begin();
    add(5);
    add(6);

    database.KillServer();
    ExpectError(FailureOf([&] { add(7); }));
    // The rollback that follows the failed commit cannot reach the server either, so that error says nothing of what
    // the server kept, and tells of the failed rollback too.
    const DriverError commit = FailureOf([&] { connection.Commit(); });
    EXPECT_EQ(commit.code, kCommitFailed);
    EXPECT_EQ(commit.message.find(u"none of its changes were kept"), std::u16string::npos) << commit.what();
    EXPECT_NE(commit.message.find(u"cannot be rolled back"), std::u16string::npos) << commit.what();
    // Letting go of everything, as a host does after such an error, is safe whatever fails on the way.
    LetGo([&] { connection.Rollback(); });
    LetGo([&] { items.Close(); });
    connection.Disconnect();
    host.ReleaseDriver();

    database.StartServer();
    EXPECT_EQ(StoredRows(), RowsUpTo(4));
}

TEST_P(ServerCrash, BeforeABeginFailsTheBeginOrTellsOfTheLostConnectionAtTheFirstStatement) {
    items.Open();
    CSqlSession session(connection);
    const struct {
        std::function<void()> begin, write;
    } ways[] = {
        {[&] { connection.Begin(); },
         [&] {
             items.AddRecord({{u"id", 1}, {u"name", u"n1"}});
         }},
        {[&] { session.Begin(); }, [&] { session.Execute(u"INSERT INTO item VALUES (2, 'n2')"); }},
    };
    database.KillServer();
    for (const auto& way : ways) {
        if (!traits().beginsWithFirstStatement) {
            EXPECT_EQ(FailureOf(way.begin).code, kBeginFailed);
            continue;
        }
        way.begin();
        // In the words of the provider, which vary: "server closed the connection unexpectedly", "no connection to
        // the server".
        const DriverError error = FailureOf(way.write);
        const std::string_view text = error.what();
        const size_t start = text.find("System error message:");
        ASSERT_NE(start, std::string_view::npos) << text;
        EXPECT_NE(text.substr(start, text.find("Module:", start) - start).find("connection"), std::string_view::npos)
            << text;
    }

    // A connection that was lost stays lost, so nothing is written outside the transaction that the host asked for.
    database.StartServer();
    for (const auto& way : ways) EXPECT_THROW(way.write(), DriverError);
    LetGo([&] { items.Close(); });
    connection.Disconnect();
    EXPECT_EQ(StoredRows(), Lines{});
}

TEST_P(ServerCrash, IsOvercomeOnceTheHostLetsGoOfItsTables) {
    CHostConnection shop(host, Definition(u"Shop"));
    {
        CHostTable table(shop, items_);
        table.Open();
        table.AddRecord({{u"id", 1}, {u"name", u"n1"}});
        database.KillServer();
        EXPECT_THROW(table.AddRecord({{u"id", 2}, {u"name", u"n2"}}), DriverError);
    }
    database.StartServer();

    CHostTable table(shop, items_);
    table.Open();
    table.AddRecord({{u"id", 3}, {u"name", u"n3"}});
    EXPECT_EQ(Browse(table, u"id"), (Lines{"1|n1", "3|n3"}));
    EXPECT_EQ(StoredRows(), (Lines{"1|n1", "3|n3"}));
}

}  // namespace
}  // namespace korvan::test
