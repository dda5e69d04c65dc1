/*
 * Tests the connection string parser by itself, then the connection object on real databases:
 * opening and closing, read mode, transactions, commands, errors and schema lists. The fixture
 * gives each test a table t with one key column. Rows are written through ADO and checked through
 * sql(), a second connection that sees committed rows alone. The last tests need a server, whose
 * password or sudden end they try out.
 */
#include <algorithm>

#include "ado/ado_client.h"
#include "standins/ado/backend/connection_string.h"
#include "standins/ado/backend/provider_error.h"

namespace korvan::test {
namespace {

using namespace ado;

TEST(ConnectionString, TakesQuotedValuesAndKeywordsInAnyCase) {
    // Empty entries are skipped, and of two entries with one name the later wins, so a is 2. A
    // doubled quote or closing brace stands for a single one, and a semicolon inside quotes or
    // braces does not end the value.
    const adostandin::CConnectionString text(R"(; a = 1 ;Pass Word="x;""y" ;C='it''s';d={e;}}};A=2;f=)");
    EXPECT_EQ(*text.pFind("a"), "2");
    EXPECT_EQ(*text.pFind("PASS WORD"), "x;\"y");
    EXPECT_EQ(*text.pFind("c"), "it's");
    EXPECT_EQ(*text.pFind("d"), "e;}");
    EXPECT_EQ(*text.pFind("f"), "");
    // In turn: no equals sign, the same before a good entry, a quote that is not closed, and text
    // after a closing quote.
    for (const char* malformed : {"a", "a;b=1", "a='x", "a='x'y"}) {
        EXPECT_THROW(adostandin::CConnectionString{malformed}, adostandin::CProviderError) << malformed;
    }
}

class Connections : public AdoTest {
protected:
    Connections() { sql().Run("CREATE TABLE t (id INTEGER PRIMARY KEY)"); }

    void Begin() { Must(connection->BeginTrans(nullptr)); }
    Lines Stored() { return sql().Rows("SELECT id FROM t ORDER BY id"); }
};
KV_ON_EVERY_DATABASE(Connections);

TEST_P(Connections, CloseTheirRecordsetsAndOpenAgain) {
    const CRows rows = Open("SELECT * FROM t");
    EXPECT_EQ(Connect(database.source().ConnectionString()), ResultOf(adErrObjectOpen));
    Must(connection->Close());
    EXPECT_FALSE(rows.bIsOpen());
    EXPECT_EQ(connection->Close(), ResultOf(adErrObjectClosed));
    // The recordset itself survives the close and works again at the end of this test, once its
    // connection is open.
    EXPECT_EQ(TryOpen(rows, "SELECT 1"), ResultOf(adErrInvalidConnection));
    EXPECT_EQ(Connect(u"Provider=SQLOLEDB;Data source=x"), ResultOf(adErrProviderNotFound));

    const CFreshDatabase missing(traits(), CFreshDatabase::Start::Missing);
    // The second attempt shows that a failed open leaves the connection closed; otherwise the
    // answer would be adErrObjectOpen.
    for (int attempt = 0; attempt < 2; ++attempt) EXPECT_EQ(Connect(missing.source().ConnectionString()), E_FAIL);

    Must(connection->put_CommandTimeout(20));
    Must(connection->put_ConnectionTimeout(20));
    // The provider's name is accepted in any case, in quotes and with its version number.
    Must(Connect(database.source().ConnectionString() + u";PROVIDER='msdasql.1'"));
    Must(TryOpen(rows, "SELECT * FROM t"));
}

TEST_P(Connections, InReadModeWriteNothing) {
    Must(connection->Close());
    // The mode can be set just while the connection is closed.
    Must(connection->put_Mode(adModeRead));
    Must(Connect(database.source().ConnectionString()));
    EXPECT_EQ(Open("SELECT * FROM t")->AddNew(CVariant::Missing(), CVariant::Missing()),
              ResultOf(adErrFeatureNotAvailable));
    // The recordset refuses AddNew itself, while an INSERT sent as text is refused with another
    // code.
    EXPECT_EQ(TryOpen(NewRows(), "INSERT INTO t VALUES (1)"), kDbPermissionDenied);
    EXPECT_EQ(Stored(), Lines{});
}

TEST_P(Connections, NestTransactionsThatOutliveFailedStatements) {
    const CRows rows = Open("SELECT id FROM t");
    Begin();
    Must(rows.Add({Int(1)}));
    Begin();
    Must(rows.Add({Int(2)}));
    // The duplicate fails inside the inner transaction, which must stay usable afterwards.
    EXPECT_EQ(rows.Add({Int(2)}), kDbIntegrityViolation);
    // Opened while rows 1 and 2 exist and read much later, after row 2 is gone. It must still give
    // both.
    const CRows unread = Open("SELECT id FROM t ORDER BY id");
    Must(connection->RollbackTrans());
    EXPECT_EQ(TryOpen(NewRows(), "SELECT * FROM missing"), kDbNoTable);
    Begin();
    Must(rows.Add({Int(3)}));
    Must(connection->CommitTrans());
    // The inner commit puts row 3 into the outer transaction, so the other connection sees nothing
    // until the outer one commits.
    EXPECT_EQ(Stored(), Lines{});
    EXPECT_EQ(connection->Close(), ResultOf(adErrInTransaction));
    Must(connection->CommitTrans());
    EXPECT_EQ(Stored(), (Lines{"1", "3"}));
    EXPECT_TRUE(FAILED(connection->CommitTrans()));

    Begin();
    Begin();
    Must(rows.Add({Int(4)}));
    // This commit is provisional as well: the outer rollback takes row 4 away.
    Must(connection->CommitTrans());
    Must(connection->RollbackTrans());
    EXPECT_EQ(unread.Rest(), (Lines{"1", "2"}));
    Must(rows.Add({Int(5)}));
    EXPECT_EQ(Stored(), (Lines{"1", "3", "5"}));
}

TEST_P(Connections, RollBackWhenReleased) {
    Begin();
    // The recordset is dropped at once, so the reset below releases the connection while its
    // transaction is still open.
    Open("INSERT INTO t VALUES (1)");
    connection.Reset();
    // The same key goes in, so the first insert was undone and left no lock.
    sql().Run("INSERT INTO t VALUES (1)");
}

TEST_P(Connections, RunCommandsAndCountTheirRows) {
    const auto Affected = [&](const char* text, const std::vector<CVariant>& parameters) {
        CVariant count;
        Must(Command(text, parameters)->Execute(&count, nullptr, adOptionUnspecified, nullptr));
        return Describe(count);
    };
    for (int id : {1, 2, 3}) EXPECT_EQ(Affected("INSERT INTO t VALUES (? )", {Int(id)}), "I4:1");
    // The quoted question mark is plain text, so two markers meet two parameters. Ids 2 and 3 are
    // greater than 1, which makes two rows.
    EXPECT_EQ(Affected("UPDATE t SET id = id WHERE id > ? AND '?' <> ?", {Int(1), Text("x")}), "I4:2");
    // Nothing equals NULL, so the statement succeeds with no rows.
    EXPECT_EQ(Affected("DELETE FROM t WHERE id = ?", {CVariant::Null()}), "I4:0");
    EXPECT_EQ(Command("DELETE FROM t WHERE id > ?", {Int(0), Int(1)})->Execute(nullptr, nullptr, adCmdText, nullptr),
              kDbParameterNotOptional);
    // Two markers meet one parameter, then three: too few and too many give the same error.
    for (const std::vector<CVariant>& parameters : {std::vector{Int(0)}, std::vector{Int(0), Int(9), Int(1)}}) {
        EXPECT_EQ(Command("SELECT id * 1.5 FROM t WHERE id > ? AND id < ?", parameters)
                      ->Execute(nullptr, nullptr, adCmdText, nullptr),
                  kDbParameterNotOptional);
    }
    EXPECT_EQ(
        Command("DELETE FROM t WHERE id > ?", {CVariant::Missing()})->Execute(nullptr, nullptr, adCmdText, nullptr),
        kDbBadType);
}

TEST_P(Connections, ListTheErrorsOfTheLastFailure) {
    ComPtr<Errors> errors;
    ComPtr<Error> error;
    Must(connection->get_Errors(errors.pReceive()));
    EXPECT_EQ(TryOpen(NewRows(), "SELECT * FROM missing"), kDbNoTable);
    Must(errors->get_Item(Int(0), error.pReceive()));
    CBstr description, state;
    LONG native = 0;
    Must(error->get_Description(description.pReceive()));
    Must(error->get_SQLState(state.pReceive()));
    Must(error->get_NativeError(&native));
    EXPECT_NE(description.view().find(u"missing"), std::u16string_view::npos);
    EXPECT_EQ(state.view().size(), 5u);
    EXPECT_NE(native, 0);

    EXPECT_TRUE(FAILED(Open("SELECT * FROM t")->MoveNext()));
    // Moving on in an empty recordset fails within ADO, without an error from the database, and
    // the earlier failure is no longer listed.
    EXPECT_EQ(errors->get_Item(Int(0), error.pReceive()), ResultOf(adErrItemNotFound));
}

TEST_P(Connections, ListTheirLiteralsAndTypes) {
    const auto Schema = [&](SchemaEnum schema) {
        ComPtr<_Recordset> rows;
        Must(connection->OpenSchema(schema, CVariant::Missing(), CVariant::Missing(), rows.pReceive()));
        return CRows(rows).Rest();
    };
    EXPECT_EQ(Schema(adSchemaDBInfoLiterals).at(0), std::string("QUOTE|") + traits().nameQuote + "|15");
    const Lines types = Schema(adSchemaProviderTypes);
    // The numbers 3, 202, 203 and 205 are ADO's integer, text, long text and long binary types.
    for (const char* ending : {"|3|0", "|202|0", "|203|-1", "|205|-1"}) {
        EXPECT_TRUE(std::any_of(types.begin(), types.end(), [&](auto& line) { return line.ends_with(ending); }))
            << ending;
    }
}

using Servers = Connections;
KV_ON_DATABASES_WITH(Servers, isServer);

TEST_P(Servers, CheckThePassword) {
    Must(connection->Close());
    EXPECT_TRUE(FAILED(Connect(database.source().ConnectionString() + u";Password=wrong")));
    // The quoted password contains a whole PWD entry with the right password. It must count as one
    // wrong value and not be split.
    EXPECT_TRUE(FAILED(
        Connect(database.source().ConnectionString() + u";Password='x};PWD=" + database.source().password + u"'")));
}

TEST_P(Servers, ThatDieFailTheCommit) {
    const CRows rows = Open("SELECT id FROM t");
    Begin();
    Must(rows.Add({Int(1)}));
    database.KillServer();
    EXPECT_TRUE(FAILED(rows.Add({Int(2)})));
    EXPECT_TRUE(FAILED(connection->CommitTrans()));
    database.StartServer();
    // The server is back, but the transaction ended with it, so a commit must not report success.
    EXPECT_TRUE(FAILED(connection->CommitTrans()));
    connection->RollbackTrans();
    // Close refuses while a transaction is open, so the rollback has to come first even though its
    // own result is not checked.
    Must(connection->Close());
    Must(Connect(database.source().ConnectionString()));
    EXPECT_EQ(Open("SELECT id FROM t").Rest(), Lines{});
}

}  // namespace
}  // namespace korvan::test
