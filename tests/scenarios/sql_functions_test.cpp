// The SQL functions on real databases: results, transactions, failures, and who shares a connection with whom.
#include <thread>

#include "scenarios/scenario.h"
#include "standins/ado/backend/text.h"
#include "standins/ado/scripted/call_script.h"

namespace korvan::test {
namespace {

testing::AssertionResult Says(const DriverError& error, std::string_view part) {
    if (std::string_view(error.what()).find(part) != std::string_view::npos) {
        return testing::AssertionSuccess() << error.what();
    }
    return testing::AssertionFailure() << '"' << part << "\" is not in\n" << error.what();
}

class SqlFunctions : public Scenario {
protected:
    SqlFunctions() {
        RunSql("CREATE TABLE fruit (id INTEGER PRIMARY KEY, name VARCHAR(20), price DECIMAL(6,2))");
        RunSql("INSERT INTO fruit VALUES (1, 'fig', 2.25), (2, NULL, 0.75)");
    }

    static Lines Fetched(CSqlResult result) {
        Lines lines;
        while (result.Fetch()) lines.push_back(ToUtf8(result.RowText()));
        return lines;
    }

    CSqlSession session{connection};
    ISqlConnection& functions = session.functions();
};
KV_ON_EVERY_DATABASE(SqlFunctions);

TEST_P(SqlFunctions, RunStatementsAndFetchTheirRows) {
    EXPECT_EQ(session.Execute(u"INSERT INTO fruit VALUES (?, ?, 1.25)", {3, u"lime"}).number(), 0u);
    EXPECT_EQ(session.Execute(u"UPDATE fruit SET id = 9 WHERE id = 8").number(), 0u);
    EXPECT_EQ(Fetched(session.Execute(u"SELECT * FROM fruit ORDER BY id")),
              (Lines{"1|fig|2.25", "2||0.75", "3|lime|1.25"}));

    CSqlResult none = session.Execute(u"SELECT id, name AS label FROM fruit WHERE id > ?", {3});
    EXPECT_FALSE(none.Fetch());
    EXPECT_FALSE(none.Fetch());
    EXPECT_EQ(none.nGetColumnCount(), 2u);
    EXPECT_EQ(none.ColumnName(2), u"label");
    EXPECT_EQ(FailureOf([&] { none.RowText(); }).code, 7u);
}

TEST_P(SqlFunctions, ReadTwoResultsSideBySideAndWriteMeanwhile) {
    CSqlResult up = session.Execute(u"SELECT id, name, price FROM fruit ORDER BY id");
    CSqlResult down = session.Execute(u"SELECT id FROM fruit ORDER BY id DESC");
    ASSERT_TRUE(up.Fetch() && down.Fetch());
    session.Execute(u"UPDATE fruit SET name = 'date' WHERE id = 1");
    ASSERT_TRUE(up.Fetch() && down.Fetch());
    EXPECT_EQ(down.RowText(), u"1");
    CTypedValue firstTwo;
    ASSERT_TRUE(functions.bGetResultRowText(&firstTwo, 0, up.number(), u", ", 2, 0, nullptr));
    EXPECT_EQ(TextOf(firstTwo), u"2, ");

    const auto described = Ref<ITableDesc>::Adopt(functions.pDescribeResult(0, up.number(), 0, nullptr));
    ASSERT_TRUE(described && described->nGetColumnCount() == 3);
    EXPECT_EQ(Ref<IColumnDesc>::Adopt(described->pGetColumn(1))->nGetType(), IT_WTEXT);
}

TEST_P(SqlFunctions, ShowATransactionToOthersOnlyOnceItIsCommitted) {
    CSqlSession other(connection);
    const Lines before{"1", "2"};
    session.Begin();
    session.Execute(u"DELETE FROM fruit WHERE id = 1");
    EXPECT_EQ(Fetched(session.Execute(u"SELECT id FROM fruit")), Lines{"2"});
    EXPECT_EQ(Fetched(other.Execute(u"SELECT id FROM fruit ORDER BY id")), before);
    session.Rollback();
    EXPECT_EQ(RowsOf("SELECT id FROM fruit ORDER BY id"), before);

    session.Begin();
    session.Execute(u"DELETE FROM fruit WHERE id = 2");
    EXPECT_EQ(RowsOf("SELECT id FROM fruit ORDER BY id"), before);
    session.Commit();
    EXPECT_EQ(RowsOf("SELECT id FROM fruit"), Lines{"1"});
}

TEST_P(SqlFunctions, LockOnlyInsideATransaction) {
    const auto selectForUpdate = [&](IErrorState** error) {
        return functions.bSelectForUpdateInTransaction(session.number(), u"SELECT id FROM fruit", 0, error);
    };
    const auto lockTable = [&](IErrorState** error) {
        return functions.bLockTableInTransaction(session.number(), u"fruit", 0, error);
    };
    EXPECT_EQ(FailureOf([&] { Checked(selectForUpdate); }).code, 29u);
    const DriverError error = FailureOf([&] { Checked(lockTable); });
    EXPECT_EQ(error.code, 29u);
    EXPECT_EQ(error.table, u"fruit");

    session.Begin();
    if (traits().hasLockTable) {
        Checked(selectForUpdate);
        EXPECT_THROW(RunSql("SELECT id FROM fruit FOR UPDATE NOWAIT"), std::exception);
    } else {
        EXPECT_TRUE(Says(FailureOf([&] { Checked(lockTable); }), "LOCK TABLE fruit"));
    }
    session.Rollback();
}

TEST_P(SqlFunctions, ReportWhatTheDatabaseRefusesAndStayUsable) {
    const DriverError badSql = FailureOf([&] { session.Execute(u"SELECT nothing_here FROM fruit"); });
    EXPECT_EQ(badSql.code, 170129u);
    EXPECT_TRUE(Says(badSql, "SELECT nothing_here FROM fruit"));
    EXPECT_TRUE(Says(badSql, "column"));

    const DriverError duplicate = FailureOf([&] { session.Execute(u"INSERT INTO fruit (id) VALUES (?)", {2}); });
    EXPECT_EQ(duplicate.code, 170129u);
    EXPECT_EQ(Fetched(session.Execute(u"SELECT COUNT(*) FROM fruit")), Lines{"2"});
}

TEST_P(SqlFunctions, RefuseNumbersThatNameNothing) {
    CSqlResult result = session.Execute(u"SELECT id FROM fruit WHERE id = 1");
    ASSERT_TRUE(result.Fetch());
    for (const uint32_t column : {0u, 2u, 0x80000001u}) {
        EXPECT_EQ(FailureOf([&] { result.Text(column); }).code, 50u);
        EXPECT_EQ(FailureOf([&] { result.Buffer(column); }).code, 50u);
        EXPECT_EQ(FailureOf([&] { result.ColumnName(column); }).code, 50u);
    }
    EXPECT_EQ(result.RowText(), u"1");

    functions.ReleaseResult(0, result.number());
    EXPECT_FALSE(result.Fetch());
    EXPECT_EQ(result.nGetColumnCount(), 0u);
    EXPECT_TRUE(Says(FailureOf([&] { result.Text(1); }), "no open result"));
    EXPECT_FALSE(functions.pDescribeResult(0, result.number(), 0, nullptr));

    uint32_t number = 1;
    EXPECT_FALSE(functions.nExecute(&number, session.number() + 1, u"DELETE FROM fruit", nullptr, 0, nullptr));
    EXPECT_EQ(number, 0u);
}

TEST_P(SqlFunctions, RunNothingWithMarkersOutOfPlaceOrAMissingFile) {
    const CTypedValue one = 1, path = u"no such file";
    constexpr auto kFromFile = static_cast<uint32_t>(SqlParameterFlag::FromFile);
    const std::vector<CSqlTextParameter> cases[] = {
        {{&one, 33, 1, 0}, {&one, 31, 1, 0}},
        {{&one, 31, 3, 0}, {&one, 33, 1, 0}},
        {{&one, -1, 1, 0}},
        {{&one, 31, -1, 0}},
        {{&one, 31, INT32_MAX, 0}},
        {{&one, 31, 1, 0}, {&path, 33, 1, kFromFile}},
    };
    for (const auto& entries : cases) {
        const SqlTextParameters parameters{static_cast<uint32_t>(entries.size()), entries.data()};
        const auto execute = [&](IErrorState** error) {
            uint32_t result = 0;
            return functions.nExecute(&result, session.number(), u"DELETE FROM fruit WHERE id IN (1,2)", &parameters, 0,
                                      error);
        };
        EXPECT_NE(FailureOf([&] { Checked(execute); }).code, 0u);
    }
    EXPECT_EQ(sql().Row("SELECT COUNT(*) FROM fruit"), "2");
}

TEST_P(SqlFunctions, KeepAResultAfterTheDisconnectAndFailSoftlyAfterTheDriver) {
    CSqlResult result = session.Execute(u"SELECT name FROM fruit ORDER BY id");
    CSqlSession writer(connection);
    functions.Disconnect(session.number());
    functions.Disconnect(session.number());
    ASSERT_TRUE(result.Fetch());
    EXPECT_EQ(result.RowText(), u"fig");

    writer.Begin();
    writer.Execute(u"DELETE FROM fruit");
    host.ReleaseDriver();
    EXPECT_FALSE(result.Fetch());
    EXPECT_THROW(writer.Commit(), DriverError);
    RunSql("DELETE FROM fruit WHERE id = 2");
    EXPECT_EQ(RowsOf("SELECT id FROM fruit"), Lines{"1"});
}

using MySqlFunctions = SqlFunctions;
KV_ON_DATABASES_WITH(MySqlFunctions, hasShowCreateTable);

TEST_P(MySqlFunctions, ReportADeadlockThatTookTheTransactionAway) {
    session.Begin();
    session.Execute(u"UPDATE fruit SET name = 'mine' WHERE id = 1");
    // The server gives up the transaction that has changed less.
    RunSql("BEGIN");
    RunSql("INSERT INTO fruit (id) VALUES (3), (4), (5), (6), (7), (8)");
    RunSql("UPDATE fruit SET name = 'theirs' WHERE id = 2");
    const std::jthread rival([&] {
        RunSql("UPDATE fruit SET name = 'theirs' WHERE id = 1");
        RunSql("COMMIT");
    });
    EXPECT_TRUE(
        Says(FailureOf([&] { session.Execute(u"UPDATE fruit SET name = 'mine' WHERE id = ?", {2}); }), "40001"));
    session.Rollback();
}

class Connections : public Scenario {
protected:
    /// The ADO connections that have been opened, or tried, and not closed.
    size_t nOpenCount() const { return script.nCount("Connection.Open(") - script.nCount("Connection.Close("); }

    adostandin::CCallScript script;
};
KV_ON_EVERY_DATABASE(Connections);

TEST_P(Connections, ThatFailSayWhyAndShowNoPassword) {
    ConnectionDefinition missing = Definition();
    missing.dataSource = u"kv_nowhere";
    missing.provider += u";Other Password=secret-1";
    missing.password = u"secret-2";
    missing.extendedInfo = u"PWD=secret-3";
    CHostConnection nowhere(host, missing);
    for (const DriverError& error : {FailureOf([&] { nowhere.Connect(); }), FailureOf([&] { CSqlSession{nowhere}; })}) {
        EXPECT_EQ(error.code, 170124u);
        EXPECT_EQ(error.level, ErrorLevel::Recoverable);
        EXPECT_TRUE(Says(error, "kv_nowhere"));
        EXPECT_FALSE(Says(error, "secret"));
    }
    connection.Connect();
}

TEST_P(Connections, StayOpenUntilTheLastHoldIsGivenBack) {
    CHostConnection same(host, Definition(u"MAIN"));
    connection.Disconnect();
    connection.Connect();
    same.Connect();
    connection.Disconnect();
    EXPECT_EQ(nOpenCount(), 1u);
    same.Disconnect();
    EXPECT_EQ(nOpenCount(), 0u);
}

TEST_P(Connections, InUseSurviveADisconnectAndAFailedConnect) {
    RunSql("CREATE TABLE t (id INTEGER)");
    {
        const Ref<ITableDesc> user = connection.DescribeTable(u"t");
        connection.Begin();
        connection.Disconnect();
        connection.Disconnect();
        EXPECT_EQ(nOpenCount(), 1u);
        connection.Commit();
    }

    // A table holds its connection before that has opened.
    CHostConnection late(host, Definition(u"Late"));
    CHostTable table(late, DeclareTable(u"t", {{u"id", IT_INT4}}));
    script.Fail("Connection.Open(", adostandin::ScriptedFailure(), 1);
    EXPECT_THROW(late.Connect(), DriverError);
    script.ForgetCalls();
    late.Connect();
    table.Open();
    EXPECT_EQ(nOpenCount(), 1u);
}

TEST_P(Connections, ToTwoDatabasesOfOneSourceAreNotShared) {
    CFreshDatabase second(traits());
    second.sql().Run("CREATE TABLE only_there (id INTEGER)");
    ConnectionDefinition definition = Definition();
    definition.database = second.source().database;
    CHostConnection other(host, definition);
    connection.Connect();
    other.Connect();
    EXPECT_FALSE(connection.bTableExists(u"only_there"));
    EXPECT_TRUE(other.bTableExists(u"only_there"));
    other.Disconnect();
}

TEST_P(Connections, CannotBeSentElsewhereByTheirLogin) {
    CFreshDatabase other(traits());
    const DataSource& there = other.source();
    ConnectionDefinition definition = Definition(u"Login");
    definition.user = u"{";
    definition.password = u"} ;Data source=" + there.name + u";Database=" + there.database + u";UID=" + there.user +
                          u";PWD=" + there.password + u";X=1";
    CHostConnection login(host, definition);
    const DriverError error = FailureOf([&] { login.Connect(); });
    EXPECT_EQ(error.code, 170124u);
    EXPECT_TRUE(Says(error, traits().dataSource));
}

using ServerConnections = Scenario;
KV_ON_DATABASES_WITH(ServerConnections, isServer);

/// Logins of users made by direct SQL, who may use the test's database.
class ServerLogins : public Scenario {
protected:
    ~ServerLogins() override {
        for (const std::string& user : users_) sql().Run("DROP USER " + user);
    }

    ConnectionDefinition LoginOf(const std::string& user, const std::string& password) {
        const std::string name = bIsMySql() ? Literal(user) + "@'localhost'" : Quoted(user, '"');
        sql().Run("CREATE USER " + name + (bIsMySql() ? " IDENTIFIED BY " : " PASSWORD ") + Literal(password));
        if (bIsMySql()) sql().Run("GRANT ALL ON " + traits().Quote(ToUtf8(Definition().database)) + ".* TO " + name);
        users_.push_back(name);
        ConnectionDefinition definition = Definition(adostandin::ToUtf16(user));
        definition.user = adostandin::ToUtf16(user);
        definition.password = adostandin::ToUtf16(password);
        return definition;
    }

    /// Who the server says that the connection logged in as.
    std::string UserOf(const ConnectionDefinition& definition) {
        CHostConnection login(host, definition);
        CSqlSession session(login);
        CSqlResult rows = session.Execute(u"SELECT CURRENT_USER");
        EXPECT_TRUE(rows.Fetch());
        std::string user = ToUtf8(TextOf(rows.Text(1)));
        login.Disconnect();
        return user;
    }

private:
    bool bIsMySql() const { return traits().dialect == kMySqlDialect; }
    static std::string Quoted(std::string_view text, char quote) {
        std::string quoted(1, quote);
        for (char c : text) quoted.append(c == quote ? 2 : 1, c);
        return quoted + quote;
    }
    static std::string Literal(std::string_view text) { return Quoted(text, '\''); }

    static constexpr int kMySqlDialect = 5;
    std::vector<std::string> users_;
};
KV_ON_DATABASES_WITH(ServerLogins, isServer);

TEST_P(ServerLogins, WithBracesSemicolonsAndEqualsLogInAsThemselves) {
    const std::string user = ToUtf8(Definition().database) + "_u =x";
    const std::string server = UserOf(LoginOf(user, "{};PWD= x{=y}"));
    EXPECT_EQ(server.substr(0, server.find('@')), user);
}

TEST_P(ServerLogins, WithBlanksAroundThemLogInAsThemselves) {
    const std::string user = " " + ToUtf8(Definition().database) + "_blanks ";
    ConnectionDefinition definition = LoginOf(user, " pw ");
    if (!traits().keepsBlanksOfLogins) {
        EXPECT_EQ(FailureOf([&] { UserOf(definition); }).code, 170124u);
        return;
    }
    EXPECT_EQ(UserOf(definition), user);
    for (const char16_t* cut : {u"pw ", u" pw", u"pw"}) {
        definition.password = cut;
        EXPECT_EQ(FailureOf([&] { UserOf(definition); }).code, 170124u) << ToUtf8(cut);
    }
}

}  // namespace
}  // namespace korvan::test
