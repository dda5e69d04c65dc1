// What a program can learn about a data source: its objects, columns, foreign keys and types; and the providers.
#include <algorithm>

#include "foundation/text/host_string.h"
#include "scenarios/scenario.h"
#include "standins/ado/scripted/scripted_provider.h"

namespace korvan::test {
namespace {

using adostandin::CCallScript;
using adostandin::CScriptedProvider;
using enum CatalogueOption;

// The line break separates lines and does not end them: "a\r\nb" gives two lines, "a\r\n" gives
// "a" and an empty one, and an empty text gives none at all.
Lines LinesOf(std::u16string_view text) {
    Lines lines;
    for (size_t start = 0; !text.empty() && start <= text.size();) {
        // Without a further break, find returns npos, which min turns into the end of the text.
        // The next start is then past the end and stops the loop.
        const size_t end = std::min(text.find(u"\r\n", start), text.size());
        lines.push_back(ToUtf8(text.substr(start, end - start)));
        start = end + 2;
    }
    return lines;
}

/// The lines that `ask(CTypedValue*, IErrorState**)` answers.
template <class Ask>
Lines Answer(Ask ask) {
    // The value starts as a NULL of another type, so finding HT_STRING afterwards shows that the
    // call itself set it, even when the list is empty.
    CTypedValue text = CTypedValue::Null(HT_INT4);
    Checked([&](IErrorState** error) { return ask(&text, error); });
    EXPECT_EQ(text.nGetTypeWord(), HT_STRING);
    return LinesOf(text.wideText());
}

Lines Objects(CHostConnection& connection, CatalogueOptions options) {
    return Answer([&](CTypedValue* list, IErrorState** error) {
        return connection.driver().bListObjectsForHost(list, connection.description(), options.bits(), error);
    });
}

// The name "*" asks for the keys of all tables. With a table description, that table is used and
// not the name, as ListsForeignKeysFromAndToATable checks.
Lines ForeignKeys(CHostConnection& connection, const char16_t* name, CatalogueOptions options = {},
                  ITableDesc* table = nullptr) {
    return Answer([&](CTypedValue* text, IErrorState** error) {
        return connection.driver().bGetTableStructureTextForHost(text, name, table, connection.description(),
                                                                 options.bits(), error);
    });
}

// This call fills a CHostString and not a typed value, so it cannot go through Answer.
Lines Schemas(CHostConnection& connection, CatalogueOptions options) {
    CHostString list;
    Checked([&](IErrorState** error) {
        return connection.driver().bListTableNamesForHost(&list, connection.description(), options.bits(), error);
    });
    return LinesOf(list.view());
}

bool bHas(const Lines& lines, std::string_view line) { return std::ranges::find(lines, line) != lines.end(); }

class Catalogue : public Scenario {
protected:
    // By character code "M" (77) and "Z" (90) come before "a" (97), while without regard to case
    // "apples" comes before "Mangoes". The sorted and the unsorted lists therefore differ. The
    // view selects from "apples" and has to be created after it.
    void CreateObjects() {
        RunSql(std::string(R"(CREATE TABLE "apples" ("id" )") + traits().autoIdType + ")");
        // The unique key names the columns in the opposite order to the table, so a column list
        // taken from the key would not pass for one taken from the table.
        RunSql(
            R"(CREATE TABLE "Zoë's orders" ("unit price" INTEGER, "l'été" INTEGER, UNIQUE ("l'été", "unit price")))");
        RunSql(R"(CREATE TABLE "Mangoes" ("id" INTEGER))");
        RunSql(R"(CREATE VIEW "best apples" AS SELECT "id" FROM "apples")");
    }

    /// The line of a table's only foreign key.
    std::string KeyLine(const std::string& name, const std::string& table, const std::string& rest) const {
        // Where the database does not report the names of its constraints, the expected name is
        // made from the table, as in "FK_items_0". The fixed 0 holds only for a table with a
        // single foreign key.
        return (traits().reportsForeignKeyNames ? name : "FK_" + table + "_0") + "\t" + rest;
    }
};
KV_ON_EVERY_DATABASE(Catalogue);

TEST_P(Catalogue, ListsObjectsByKind) {
    // The database must start out empty, or the exact lists below could not match.
    EXPECT_EQ(Objects(connection, {Tables, Views, Sorted}), Lines{});
    CreateObjects();
    const struct {
        CatalogueOptions options;
        Lines lines;
    } cases[] = {
        {Tables, {"Mangoes", "Zoë's orders", "apples"}},
        {{Tables, Sorted}, {"apples", "Mangoes", "Zoë's orders"}},
        {{Tables, Views}, {"Mangoes", "Zoë's orders", "apples", "best apples"}},
        {{Tables, Views, Sorted, Detailed},
         {"apples\t\t\tTABLE", "best apples\t\t\tVIEW", "Mangoes\t\t\tTABLE", "Zoë's orders\t\t\tTABLE"}},
        {Views, {"best apples"}},
        {Procedures, {}},
        {{}, {}},
    };
    CSqlSession session(connection);
    // Each list is asked for twice, from the driver by connection description and from a session's
    // function by connection number, and both must agree. The function also gets the text "AND
    // 0=1", which is expected to leave the list as it is.
    for (const auto& c : cases) {
        EXPECT_EQ(Objects(connection, c.options), c.lines) << c.options.bits();
        const auto ask = [&](CTypedValue* list, IErrorState** error) {
            return session.functions().bListConnectionObjects(list, session.number(), u"AND 0=1", c.options.bits(),
                                                              error);
        };
        EXPECT_EQ(Answer(ask), c.lines) << c.options.bits();
    }

    // System tables differ between databases, so only one known name is looked for, or an empty
    // list is expected where the traits name none. Every line must still be of the right kind,
    // which keeps the tables created above out.
    const Lines system = Objects(connection, {SystemTables, Detailed});
    EXPECT_TRUE(traits().systemTable ? bHas(system, traits().systemTable + std::string("\t\t\tSYSTEM TABLE"))
                                     : system.empty());
    for (const std::string& line : system) EXPECT_TRUE(line.ends_with("\tSYSTEM TABLE")) << line;
}

TEST_P(Catalogue, KnowsATableAndItsColumns) {
    CreateObjects();
    EXPECT_TRUE(connection.bTableExists(u"Zoë's orders"));
    // A view counts as a table here.
    EXPECT_TRUE(connection.bTableExists(u"best apples"));
    EXPECT_FALSE(connection.bTableExists(u"pears"));

    CSqlSession session(connection);
    const auto columnsOf = [&](const char16_t* table) {
        return Answer([&](CTypedValue* list, IErrorState** error) {
            return session.functions().bListTableColumns(list, session.number(), table, 0, error);
        });
    };
    // The columns come in the table's order, not sorted. An unknown table is an error here,
    // whereas ForeignKeys answers an unknown name with an empty list.
    EXPECT_EQ(columnsOf(u"Zoë's orders"), (Lines{"unit price", "l'été"}));
    EXPECT_NE(FailureOf([&] { columnsOf(u"pears"); }).code, 0u);
}

TEST_P(Catalogue, ListsTheTypesOfAConnectionInUse) {
    const auto ask = [&](CTypedValue* list, IErrorState** error) {
        return host.driver().bGetTypeCatalogue(connection.description(), list, error);
    };
    EXPECT_EQ(FailureOf([&] { Answer(ask); }).code, 0u);

    connection.Connect();
    Lines types = Answer(ask);
    for (std::string& line : types) std::ranges::transform(line, line.begin(), ::tolower);
    // The whole line has to match, so the right type with another number fails too.
    EXPECT_TRUE(bHas(types, "varchar\t20")) << testing::PrintToString(types);
    EXPECT_TRUE(bHas(types, "date\t17")) << testing::PrintToString(types);
}

TEST_P(Catalogue, ListsSchemasWithTheirTables) {
    CreateObjects();
    if (!traits().hasInformationSchema) {
        EXPECT_NE(FailureOf([&] { Schemas(connection, Tables); }).code, 0u);
        return;
    }
    // Without options all schemas share one line, separated by tabs. Putting a tab at both ends
    // lets a whole name be found wherever it stands, and keeps a longer name that contains it from
    // matching.
    const Lines names = Schemas(connection, {});
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(("\t" + names[0] + "\t").find("\tinformation_schema\t"), std::string::npos);

    // The schema's name differs between databases, so the database itself is asked where "Mangoes"
    // landed.
    const std::string schema =
        sql().Row("SELECT TABLE_SCHEMA FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = 'Mangoes'");
    EXPECT_TRUE(bHas(Schemas(connection, Views), schema + "\tbest apples"));
    std::string line = schema;
    // INFORMATION_SCHEMA.TABLES holds views as well as tables, which corresponds to {Tables,
    // Views}. Its ORDER BY also settles the expected order, so the test does not depend on how a
    // database collates names.
    for (const std::string& table :
         sql().Rows("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = '" + schema +
                    "' ORDER BY TABLE_NAME")) {
        line += "\t" + table;
    }
    EXPECT_TRUE(bHas(Schemas(connection, {Tables, Views, Sorted}), line));
}

TEST_P(Catalogue, ListsForeignKeysFromAndToATable) {
    RunSql(R"(CREATE TABLE "clients" ("id" INTEGER PRIMARY KEY))");
    EXPECT_EQ(ForeignKeys(connection, u"*"), Lines{});
    // The primary key's order, "no", "shop", "année", is not the order of the columns. The key of
    // "items" pairs with it by position: "c" with "no", "a" with "shop", "b" with "année".
    RunSql(R"(CREATE TABLE "day's orders" ("shop" INTEGER, "année" INTEGER, "no" INTEGER, "client id" INTEGER,
        PRIMARY KEY ("no", "shop", "année"),
        CONSTRAINT "of client" FOREIGN KEY ("client id") REFERENCES "clients" ("id") ON DELETE CASCADE))");
    RunSql(R"(CREATE TABLE "items" ("a" INTEGER, "b" INTEGER, "c" INTEGER,
        CONSTRAINT "of_order" FOREIGN KEY ("c", "a", "b") REFERENCES "day's orders" ("no", "shop", "année")
        ON DELETE SET NULL ON UPDATE CASCADE))");
    // A line holds the key's name, the table referred to with its columns, and then the referring
    // table with its columns. Both column lists keep the order of the constraint, so that the
    // pairs stay readable.
    const std::string ofClient = KeyLine("of client", "day's orders", "clients\tid\t0,N\tday's orders\tclient id\t0,1");
    const std::string ofOrder = KeyLine("of_order", "items", "day's orders\tno,shop,année\t0,N\titems\tc,a,b\t0,1");

    EXPECT_EQ(ForeignKeys(connection, u"*"), (Lines{ofClient, ofOrder}));
    // Keys in both directions are listed: the table refers to "clients", and "items" refers to it.
    // Detailed adds one number for ON UPDATE and then one for ON DELETE. CASCADE is 2022 in both
    // lines, SET NULL is 2023, and a rule that is not given is 2021.
    EXPECT_EQ(ForeignKeys(connection, u"day's orders", Detailed),
              (Lines{ofClient + "\t2021\t2022", ofOrder + "\t2022\t2023"}));
    // The name is matched without regard to case.
    EXPECT_EQ(ForeignKeys(connection, u"CLIENTS"), Lines{ofClient});
    EXPECT_EQ(ForeignKeys(connection, u"pears"), Lines{});
    // The description stands for the database's "items", so the key of that table is expected
    // although the name passed is "clients".
    const Ref<ITableDesc> lines = DeclareTable(u"OrderLine", {Column(u"a", IT_INT4)}, u"items");
    EXPECT_EQ(ForeignKeys(connection, u"clients", {}, lines.get()), Lines{ofOrder});
}

TEST_P(Catalogue, FailsWhenItCannotBeRead) {
    CreateObjects();
    RunSql(R"(CREATE TABLE "pips" ("apple" INTEGER, FOREIGN KEY ("apple") REFERENCES "apples" ("id")))");
    // The type catalogue is only listed for a connection in use, so the connection is made before
    // any question is asked.
    connection.Connect();
    CSqlSession session(connection);
    std::vector<std::function<Lines()>> questions = {
        [&] {
            return Objects(connection, {Tables, Views, Detailed});
        },
        [&] { return ForeignKeys(connection, u"*", Detailed); },
        [&] { return Lines{connection.bTableExists(u"Mangoes") ? "exists" : "missing"}; },
        [&] {
            return Answer([&](CTypedValue* list, IErrorState** error) {
                return session.functions().bListTableColumns(list, session.number(), u"Zoë's orders", 0, error);
            });
        },
        [&] {
            return Answer([&](CTypedValue* list, IErrorState** error) {
                return host.driver().bGetTypeCatalogue(connection.description(), list, error);
            });
        },
    };
    if (traits().hasInformationSchema) questions.push_back([&] { return Schemas(connection, {Tables, Sorted}); });
    for (const auto& ask : questions) {
        // The answer without any failure is the measure. With its nth call failing, a question may
        // either still give this whole answer or throw an error with a code; a list that is merely
        // shorter fails the test.
        const Lines whole = ask();
        // Of a long catalogue, the calls further on only repeat.
        for (int n = 1; n <= 100; ++n) {
            CCallScript calls;
            calls.FailNth(n);
            try {
                EXPECT_EQ(ask(), whole) << "after a failure of " << calls.Calls().at(n - 1);
            } catch (const DriverError& error) {
                EXPECT_NE(error.code, 0u) << calls.Calls().at(n - 1);
            }
            // The question was answered in fewer than n calls, so no call is left to fail.
            if (!calls.bNthHasFailed()) break;
        }
    }

    // Here the failing calls are chosen by name and not by number, and the error itself is
    // checked: its wording for the views, its code for the foreign keys.
    CCallScript calls;
    calls.Fail("Views.");
    EXPECT_TRUE(FailureOf([&] { Objects(connection, {Tables, Views}); }).message.starts_with(u"The views cannot be"));
    calls.Fail("Keys.");
    EXPECT_EQ(FailureOf([&] { ForeignKeys(connection, u"*"); }).code, 170193u);
}

using LargeCatalogue = HostTest;

TEST_F(LargeCatalogue, IsReadWithTheSameCallsForEachTable) {
    CScriptedProvider server("SQLOLEDB");
    CHostConnection connection(host, {.provider = u"SQLOLEDB", .dataSource = u"sales"});
    // Brings the catalogue up to `count` tables and returns how many calls listing them takes.
    // Tables are only ever added, so the counts must not fall from one use to the next. Each table
    // has one key, to "t0", so both lists have `count` lines.
    const auto nCallsToList = [&](size_t count) {
        while (server.catalog.tables.size() < count) {
            const std::string name = "t" + std::to_string(server.catalog.tables.size());
            server.catalog.tables.push_back({.name = name, .foreignKeys = {{name, {"a"}, "t0", {"id"}}}});
        }
        server.ForgetWhatWasSent();
        EXPECT_EQ(Objects(connection, {Tables, Sorted}).size(), count);
        EXPECT_EQ(ForeignKeys(connection, u"*", Detailed).size(), count);
        return server.calls.nCount();
    };
    // The count of the first listing is dropped, so that whatever is done only once does not enter
    // `none`.
    nCallsToList(0);
    const size_t none = nCallsToList(0), one = nCallsToList(1);
    // The cost must grow in a straight line: if no table took 10 calls and one table took 16, then
    // 500 would have to take 10 + 500 * 6 = 3010.
    EXPECT_EQ(nCallsToList(500), none + 500 * (one - none));
}

class Providers : public HostTest {
protected:
    Lines List() {
        return Answer(
            [&](CTypedValue* list, IErrorState** error) { return host.driver().bListProviders(list, error); });
    }

    const std::string odbc = "OLE DB provider for ODBC drivers\tMSDASQL";
};

TEST_F(Providers, AreFollowedByTheFileFormatsOfTheNewestJet) {
    // Of the name of 70 characters, the list is expected to show the first 63.
    const CScriptedProvider accented("SQLOLEDB", "Données"), longName(std::string(70, 'n'), "Long");
    Lines installed = {odbc, "Données\tSQLOLEDB", "Long\t" + std::string(63, 'n')};
    EXPECT_EQ(List(), installed);

    // `installed` is captured by reference, so the providers added to it further down are part of
    // the later expectations. A format's line reads like "Lotus\tMicrosoft.Jet.OLEDB.4.0;Extended
    // Properties=Lotus WK4;".
    const auto withFormats = [&](const std::string& jet) {
        Lines lines = installed;
        for (const auto& [description, format] : {std::pair{"MS Excel", "Excel 8.0"},
                                                  {"dBase III", "dBase III"},
                                                  {"dBase IV", "dBase IV"},
                                                  {"dBase 5.0", "dBase 5.0"},
                                                  {"Lotus", "Lotus WK4"},
                                                  {"Paradox", "Paradox 5.x"},
                                                  {"HTML", "HTML Import"},
                                                  {"MS Exchange / Outlook", "Exchange 4.0"}}) {
            lines.push_back(description + ("\t" + jet) + ";Extended Properties=" + format + ";");
        }
        return lines;
    };
    // This provider is registered in lower case. Its own line keeps that spelling, while the lines
    // of the formats use the capitalised one.
    const CScriptedProvider oldJet("microsoft.jet.oledb.3.51", "Old Jet");
    installed.push_back("Old Jet\tmicrosoft.jet.oledb.3.51");
    EXPECT_EQ(List(), withFormats("Microsoft.Jet.OLEDB.3.51"));

    // With two versions present, the formats appear once, for 4.0 only, but both providers keep
    // their own lines.
    const CScriptedProvider jet("Microsoft.Jet.OLEDB.4.0", "Jet");
    installed.push_back("Jet\tMicrosoft.Jet.OLEDB.4.0");
    EXPECT_EQ(List(), withFormats("Microsoft.Jet.OLEDB.4.0"));
}

TEST_F(Providers, ThatCannotBeReadAreLeftOut) {
    CScriptedProvider second("SQLOLEDB", "Second");
    // Only one reading fails. That costs the list the ODBC provider, whose row comes first, and
    // the row after it is still read. The accessor must be released all the same.
    second.calls.Fail("Rowset.GetData", adostandin::ScriptedFailure(), 1);
    EXPECT_EQ(List(), Lines{"Second\tSQLOLEDB"});
    EXPECT_EQ(second.calls.nCount("Rowset.ReleaseAccessor"), 1u);

    // These steps come before any row can be read, so a failure leaves nothing to list. Answer
    // still expects the call to succeed, with an empty text. The rules are cleared each time so
    // that one step fails at a time.
    for (const char* step :
         {"Rowset.GetNextRows", "Rowset.CreateAccessor", "Enumerator.GetSourcesRowset", "Enumerator.CreateInstance"}) {
        second.calls.ForgetRules();
        second.calls.Fail(step);
        EXPECT_EQ(List(), Lines{}) << step;
    }
}

}  // namespace
}  // namespace korvan::test
