/*
 * Checks how a connection finds the kind of ODBC driver behind a data source, and what follows
 * from it for escapes, null order, cursors and retries. The fixture writes a user's and a
 * machine's ini file to a scratch folder and points the ODBC environment variables at them. A
 * connection then looks up the Driver entry of its source or reads the driver from its extended
 * info. The variables belong to the whole process, so CScopedEnvironment puts them back after each
 * test.
 */
#include <cstdlib>

#include "oledb/oledb_test.h"
#include "oledb/recordset/result_cursor_oledb.h"
#include "support/scratch_folder.h"

namespace korvan {
namespace {

class CScopedEnvironment {
public:
    CScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        // The value is copied at once, since the pointer from getenv may become invalid when
        // setenv changes the variable.
        if (const char* former = std::getenv(name)) former_ = former;
        setenv(name, value.c_str(), 1);
    }
    // A variable that did not exist is removed again, whereas one that was set to an empty text
    // gets that text back.
    ~CScopedEnvironment() { former_ ? setenv(name_, former_->c_str(), 1) : unsetenv(name_); }

private:
    // Just the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::optional<std::string> former_;
};

class OdbcSources : public OledbTest {
protected:
    OdbcSources() {
        bridge.Answer("SELECT", {{"n", ado::adInteger}});
        folder_.Write(u"odbc.ini",
                      "[both]\nDriver=SQL Server\n"
                      "[two]\nDriver=MySQL bridge for SQL Server\n"
                      "[my]\nDriver=MySQL ODBC 8.0\n"
                      "[maria]\nDriver=MariaDB Unicode\n"
                      "[access]\nDriver=Microsoft Access Driver (*.mdb)\n"
                      "[psql]\nDriver=Pervasive ODBC Client Interface\n"
                      "[db2]\nDriver=IBM DB2 ODBC DRIVER - COPY1\n"
                      "[df]\nDriver=DornbaseSQL\n"
                      "[pg]\nDriver=PostgreSQL Unicode(x64)\n");
    }

    /// Runs a SELECT with one parameter as the SQL functions do.
    bool bSelect(std::u16string source) {
        const auto connection = pConnection({.provider = u"MSDASQL.Scripted", .dataSource = std::move(source)});
        const CTypedValue seven = 7;
        // The placeholder begins at offset 7 of the statement and is one character long.
        const CSqlTextParameter entry{&seven, 7, 1, 0};
        const SqlTextParameters parameters{1, &entry};
        return connection->bOpen(&error) &&
               MakeRef<CSqlResultCursorOledb>(*connection)->bExecute(u"SELECT ?", &parameters, &error);
    }

    CScriptedProvider bridge{"MSDASQL.Scripted"};

private:
    // The folder comes before both variables because their values are paths within it. It is also
    // destroyed after them, so the environment never points to a folder that is gone.
    const CScratchFolder folder_;
    const CScopedEnvironment user_{"ODBCINI",
                                   ToUtf8(folder_.Write(u"user.ini", "[both]\nDriver=Oracle in OraClient\n"))};
    // ODBCSYSINI names a directory, in which the driver manager's file is called odbc.ini, whereas
    // ODBCINI names the user's file itself.
    const CScopedEnvironment machine_{"ODBCSYSINI", ToUtf8(folder_.PathOf(u""))};
};

TEST_F(OdbcSources, HaveTheKindOfTheUsersDriverOrElseTheMachines) {
    // The source "both" stands in the two files with different drivers, and the user's entry wins.
    // The driver of "two" names two database systems, so the order in which the names are tested
    // matters. A source that neither file knows gets ODK_OTHER and is no error.
    const struct {
        std::u16string_view source;
        eOdbcDriverKind kind;
        bool special = false;
    } cases[] = {
        {u"both", ODK_ORACLE},   {u"two", ODK_SQLSERVER},        {u"my", ODK_MYSQL},      {u"maria", ODK_OTHER},
        {u"access", ODK_ACCESS}, {u"psql", ODK_PERVASIVE, true}, {u"db2", ODK_DB2, true}, {u"df", ODK_DFSQL},
        {u"pg", ODK_POSTGRESQL}, {u"absent", ODK_OTHER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.source));
        const auto connection = pCreateAdoConnection({.dataSource = c.source});
        EXPECT_EQ(connection->nGetOdbcDriverKind(), c.kind);
        EXPECT_EQ(connection->bNeedsSpecialHandling(), c.special);
    }
}

TEST_F(OdbcSources, GetTheirBackslashesDoubledAndNullsOrderedHoweverTheDriverIsNamed) {
    // The keyword is found in any case, with blanks around the equals sign, in braces and inside
    // quoted extended properties. A value of another keyword, such as Server=mysql, does not
    // count. A named data source wins over a Driver keyword, so both "access" rows stay false. The
    // source "maria" has the kind ODK_OTHER and is doubled all the same, so the kind alone does
    // not decide.
    const struct {
        std::u16string source, extendedInfo;
        bool doubled, nullsFirstAsked = false;
    } cases[] = {
        {u"my", u"", true},
        {u"maria", u"", true},
        {u"", u"dsn = my;Port=1", true},
        {u"", u"Extended Properties=\"DSN=maria\"", true},
        {u"", u"Driver={MySQL ODBC 8.0};Server=a", true},
        {u"", u"DSN={df}", true},
        {u"", u"Driver={SQL Server};Server=mysql", false},
        {u"access", u"Driver={MySQL ODBC 8.0}", false},
        {u"pg", u"", false, true},
        {u"", u"DSN=pg", false, true},
        {u"", u"Driver={PostgreSQL ANSI};Server=a", false, true},
        {u"access", u"Driver={PostgreSQL ANSI}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.source + c.extendedInfo));
        const auto connection =
            pConnection({.provider = u"MSDASQL.Scripted", .dataSource = c.source, .extendedInfo = c.extendedInfo});
        ASSERT_TRUE(connection->bOpen(&error));
        EXPECT_EQ(connection->bBackslashEscapes(), c.doubled);
        EXPECT_EQ(connection->bAsksNullsFirst(), c.nullsFirstAsked);
    }
}

TEST_F(OdbcSources, OfOracleGiveTheSqlFunctionsAForwardOnlyCursorOnTheClient) {
    ASSERT_TRUE(bSelect(u"both") && bSelect(u"access"));
    // The first call of each pair comes from "both", with location 3 (client) and cursor type 0
    // (forward only). The source "access" gets the server and a keyset cursor instead.
    EXPECT_EQ(bridge.calls.Calls("Recordset.put_CursorLocation"),
              (Texts{"Recordset.put_CursorLocation(3)", "Recordset.put_CursorLocation(2)"}));
    EXPECT_EQ(bridge.calls.Calls("Recordset.Open"),
              (Texts{"Recordset.Open(object, -, 0, 3, -1)", "Recordset.Open(object, -, 1, 3, -1)"}));
}

TEST_F(OdbcSources, OfMySqlAreTriedWithLiteralsAfterAnyFailureThatLeftTheTransaction) {
    // States 40001 and 08S01 mean that the transaction was rolled back or the link was lost.
    // Repeating the statement would then run it outside the transaction it belonged to, so the
    // error is reported after one attempt.
    for (const auto& [state, retried] : {std::pair{"HY000", true}, {"40001", false}, {"08S01", false}}) {
        SCOPED_TRACE(state);
        bridge.ForgetWhatWasSent();
        // The refusal holds for one statement, so a second attempt with the literal 7 can succeed.
        bridge.Refuse("SELECT", {ado::kDbErrorsInCommand, "Refused.", state}, 1);
        EXPECT_EQ(bSelect(u"my"), retried);
        EXPECT_EQ(bridge.SqlTexts(), (retried ? Texts{"SELECT ? ", "SELECT 7"} : Texts{"SELECT ? "}));
    }
}

}  // namespace
}  // namespace korvan
