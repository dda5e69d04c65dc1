// The catalogue queries by their exact texts, and the framework's own listings, which the OLE DB driver replaces.
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>

#include "datamodel/descriptions/table_desc.h"
#include "foundation/text/host_string.h"
#include "host/library.h"
#include "oledb/connection/ado_types.h"
#include "oledb/oledb_test.h"
#include "sql/catalogue/create_table_keys.h"
#include "sql/catalogue/oracle_catalogue.h"
#include "sql/functions/sql_connection.h"
#include "standins/runtime/host_table.h"
#include "standins/runtime/table_declaration.h"
#include "support/databases/fresh_database.h"

namespace korvan {
namespace {

using adostandin::Value;
using enum CatalogueOption;

/// Makes `server` answer a query with rows of texts.
void AnswerTexts(CScriptedProvider& server, std::string_view sqlPart, const Texts& names,
                 const std::vector<Texts>& rows, ado::DataTypeEnum type = ado::adVarWChar) {
    std::vector<adostandin::ColumnInfo> columns;
    for (const std::string& name : names) columns.push_back({name, type, 30});
    std::vector<std::vector<Value>> values;
    for (const Texts& row : rows) {
        values.emplace_back();
        // An empty text becomes a default Value, not a text of no length, so a row can lack one of
        // its columns.
        for (const std::string& text : row) values.back().push_back(text.empty() ? Value() : Value::Text(text));
    }
    server.Answer(sqlPart, columns, values);
}

// Holds what the catalogue tests share: the driver's SQL functions, reached through functions(),
// and the list into which a listing is written and which Listed gives back as UTF-8 for
// comparison.
class CatalogueTest : public OledbTest {
protected:
    CSqlConnection& functions() { return *driver->pGetSqlConnection(); }
    std::string Listed() const { return ToUtf8(list.wideText()); }

    CTypedValue list;
};

const std::string kSystemOwners =
    "('AURORA$ORB$UNAUTHENTICATED','AURORA$JIS$UTILITY$','OSE$HTTP$ADMIN','CTXSYS','DBSNMP','DIP','DMSYS','EXFSYS',"
    "'LBACSYS','MDDATA','MDSYS','MGMT_VIEW','MTSSYS','ODM','ODM_MTR','OLAPSYS','OWBSYS','ORDPLUGINS','ORDSYS','OUTLN',"
    "'SI_INFORMTN_SCHEMA','SYS','SYSMAN','SYSTEM','TSMSYS','WK_TEST','WKSYS','WKPROXY','WMSYS','XDB')";
const std::string kOracleTables = "SELECT OWNER,TABLE_NAME,'TABLE' AS TYPE FROM SYS.ALL_TABLES";

using OracleCatalogue = CatalogueTest;

TEST_F(OracleCatalogue, IsAskedForTheKindsOfObject) {
    const std::string views = "SELECT OWNER,VIEW_NAME AS TABLE_NAME,'VIEW' AS TYPE FROM SYS.ALL_VIEWS";
    const std::string synonyms =
        " UNION SELECT OWNER, SYNONYM_NAME AS TABLE_NAME,'SYNONYM' AS TYPE FROM SYS.ALL_SYNONYMS";
    const std::string procedures =
        "SELECT OWNER,NAME AS TABLE_NAME, TYPE FROM SYS.ALL_SOURCE WHERE TYPE IN ('PROCEDURE','FUNCTION') "
        "GROUP BY OWNER,NAME,TYPE";
    // An absent owner excludes the system owners, while an empty one asks for OWNER = ''. A given
    // owner is put in upper case with its quotes doubled, so o'neil becomes 'O''NEIL', but views
    // ignore it. When tables and system tables are both wanted, owners aren't filtered. No options
    // at all mean tables, yet Sorted and Detailed without a kind of object give no query.
    const struct {
        CatalogueOptions options;
        std::optional<std::u16string_view> owner;
        std::string sql;
    } cases[] = {
        {{}, {}, kOracleTables + " WHERE OWNER NOT IN " + kSystemOwners},
        {SystemTables, {}, kOracleTables + " WHERE OWNER IN " + kSystemOwners},
        {Tables, u"o'neil", kOracleTables + " WHERE OWNER = 'O''NEIL'"},
        {Tables, u"", kOracleTables + " WHERE OWNER = ''"},
        {Views, u"scott",
         views + " WHERE OWNER NOT IN " + kSystemOwners + synonyms +
             " WHERE TABLE_OWNER IS NULL OR TABLE_OWNER NOT IN " + kSystemOwners},
        {Procedures, {}, procedures},
        {{Tables, SystemTables, Views, Procedures, Sorted},
         {},
         kOracleTables + " UNION " + views + synonyms + " UNION " + procedures + " ORDER BY OWNER,TABLE_NAME,TYPE"},
        {{Sorted, Detailed}, {}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ToUtf8(BuildOracleCatalogQuery(c.options, c.owner)), c.sql);
}

TEST_F(OracleCatalogue, ListsTheUsersObjectsAsSqlNamesThem) {
    CScriptedProvider server("OraOLEDB.Oracle");
    const auto connection = pConnection({.provider = u"OraOLEDB.Oracle", .dataSource = u"sales", .user = u"scott"});
    // The same columns may arrive as narrow or as wide text, and both must give the same listing.
    for (const ado::DataTypeEnum type : {ado::adVarChar, ado::adVarWChar}) {
        AnswerTexts(
            server, "SYS.ALL_", {"OWNER", "TABLE_NAME", "TYPE"},
            {{"SCOTT", "EMP", "TABLE"}, {"SCOTT", "", "TABLE"}, {"PUBLIC", "DUAL", "SYNONYM"}, {"HR", "Été 2", "VIEW"}},
            type);
        server.ForgetWhatWasSent();
        ASSERT_TRUE(functions().bListObjects(list, *connection, nullptr, Procedures, &error))
            << ToUtf8(error.pGetFullText());
        // The options ask for procedures, yet the query sent is for tables, with the connection's
        // user, scott, in upper case as the owner.
        EXPECT_EQ(server.SqlTexts(), Texts{kOracleTables + " WHERE OWNER = 'SCOTT'"});
        // The row without a table name is dropped, the owner PUBLIC is left out before DUAL, and
        // only the name that needs quotes in SQL gets them.
        EXPECT_EQ(Listed(), "SCOTT.EMP\r\nDUAL\r\nHR.\"Été 2\"");
    }
    ASSERT_TRUE(functions().bListObjects(list, *connection, nullptr, {Views, Detailed}, &error));
    // A detailed line has four fields, the SQL name, an empty one, the owner and the type, so
    // PUBLIC does show up here.
    EXPECT_EQ(Listed(), "SCOTT.EMP\t\tSCOTT\tTABLE\r\nDUAL\t\tPUBLIC\tSYNONYM\r\nHR.\"Été 2\"\t\tHR\tVIEW");

    server.calls.Fail("Recordset.Move");
    EXPECT_FALSE(functions().bListObjects(list, *connection, nullptr, Tables, &error));
    EXPECT_TRUE(list.bIsNull());
    EXPECT_NE(error.nGetErrorCode(), 0u);
}

using InformationSchema = CatalogueTest;

TEST_F(InformationSchema, IsAskedForTheTablesOfEachSchema) {
    CScriptedProvider server("SQLOLEDB");
    const auto connection = pOpenConnection(u"SQLOLEDB");
    AnswerTexts(server, "SCHEMATA", {"SCHEMA_NAME"}, {{"O'Neil"}, {"dbo"}});
    AnswerTexts(server, ".TABLES", {"TABLE_NAME"}, {});
    // The query for dbo also contains .TABLES; it gets these two rows, and the other schema gets
    // none.
    AnswerTexts(server, "'dbo'", {"TABLE_NAME"}, {{"a"}, {"b"}});
    server.ForgetWhatWasSent();

    CHostString text;
    ASSERT_TRUE(functions().nListTablesText(text, *connection, {Tables, Views, SystemTables, Sorted}, &error));
    // The provider names O'Neil first, but Sorted puts dbo ahead, an order that ignores case, as a
    // capital O comes before a small d by code. A schema without tables keeps its line, with a tab
    // after the name.
    EXPECT_EQ(ToUtf8(text.view()), "dbo\ta\tb\r\nO'Neil\t");
    const std::string tablesOf =
        "SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE (TABLE_TYPE='BASE TABLE' OR TABLE_TYPE='SYSTEM TABLE' "
        "OR TABLE_TYPE='VIEW') AND TABLE_SCHEMA = ";
    EXPECT_EQ(server.SqlTexts(),
              (Texts{"SELECT SCHEMA_NAME FROM INFORMATION_SCHEMA.SCHEMATA ORDER BY SCHEMA_NAME",
                     tablesOf + "N'dbo' ORDER BY TABLE_NAME", tablesOf + "N'O''Neil' ORDER BY TABLE_NAME"}));

    ASSERT_TRUE(functions().nListTablesText(text, *connection, Sorted, &error));
    EXPECT_EQ(ToUtf8(text.view()), "O'Neil\tdbo");

    server.Refuse("'dbo'");
    EXPECT_FALSE(functions().nListTablesText(text, *connection, Tables, &error));
    // The text read before the failure stays: O'Neil was finished, then dbo was refused.
    EXPECT_EQ(ToUtf8(text.view()), "O'Neil\t");
}

TEST_F(InformationSchema, GivesTheFrameworkItsObjectList) {
    CScriptedProvider server("SQLOLEDB");
    const auto connection = pOpenConnection(u"SQLOLEDB");
    AnswerTexts(server, ".TABLES", {"TABLE_NAME", "TABLE_SCHEMA", "TABLE_TYPE"},
                {{"Zoo", "dbo", "BASE TABLE"}, {"best", "dbo", "VIEW"}});
    server.ForgetWhatWasSent();
    const auto bList = [&](const char16_t* condition, CatalogueOptions options) {
        // The qualified name calls the framework's version and bypasses the override of the OLE DB
        // driver.
        return functions().CSqlConnection::bListObjects(list, *connection, condition, options, &error);
    };

    ASSERT_TRUE(bList(u"AND TABLE_NAME <> 'x'", Views));
    EXPECT_EQ(Listed(), "dbo.Zoo\r\ndbo.best");
    ASSERT_TRUE(bList(nullptr, Procedures));
    EXPECT_EQ(Listed(), "");
    // Two listings but one query: asked for procedures alone, the framework succeeds with an empty
    // list and sends nothing.
    EXPECT_EQ(server.SqlTexts(),
              Texts{"SELECT TABLE_NAME, TABLE_SCHEMA, TABLE_TYPE FROM INFORMATION_SCHEMA.TABLES WHERE "
                    "TABLE_TYPE='VIEW' AND TABLE_NAME <> 'x' ORDER BY TABLE_SCHEMA, TABLE_NAME"});
    ASSERT_TRUE(bList(nullptr, {Tables, Views, Sorted, Detailed}));
    // Sorting ignores case, which puts best before Zoo, and BASE TABLE is shown as TABLE. The
    // schema is the second field here and the third one is empty.
    EXPECT_EQ(Listed(), "best\tdbo\t\tVIEW\r\nZoo\tdbo\t\tTABLE");

    server.calls.Fail("Recordset.Move");
    EXPECT_FALSE(bList(nullptr, Tables));
}

TEST(CreateTableText, YieldsItsForeignKeysAndNothingElse) {
    const auto keysIn = [](std::u16string_view text) {
        CWideString lines;
        for (const ForeignKey& key : ParseCreateTableForeignKeys(text)) AppendForeignKeyLine(lines, key, Detailed);
        return ToUtf8(lines);
    };
    const std::u16string key = u"CONSTRAINT `k` FOREIGN KEY (`a`) REFERENCES `t` (`b`)";
    // The fields are the constraint, the table and column it refers to, 0,N, the key's own table,
    // which this text doesn't name, its column and 0,1. The two codes that each case adds are the
    // action on update and then the one on delete.
    const std::string line = "k\tt\tb\t0,N\t\ta\t0,1\t";
    // RESTRICT on delete with CASCADE on update gives 2022 and 2021, so the update code comes
    // first although the text has it last. NO ACTION gives 2020, CASCADE 2022, and RESTRICT, SET
    // DEFAULT and a missing clause all give 2021.
    const std::pair<std::u16string, std::string> cases[] = {
        {key + u" ON DELETE RESTRICT ON UPDATE CASCADE", line + "2022\t2021"},
        {key + u" on delete set default on update no action", line + "2020\t2021"},
        {u"`x` int COMMENT 'a\\' " + key + u" ''s', " + key, line + "2021\t2021"},
        {u"CONSTRAINT `c` CHECK (`a` > 0), CONSTRAINT `d` FOREIGN KEY (a), " + key, line + "2021\t2021"},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(keysIn(text), lines) << ToUtf8(text);

    const std::u16string whole = u"'\\'' " + key;
    // Cuts the text at every length short of the full one, also within the quoted string and right
    // after its backslash. The closing bracket is the last character, so no cut holds a complete
    // key.
    for (size_t length = 0; length < whole.size(); ++length) EXPECT_EQ(keysIn(whole.substr(0, length)), "");
}

using DriverCatalogue = CatalogueTest;

TEST_F(DriverCatalogue, WaitsForTheLibraryLock) {
    CScriptedProvider server("SQLOLEDB");
    const auto description = runtime::pDescribeConnection({.provider = u"SQLOLEDB", .dataSource = u"sales"});
    IConnectionDescription* const sales = description.get();
    const uint32_t tables = CatalogueOptions(Tables).bits();
    CHostString names;
    IErrorState* none = nullptr;
    IAccessEntryPoints* const entry = driver->pGetEntryPointsForHost(
        sales, runtime::DeclareTable(u"Order", {runtime::Column(u"id", IT_INT4)}).get(), &none);
    ASSERT_NE(entry, nullptr);
    runtime::CHostHandle handle(1, 1);
    const std::function<Bool32(IErrorState**)> operations[] = {
        [&](IErrorState** out) { return driver->bListObjectsForHost(&list, sales, tables, out); },
        [&](IErrorState** out) { return driver->bListTableNamesForHost(&names, sales, tables, out); },
        [&](IErrorState** out) { return driver->bGetTypeCatalogue(sales, &list, out); },
        [&](IErrorState** out) { return driver->bLockTables(sales, u"t", out); },
        [&](IErrorState** out) { return driver->bUnlockTables(sales, u"t", out); },
        [&](IErrorState** out) { return driver->bOpenTableRows(&list, sales, u"t", 0, out); },
        [&](IErrorState** out) { return driver->bGetTableStructureTextForHost(&list, u"*", nullptr, sales, 0, out); },
        [&](IErrorState** out) { return driver->bNotSupported(0, 0, 0, 0, 0, out); },
        [&](IErrorState** out) { return driver->bTableOperationNotSupported(0, 0, 0, 0, u"t", 0, 0, 0, out); },
        [&](IErrorState** out) { return entry->bNotOfferedA(&handle, out); },
        [&](IErrorState** out) { return entry->bNotOfferedB(&handle, out); },
        [&](IErrorState** out) { return entry->bNotOfferedC(&handle, 0, 0, 0, 0, 0, 0, out); },
    };
    for (size_t i = 0; i < std::size(operations); ++i) {
        IErrorState* out = nullptr;
        // Declared outside the block that holds the lock. The destructor of a future from
        // std::async waits for its task, so inside the block it would wait for a thread that is
        // itself waiting for the lock.
        std::future<Bool32> answer;
        {
            const CLibraryLock held;
            answer = std::async(std::launch::async, [&] { return operations[i](&out); });
            EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << i;
        }
        // The lock is free by now, so the operation can finish. Its answer isn't checked, but a
        // state that it hands out must be released.
        answer.get();
        if (out) out->Release();
    }
    entry->nRelease();
}

TEST_F(DriverCatalogue, AnswersWhatTheHostAsksOfNothing) {
    CSqlConnection& sql = functions();
    const uint32_t unknown = 99;
    // None of the three calls succeeds for the unknown number, and only bListTableColumns hands
    // out a state, whose error code is 0.
    const struct {
        std::function<Bool32(IErrorState**)> ask;
        bool handsState;
    } cases[] = {
        {[&](IErrorState** out) { return sql.bListConnectionObjects(&list, unknown, nullptr, 1, out); }, false},
        {[&](IErrorState** out) { return sql.bLoadTypeCatalogue(&list, unknown, 0, out); }, false},
        {[&](IErrorState** out) { return sql.bListTableColumns(&list, unknown, u"t", 0, out); }, true},
    };
    for (const auto& c : cases) {
        IErrorState* out = nullptr;
        EXPECT_FALSE(c.ask(&out));
        EXPECT_EQ(out != nullptr, c.handsState);
        if (!out) continue;
        EXPECT_EQ(out->nGetErrorCode(), 0u);
        out->Release();
    }

    // Starts as a null integer, so that the string type and the empty text must come from the
    // call.
    list = CTypedValue::Null(HT_INT4);
    EXPECT_TRUE(sql.CSqlConnection::bLoadTypeCatalogue(&list, unknown, 0, nullptr));
    EXPECT_EQ(list.nGetTypeWord(), HT_STRING);
    EXPECT_EQ(Listed(), "");

    IErrorState* out = nullptr;
    EXPECT_FALSE(driver->CDriver::bListProviders(&list, &out));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->nGetErrorCode(), static_cast<uint32_t>(ErrorId::NotSupported));
    EXPECT_EQ(out->nGetCode(), ErrorKind::NotSupported);
    EXPECT_TRUE(Holds(out->pGetFullText(), u"IEKVOLDB=5.6\r\n"));
    out->Release();
}

TEST_F(DriverCatalogue, CodesTheProvidersTypesForTheHost) {
    using namespace ado;
    // The flag isLong matters for binary and text types: adVarBinary is 5 but 4 when long, and
    // adVarWChar is 20 but 7 when long. The types adLongVarBinary and adLongVarWChar give 4 and 7
    // without the flag.
    const struct {
        uint32_t code;
        bool isLong;
        std::vector<int32_t> types;
    } cases[] = {
        {1, false, {adBoolean}},
        {2, false, {adTinyInt, adUnsignedTinyInt}},
        {3, false, {adBigInt, adUnsignedBigInt, adFileTime}},
        {4, false, {adLongVarBinary, adUserDefined}},
        {4, true, {adBinary, adVarBinary}},
        {5, false, {adBinary, adVarBinary}},
        {7, false, {adLongVarChar, adLongVarWChar, 141}},
        {7, true, {adBSTR, adVariant, adGUID, adChar, adWChar, adVarChar, adVarWChar}},
        {10, false, {adNumeric, adVarNumeric}},
        {11, false, {adCurrency, adDecimal}},
        {12, false, {adInteger, adError, adUnsignedInt}},
        {13, false, {adSmallInt, adUnsignedSmallInt}},
        {14, false, {adSingle}},
        {16, false, {adDouble}},
        {17, false, {adDate, adDBDate}},
        {18, false, {adDBTime, 145}},
        {19, false, {adDBTimeStamp, 146}},
        {20, false, {adBSTR, adVariant, adGUID, adChar, adWChar, adVarChar, adVarWChar}},
    };
    CScriptedProvider sqlServer("SQLOLEDB"), oracle("MSDAORA");
    const auto onSqlServer = pOpenConnection(u"SQLOLEDB");
    const auto onOracle = pOpenConnection(u"MSDAORA");
    // These types have a code on the SQL Server connection only; the same call on the Oracle
    // connection must throw.
    const int32_t sqlServerOnly[] = {adUserDefined, 141, 145, 146};
    for (const auto& c : cases) {
        for (const int32_t type : c.types) {
            EXPECT_EQ(nCatalogTypeCode(*onSqlServer->GetAdoConnection(), type, c.isLong), c.code) << type;
            if (std::ranges::find(sqlServerOnly, type) != std::end(sqlServerOnly)) {
                EXPECT_THROW(nCatalogTypeCode(*onOracle->GetAdoConnection(), type, c.isLong), _CXErrorModule17);
            } else {
                EXPECT_EQ(nCatalogTypeCode(*onOracle->GetAdoConnection(), type, c.isLong), c.code) << type;
            }
        }
    }
    for (const int32_t type : {adIDispatch, adChapter}) {
        EXPECT_THROW(nCatalogTypeCode(*onSqlServer->GetAdoConnection(), type, false), _CXErrorModule17) << type;
    }
}

TEST_F(DriverCatalogue, ReadsTheCreateTableTextOnMySqlAlone) {
    CScriptedProvider server("SQLOLEDB");
    const auto connection = pOpenConnection(u"SQLOLEDB");
    server.ForgetWhatWasSent();
    // The value 7 shows whether the list was touched: on this provider the call succeeds without
    // sending a query or writing a result.
    list = 7;
    EXPECT_TRUE(driver->CDriver::bGetTableStructureText(*connection, u"orders", nullptr, list, Detailed, &error));
    EXPECT_EQ(list.nGetType(), HT_INT4);
    EXPECT_EQ(server.SqlTexts(), Texts{});
}

class ShowCreateTable : public CatalogueTest, public testing::WithParamInterface<test::DatabaseTraits> {
protected:
    bool bRead(std::u16string_view name, CatalogueOptions options = Detailed, ITableDesc* table = nullptr) {
        return driver->CDriver::bGetTableStructureText(*connection, name, table, list, options, &error);
    }

    // The order of the members matters: source refers into database, connection is built from
    // source, and as the last one declared, connection is destroyed first.
    test::CFreshDatabase database{GetParam()};
    const test::DataSource& source = database.source();
    const Ref<CConnectionOledb> connection = pConnection({.provider = source.provider,
                                                          .dataSource = source.name,
                                                          .database = source.database,
                                                          .user = source.user,
                                                          .password = source.password});
};
KV_ON_DATABASES_WITH(ShowCreateTable, hasShowCreateTable);

TEST_P(ShowCreateTable, GivesTheFrameworkItsForeignKeys) {
    test::CFreshDatabase elsewhere(GetParam());
    const std::string other = ToUtf8(elsewhere.source().database);
    elsewhere.sql().Run("CREATE TABLE zones (x INT, y INT, PRIMARY KEY (x, y))");
    database.sql().Run("CREATE TABLE `cli``ents` (id INT PRIMARY KEY, shop INT, UNIQUE KEY id_shop (id, shop))");
    // In this raw string the comment holds a doubled quote, the word CONSTRAINT and an escaped
    // backslash before its closing quote. Neither that word nor the column named CONSTRAINT may be
    // taken for the start of a constraint.
    database.sql().Run(R"(CREATE TABLE orders (
        `CONSTRAINT` INT COMMENT 'it''s no CONSTRAINT \\', client INT, shop INT, x INT, y INT,
        CONSTRAINT positive CHECK (x > 0),
        CONSTRAINT `a``1` FOREIGN KEY (`CONSTRAINT`) REFERENCES `cli``ents` (id) ON DELETE SET NULL ON UPDATE CASCADE,
        CONSTRAINT b FOREIGN KEY (client, shop) REFERENCES `cli``ents` (id, shop) ON DELETE NO ACTION,
        CONSTRAINT c FOREIGN KEY (x, y) REFERENCES )" +
                       other + ".zones (x, y) ON DELETE CASCADE)");
    database.sql().Run("CREATE VIEW recent AS SELECT x FROM orders");
    // Collects the names of the table's composite keys in order; at() throws when there are too
    // few. MySQL adds an index for the columns of a foreign key that has none, which is how orders
    // comes to have two.
    const auto compositeKeyOf = [&](const char16_t* table, uint32_t index) {
        const Ref<CTableDesc> description = driver->pCreateOpenedTableDesc(table, *connection, &error);
        std::vector<std::string> names;
        for (const auto& key : description->keys()) {
            if (key->bIsCompositeKey()) names.push_back(ToUtf8(key->pszGetName()));
        }
        return names.at(index);
    };
    const auto linesWith = [&](const std::string& name, const std::string& clientShop, const std::string& xy) {
        const std::string a = "a`1\tcli`ents\tid\t0,N\t" + name + "\tCONSTRAINT\t0,1\t2022\t2023";
        const std::string b = "b\tcli`ents\t" + compositeKeyOf(u"cli`ents", 0) + "\t0,N\t" + name + "\t" + clientShop +
                              "\t0,1\t2021\t2020";
        const std::string c = "c\t" + other + ".zones\tx,y\t0,N\t" + name + "\t" + xy + "\t0,1\t2021\t2022";
        return a + "\r\n" + b + "\r\n" + c;
    };

    ASSERT_TRUE(bRead(u"orders")) << ToUtf8(error.pGetFullText());
    EXPECT_EQ(Listed(), linesWith("orders", compositeKeyOf(u"orders", 0), compositeKeyOf(u"orders", 1)));

    using runtime::Column;
    // The declaration is called Order, is stored as orders, and now supplies the names: its key
    // Place covers x and y in spite of the different case, while client and shop have no declared
    // key and are listed as columns.
    const auto declared = runtime::DeclareTable(
        u"Order", {Column(u"X", IT_INT4), Column(u"Y", IT_INT4), runtime::CompositeKey(u"Place", {u"X", u"Y"})},
        u"orders");
    ASSERT_TRUE(bRead(u"Order", Detailed, declared.get()));
    EXPECT_EQ(Listed(), linesWith("Order", "client,shop", "Place"));

    ASSERT_TRUE(bRead(u"orders", {}));
    EXPECT_EQ(Listed(), "");
    // The 7 survives for a view, where the call succeeds without a result, whereas a missing table
    // makes it fail.
    list = 7;
    EXPECT_TRUE(bRead(u"recent") && list.nGetType() == HT_INT4);
    EXPECT_FALSE(bRead(u"missing"));
    // Has to come before elsewhere is destroyed at the end of this body: MySQL refuses to drop a
    // table to which a foreign key still refers, and orders refers to zones.
    database.sql().Run("DROP TABLE orders");
}

}  // namespace
}  // namespace korvan
