// What the families without a server here are sent when tables are created, dropped and written.
#include <functional>
#include <set>

#include "scenarios/scenario.h"
#include "standins/ado/scripted/scripted_provider.h"

namespace korvan::test {
namespace {

using namespace adostandin;
using runtime::ToUtf8;

constexpr char kOracle[] = "OraOLEDB.Oracle";
constexpr char kSqlServer[] = "SQLOLEDB";
constexpr char kAccess[] = "Microsoft.ACE.OLEDB.12.0";
constexpr char kDb2[] = "IBMDADB2";
constexpr char kMySql[] = "MySQLProv";
constexpr char kDfSql[] = "Zeltra.DFSQL";

std::vector<Column> OrderColumns() { return {Column(u"id", IT_AUTO_ID4), Column(u"item", IT_TEXT, 10)}; }

/// A provider whose table "orders" has the declared columns, as it would once a CREATE TABLE has run.
struct Family {
    Family(CHost& host, const char* provider, const std::vector<Column>& columns = OrderColumns())
        : server(provider),
          connection(host, {.provider = FromUtf8(provider), .dataSource = u"sales"}),
          orders(connection, DeclareTable(u"Order book", columns, u"orders")) {
        const std::string_view name = provider;
        const char* quotes = name == kSqlServer ? "[]" : name == kAccess || name == kMySql ? "``" : "\"\"";
        server.SetQuotes({quotes[0]}, {quotes[1]});
        ScriptedTable& table = server.catalog.tables.emplace_back("orders");
        for (const Column& column : columns) {
            if (!column.components.empty()) continue;
            table.columns.push_back({.name = ToUtf8(column.name),
                                     .type = column.type == IT_TEXT ? ado::adVarChar : ado::adInteger,
                                     .definedSize = 10,
                                     .autoIncrement = bIsAutoIdItemType(column.type)});
        }
    }

    void RefuseTheCatalog() { server.calls.Fail("Catalog.put_ActiveConnection", ScriptedFailure(), 1); }

    /// What was sent besides queries. A generated index name is left without its number.
    Lines Ddl() const {
        constexpr std::string_view kGenerated = "KVIDX";
        Lines lines;
        for (std::string sql : server.SqlTexts()) {
            if (size_t at = sql.find(kGenerated); at != sql.npos) {
                at += kGenerated.size();
                sql.erase(at, sql.find_first_not_of("0123456789", at) - at);
            }
            if (!sql.starts_with("SELECT")) lines.push_back(sql);
        }
        return lines;
    }

    CScriptedProvider server;
    CHostConnection connection;
    CHostTable orders;
};

testing::AssertionResult Says(const DriverError& error, std::string_view part) {
    if (std::string_view(error.what()).find(part) != std::string_view::npos) return testing::AssertionSuccess();
    return testing::AssertionFailure() << error.what();
}

using FamilyCreation = HostTest;

TEST_F(FamilyCreation, EachFamilyGetsItsOwnDdl) {
    const std::vector<Column> columns = {
        Column(u"id", IT_AUTO_ID8),
        Column(u"code", IT_TEXT, 8).Unique().NotNull(),
        Column(u"the name", IT_WTEXT, 20).Key(),
        Column(u"sum", IT_NUMERIC, 7, 2),
        Column(u"due", IT_DATETIME),
        Column(u"scan", IT_BINARY_MEMO),
        Column(u"tax", IT_INT4).Computed(u"id * 2", /*stored=*/true),
        CompositeKey(u"by day", {u"due", u"the name"}).Unique(),
    };
    const struct {
        const char* provider;
        Lines ddl;
    } cases[] = {
        {kOracle,
         {"DROP TABLE orders CASCADE CONSTRAINT",
          "CREATE TABLE orders( id NUMERIC(19,0)  PRIMARY KEY , code VARCHAR2(8)  UNIQUE  NOT NULL , "
          "\"the name\" NVARCHAR2(20), sum NUMERIC(9,2), due DATE, scan BLOB, tax NUMERIC(10,0) AS (id * 2) STORED )",
          "CREATE  INDEX KVIDX ON orders ( \"the name\" ) ",
          "CREATE UNIQUE INDEX KVIDX ON orders ( due,\"the name\" ) "}},
        {kSqlServer,
         {"DROP TABLE [orders]",
          "CREATE TABLE [orders]( [id] BIGINT  IDENTITY  PRIMARY KEY , [code] VARCHAR(8)  UNIQUE  NOT NULL , "
          "[the name] NVARCHAR(20), [sum] NUMERIC(9,2), [due] DATETIME, [scan] IMAGE, [tax] AS (id * 2) PERSISTED )",
          "CREATE  INDEX KVIDX ON [orders] ( [the name] ) ",
          "CREATE UNIQUE INDEX [by day] ON [orders] ( [due],[the name] ) "}},
        {kAccess,
         {"DROP TABLE `orders`",
          "CREATE TABLE `orders`( `id` COUNTER  PRIMARY KEY , `code` VARCHAR(8)  UNIQUE  NOT NULL , `the name` "
          "NVARCHAR(20), `sum` DECIMAL(9,2), `due` TIMESTAMP, `scan` IMAGE, `tax` INTEGER AS (id * 2) STORED )",
          "CREATE  INDEX KVIDX ON `orders` ( `the name` ) ",
          "CREATE UNIQUE INDEX `by day` ON `orders` ( `due`,`the name` ) "}},
        {kDb2,
         {"DROP TABLE \"orders\"",
          "CREATE TABLE \"orders\"( \"id\" NUMERIC(19,0)  PRIMARY KEY , \"code\" VARCHAR(8)  UNIQUE  NOT NULL , "
          "\"the name\" NVARCHAR(20), \"sum\" NUMERIC(9,2), \"due\" TIMESTAMP, \"scan\" LONG RAW, "
          "\"tax\" INTEGER AS (id * 2) STORED )",
          "CREATE  INDEX KVIDX ON \"orders\" ( \"the name\" ) ",
          "CREATE UNIQUE INDEX \"by day\" ON \"orders\" ( \"due\",\"the name\" ) "}},
    };
    for (const auto& c : cases) {
        Family family(host, c.provider, columns);
        // Oracle is never asked through the catalog; the others are sent SQL when that fails.
        if (c.provider != kOracle) family.RefuseTheCatalog();
        family.server.Refuse("CREATE  INDEX");
        family.orders.Create();
        EXPECT_EQ(family.Ddl(), c.ddl);
        EXPECT_EQ(family.server.calls.nCount("Tables."), c.provider == kAccess ? 1u : 0u);
    }

    // Oracle names every index itself, and two names of the same second differ by their number.
    Family oracle(host, kOracle, columns);
    oracle.orders.Create();
    std::set<std::string> names;
    for (const std::string& sql : oracle.server.SqlTexts()) {
        if (const size_t at = sql.find("INDEX KVIDX"); at != sql.npos)
            names.insert(sql.substr(at, sql.find(' ', at + 6) - at));
    }
    EXPECT_EQ(names.size(), 2u);
}

TEST_F(FamilyCreation, EmptyingAndTheNextIdentifierAreAskedInTheFamilysWords) {
    const struct {
        const char* provider;
        Lines sql;
    } cases[] = {
        {kOracle, {"SELECT MAX(id)+1 FROM orders", "DELETE FROM orders"}},
        {kSqlServer, {"SELECT MAX([id])+1 FROM [orders]", "DELETE FROM [orders]"}},
        {kAccess, {"SELECT MAX(`id`)+1 FROM `orders`", "DELETE FROM `orders`"}},
        {kDb2, {"SELECT MAX(\"id\")+1 FROM \"orders\"", "DELETE FROM \"orders\""}},
    };
    for (const auto& c : cases) {
        Family family(host, c.provider);
        // A column that the data source does not count itself.
        family.server.catalog.table("orders").columns[0].autoIncrement = false;
        family.server.Answer("SELECT MAX", {{.name = "next", .type = ado::adInteger}}, {{Value::Integer(42)}});
        family.orders.Open();
        family.orders.AddRecord({{u"item", u"pen"}}, WriteOption::ComputeIdentifier);
        EXPECT_EQ(TextOf(family.orders.Get(u"id")), u"42") << c.provider;
        family.orders.EmptyAndClose();
        Lines sent;
        for (const std::string& sql : family.server.SqlTexts()) {
            if (sql.starts_with("SELECT MAX") || sql.starts_with("DELETE")) sent.push_back(sql);
        }
        EXPECT_EQ(sent, c.sql);
    }
}

TEST_F(FamilyCreation, TheCatalogComesFirstAndNeedsNoSql) {
    for (const char* provider : {kSqlServer, kAccess, kDb2, kDfSql}) {
        Family family(host, provider);
        family.server.databaseExists = false;
        family.orders.Create();
        EXPECT_EQ(family.server.calls.Calls("Tables.Delete"), Lines{"Tables.Delete(\"orders\")"});
        EXPECT_TRUE(family.server.catalog.table("orders").columns[0].autoIncrement);
        family.orders.Drop();
        EXPECT_TRUE(family.server.catalog.tables.empty());
        EXPECT_EQ(family.Ddl(), Lines{});
    }
}

TEST_F(FamilyCreation, ARefusedCreateIsTriedOnceMoreWithLongTextTypes) {
    const struct {
        const char* provider;
        uint32_t narrow, wide;
        const char* retry;
    } cases[] = {
        {kOracle, 4001, 2000, "CREATE TABLE orders( \"VARCHAR(9999)\" CLOB, w NVARCHAR2(2000) )"},
        {kOracle, 4000, 2001, "CREATE TABLE orders( \"VARCHAR(9999)\" VARCHAR2(4000), w NCLOB )"},
        {kOracle, 4000, 2000, nullptr},
        {kSqlServer, 8001, 8001, "CREATE TABLE [orders]( [VARCHAR(9999)] CLOB, [w] NCLOB )"},
        {kMySql, 255, 256, "CREATE TABLE `orders`( `VARCHAR(9999)` VARCHAR(255), `w` LONGBLOB )"},
        {kDb2, 9000, 9000, nullptr},
    };
    for (const auto& c : cases) {
        Family family(host, c.provider, {Column(u"VARCHAR(9999)", IT_TEXT, c.narrow), Column(u"w", IT_WTEXT, c.wide)});
        family.RefuseTheCatalog();
        family.server.Refuse("CREATE TABLE", ScriptedFailure(), 1);
        if (c.retry) {
            family.orders.Create();
            EXPECT_EQ(family.Ddl().back(), c.retry);
        } else {
            EXPECT_THROW(family.orders.Create(), DriverError);
        }
        EXPECT_EQ(family.Ddl().size(), c.retry ? 3u : 2u) << c.provider;
    }
}

TEST_F(FamilyCreation, ADropOverlooksOnlyThatTheTableIsMissing) {
    const struct {
        const char* provider;
        CProviderError refusal;
        bool dropped;
    } cases[] = {
        {kOracle, {ado::kDbErrorsInCommand, "ORA-00942: table or view does not exist", "42000", 942}, true},
        {kOracle, {ado::kDbErrorsInCommand, "ORA-01031: insufficient privileges", "42000", 1031}, false},
        {kSqlServer, ScriptedFailure(ado::kDbNoTable), true},
        {kSqlServer, {ado::kDbErrorsInCommand, "Database cannot be opened.", "42000", 942}, false},
    };
    for (const auto& c : cases) {
        Family family(host, c.provider);
        family.RefuseTheCatalog();
        family.server.Refuse("DROP TABLE", c.refusal);
        if (c.dropped) {
            EXPECT_NO_THROW(family.orders.Drop());
        } else {
            EXPECT_TRUE(Says(FailureOf([&] { family.orders.Drop(); }), c.refusal.what()));
        }
        EXPECT_EQ(family.Ddl().size(), 1u);
    }
}

TEST_F(FamilyCreation, ANewTableThatCannotBeOpenedIsDroppedAgain) {
    for (const bool throughSql : {false, true}) {
        Family family(host, kSqlServer);
        if (throughSql) family.RefuseTheCatalog();
        family.server.Refuse("SELECT");
        const DriverError error = FailureOf([&] { family.orders.Create(); });
        EXPECT_TRUE(Says(error, throughSql ? "<Order book> was created with SQL but cannot be opened"
                                           : "<Order book> was created through the catalogue but cannot be opened"));
        EXPECT_TRUE(throughSql ? family.Ddl().back() == "DROP TABLE [orders]" : family.server.catalog.tables.empty());
    }
}

TEST_F(FamilyCreation, AKeyThatCannotBeMadeTakesTheTableAwayOnlyWhenItIsUnique) {
    const struct {
        bool throughSql;
        bool unique;
    } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const auto& c : cases) {
        Column key = CompositeKey(u"by slot", {u"day", u"slot"});
        if (c.unique) key.Unique();
        Family family(host, kSqlServer, {Column(u"day", IT_INT4), Column(u"slot", IT_INT4), key});
        if (c.throughSql) {
            family.RefuseTheCatalog();
            family.server.Refuse("INDEX [by slot]");
        } else {
            family.server.calls.Fail("Indexes.Append");
        }
        const std::string what = std::string(c.throughSql ? "SQL, " : "catalogue, ") + (c.unique ? "unique" : "not");
        if (c.unique) {
            EXPECT_THROW(family.orders.Create(), DriverError) << what;
        } else {
            EXPECT_NO_THROW(family.orders.Create()) << what;
        }
        if (c.throughSql) {
            EXPECT_EQ(family.Ddl().back() == "DROP TABLE [orders]", c.unique) << what;
        } else {
            EXPECT_EQ(family.server.catalog.tables.empty(), c.unique) << what;
        }
    }
}

TEST_F(FamilyCreation, IsRefusedInsideATransactionWhereTheSchemaChangeWouldCommitIt) {
    for (const char* provider : {kOracle, kMySql, kSqlServer}) {
        Family family(host, provider);
        family.connection.Begin();
        const bool commits = provider != kSqlServer;
        for (const auto& change : {std::function<void()>([&] { family.orders.Create(); }),
                                   std::function<void()>([&] { family.orders.Drop(); })}) {
            if (commits) {
                EXPECT_EQ(FailureOf(change).code, 170234u) << provider;
            } else {
                EXPECT_NO_THROW(change()) << provider;
            }
        }
        family.connection.Rollback();
        // A refused change reaches the provider neither as SQL nor through the catalogue.
        const bool untouched = family.Ddl().empty() && family.server.calls.nCount("Tables.") == 0;
        EXPECT_EQ(untouched, commits) << provider;
    }
}

using FamilyWrites = HostTest;

TEST_F(FamilyWrites, OracleTextsTellWhyAWriteWasRefused) {
    const struct {
        const char *provider, *text;
        ErrorKind kind;
    } cases[] = {
        {kOracle, "ora-00001: unique constraint violated", ErrorKind::Duplicate},
        {kOracle, "ORA-02299: duplicate keys found", ErrorKind::Duplicate},
        {kOracle, "ORA-02290: check constraint violated", ErrorKind::Integrity},
        {kOracle, "ORA-02291: parent key not found", ErrorKind::Integrity},
        {kOracle, "ORA-02292: child record found", ErrorKind::Integrity},
        {kOracle, "ORA-01653: unable to extend table", ErrorKind::General},
        {kDb2, "ORA-00001: unique constraint violated", ErrorKind::General},
    };
    for (const auto& c : cases) {
        Family family(host, c.provider, {Column(u"n", IT_INT4)});
        family.orders.Open();
        family.server.calls.Fail("Recordset.Update", {E_FAIL, c.text});
        const DriverError error = FailureOf([&] { family.orders.AddRecord({{u"n", 1}}); });
        EXPECT_EQ(error.kind, c.kind) << error.what();
        EXPECT_TRUE(c.kind == ErrorKind::General || error.table == u"Order book");
        EXPECT_EQ(family.server.calls.nCount("Recordset.CancelUpdate"), 1u);
    }
}

TEST_F(FamilyWrites, AnIdentifierIsNotForcedWhereTheFamilyWouldRefuse) {
    constexpr uint32_t kWritten = 0, kNotOnSqlServer = 170191, kNotOnAccess = 170192;
    const struct {
        const char* provider;
        uint32_t onAdd, onModify;
    } cases[] = {
        {kSqlServer, kNotOnSqlServer, kNotOnSqlServer},
        {kAccess, kWritten, kNotOnAccess},
        {kOracle, kWritten, kWritten},
    };
    for (const auto& c : cases) {
        Family family(host, c.provider);
        family.server.catalog.table("orders").rows = {{Value::Integer(1), Value::Text("pen")}};
        family.orders.Open();
        for (const auto& [write, code] : {std::pair(&CHostTable::Modify, c.onModify), {&CHostTable::Add, c.onAdd}}) {
            for (const WriteOption option : {WriteOption::ForceIdentifier, WriteOption::SetIdentifier}) {
                family.orders.First(u"id");
                family.orders.Set({{u"id", 9}});
                family.server.ForgetWhatWasSent();
                const auto run = [&] { (family.orders.*write)(option); };
                EXPECT_EQ(code == kWritten ? (run(), kWritten) : FailureOf(run).code, code) << c.provider;
                EXPECT_EQ(family.server.calls.nCount("Recordset.Update"), code == kWritten ? 1u : 0u);
            }
        }
    }
}

}  // namespace
}  // namespace korvan::test
