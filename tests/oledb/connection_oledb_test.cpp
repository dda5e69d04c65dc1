/*
 * Checks what a CConnectionOledb makes of its description and its provider's answers: dialect,
 * quotes, ADO settings, cursor choices, a created database and the probe of a table. Except for
 * the cursor choices, a provider is scripted first, the connection then acts on it, and the test
 * reads the connection's state or the calls and SQL texts that the provider recorded. TableAccess
 * shares one provider, one connection that starts unopened, and one result among its helper and
 * tests.
 */
#include "korvan/typed_value.h"
#include "oledb/oledb_test.h"

namespace korvan {
namespace {

using ConnectionOledb = OledbTest;

TEST_F(ConnectionOledb, TakesItsDialectAndQuotesFromTheProvider) {
    CScriptedProvider server("Microsoft.Jet.OLEDB");
    server.SetQuotes("`", "`");
    server.literals.push_back({ado::DBLITERAL_ESCAPE_PERCENT, "["});
    server.literals.push_back({ado::DBLITERAL_ESCAPE_UNDERSCORE_SUFFIX, "]"});
    const auto connection = pOpenConnection(u"Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(connection->nGetDialect(), SQLD_ACCESS);
    EXPECT_EQ(connection->nMaxIdentifierLength(), 128u);
    EXPECT_EQ(connection->GetQuotes().closing, u"`");
    // Each scripted literal fills one text alone: the percent escape gives the prefix [ and the
    // underscore suffix gives ], while the other two escape texts stay empty.
    const LikeTexts& like = connection->GetLikeTexts();
    EXPECT_EQ(ToUtf8(like.percent + like.escapePercentPrefix + like.underscore + like.escapeUnderscoreSuffix), "%[_]");
    EXPECT_TRUE(like.escapePercentSuffix.empty() && like.escapeUnderscorePrefix.empty());
}

TEST_F(ConnectionOledb, HandsTheDriversOwnKeywordsToAdoAsSettings) {
    CScriptedProvider server("SQLOLEDB");
    const auto connection = pConnection({.provider = u"SQLOLEDB", .extendedInfo = u"KV Connection Timeout=7;App=x"});
    ASSERT_TRUE(connection->bOpen(&error));
    // The timeout keyword leaves the connection string and becomes a property call, while App=x
    // passes through.
    EXPECT_EQ(server.calls.connectionStrings(), Texts{"Provider=SQLOLEDB;App=x"});
    EXPECT_EQ(server.calls.Calls("Connection.put_"),
              (Texts{"Connection.put_Mode(3)", "Connection.put_ConnectionTimeout(7)"}));
}

TEST_F(ConnectionOledb, AsksForTheCursorsThatTheHostChose) {
    using enum CursorOption;
    // The bits in given tell what the host chose itself: lock and location make 3, location and
    // type make 6. Keyset wins when Dynamic is asked for too. The last provider gets definite
    // settings although nothing was given.
    const struct {
        const char16_t* provider;
        Flags<CursorOption> options;
        std::string_view settings;
        uint32_t given;
    } cases[] = {
        {u"SQLOLEDB", {}, "LockType = <adLockUnspecified>, Location = <adUseNone>, Type = <adOpenUnspecified>", 0},
        {u"SQLOLEDB",
         {Server, ReadOnly},
         "LockType = <adLockReadOnly>, Location = <adUseServer>, Type = <adOpenUnspecified>",
         3},
        {u"SQLOLEDB",
         {Client, Keyset, Dynamic},
         "LockType = <adLockPessimistic>, Location = <adUseClient>, Type = <adOpenKeyset>",
         6},
        {u"ZELTRA.DFSQL", {}, "LockType = <adLockPessimistic>, Location = <adUseClient>, Type = <adOpenStatic>", 0},
    };
    for (const auto& c : cases) {
        const auto connection = pConnection({.provider = c.provider, .cursorOptions = c.options});
        const CCursorSettings& settings = connection->GetAdoConnection()->pGetCursorSettings(ado::adLockPessimistic);
        EXPECT_EQ(ToUtf8(FormatCursorSettings(settings)), std::string(c.settings) + ", Capacities = <ffffffff>");
        EXPECT_EQ(settings.given.bits(), c.given);
    }
}

TEST_F(ConnectionOledb, CreatesAMissingDatabaseOnlyWhenAskedTo) {
    CScriptedProvider server("Microsoft.Jet.OLEDB");
    server.databaseExists = false;
    server.SetQuotes("`", "`");
    const auto connection = pConnection({.provider = u"Microsoft.Jet.OLEDB.4.0", .dataSource = u"new.mdb"});
    // A plain open fails and leaves the database missing, yet the same connection can be closed
    // and used again.
    EXPECT_FALSE(connection->bOpen(&error));
    EXPECT_FALSE(server.databaseExists);
    EXPECT_TRUE(connection->bClose(nullptr));

    EXPECT_TRUE(connection->bEnsureOpen(&error));
    EXPECT_TRUE(connection->bIsOpen());
    EXPECT_EQ(connection->GetQuotes().opening, u"`");
}

class TableAccess : public OledbTest {
protected:
    TableAccess() {
        server.SetQuotes("[", "]");
        // The view comes first, so a probe without a table name has to pass over it. The second
        // name holds a space and depends on the quotes.
        server.catalog.tables.push_back({.name = "summary", .type = "VIEW"});
        server.catalog.tables.push_back({"my orders", {{"id", ado::adInteger}}});
    }

    bool bTest(std::u16string_view table, Flags<CursorOption> options = {}) {
        return connection->bTestTableAccess(result, table, options, &error);
    }

    // Members are destroyed in reverse order, so the connection is released before the provider it
    // talks to.
    CScriptedProvider server{"SQLOLEDB"};
    Ref<CConnectionOledb> connection = pConnection({.name = u"Sales", .provider = u"SQLOLEDB"});
    CTypedValue result;
};

TEST_F(TableAccess, OpensTheFirstPlainTableAndTellsWhatItsCursorCanDo) {
    ASSERT_TRUE(bTest(u"", CursorOption::Pessimistic)) << ToUtf8(error.pGetFullText());
    EXPECT_EQ(server.SqlTexts(), Texts{"SELECT * FROM [my orders]"});
    EXPECT_EQ(server.calls.Calls("Recordset.put_MaxRecords"), Texts{"Recordset.put_MaxRecords(1)"});
    EXPECT_TRUE(Holds(result.wideText(), u"[Recordset 1]\r\nSettings = <LockType = <adLockPessimistic>"));
}

TEST_F(TableAccess, SucceedsWhenNoCursorIsGoodEnough) {
    // Every capability is denied, so the search goes on to a fifth recordset. The table could
    // still be opened, which is what the probe is about, hence the success.
    server.calls.Answer<VARIANT_BOOL>("Recordset.Supports", VARIANT_FALSE);
    EXPECT_TRUE(bTest(u"my orders"));
    EXPECT_TRUE(Holds(result.wideText(), u"[Recordset 5]"));
}

TEST_F(TableAccess, FailsWithoutAnOpenTable) {
    const auto expectFailure = [&](std::u16string_view table, ErrorId id) {
        error.Reset();
        // The old value proves that a failed probe sets the result to null and does not leave it
        // as it was.
        result = u"former";
        EXPECT_FALSE(bTest(table));
        EXPECT_TRUE(result.bIsNull());
        EXPECT_EQ(error.error().nGetCode(), id);
    };
    expectFailure(u"missing", ErrorId::RecordsetOpen);
    // The statement now reports affected rows in place of a recordset, which counts as a failed
    // open.
    server.AnswerAffectedRows("my orders", 0);
    expectFailure(u"my orders", ErrorId::RecordsetOpen);
    // This leaves just the view, which is not accepted as a default table.
    server.catalog.tables.pop_back();
    expectFailure(u"", ErrorId::NoTableForRowset);
}

}  // namespace
}  // namespace korvan
