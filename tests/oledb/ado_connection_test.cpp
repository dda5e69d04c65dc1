/*
 * Checks how a connection derives its database family and connection string from a description,
 * and how it behaves once opened on a scripted provider. The string is tested from both ends: its
 * exact wording, and what the readers on the ADO and ODBC sides get back from it, with awkward and
 * random values. Further tests follow the open connection through configuring, closing, learning
 * the quotes for names, listing types and guarding the locale. The last one fixes the full
 * diagnostic dump.
 */
#include <clocale>

#include <random>
#include "korvan/typed_value.h"
#include "oledb/oledb_test.h"

#include "standins/ado/backend/connection_string.h"
#include "standins/ado/backend/provider_error.h"
#include "standins/ado/odbc/odbc_backend.h"

namespace korvan {
namespace {

using AdoConnection = OledbTest;

// Blanks around the name, upper or lower case and a version at the end do not matter, but a prefix
// does: My.SQLOLEDB is not SQL Server. For Jet and ACE the extended properties decide further:
// dBASE and Paradox make it ISAM, Excel leaves the family as it was. No provider at all means
// ODBC.
TEST_F(AdoConnection, RecognisesTheDatabaseFamilyByItsProvider) {
    const struct {
        std::u16string_view provider;
        eDatabaseKind kind;
    } cases[] = {
        {u"", DBK_ODBC},
        {u"  MSDASQL.1 ", DBK_ODBC},
        {u"Microsoft.Jet.OLEDB.4.0", DBK_JET},
        {u"microsoft.ace.oledb.12.0", DBK_ACE},
        {u"Microsoft.Jet.OLEDB.4.0;Extended Properties=dBASE IV;", DBK_ISAM},
        {u"Microsoft.ACE.OLEDB.12.0;Extended Properties=Paradox 5.x;", DBK_ISAM},
        {u"Microsoft.Jet.OLEDB.4.0;Extended Properties=Excel 8.0;", DBK_JET},
        {u"SQLOLEDB.1", DBK_SQLSERVER},
        {u"SQLNCLI11", DBK_SQLSERVER},
        {u"MSOLEDBSQL19", DBK_SQLSERVER},
        {u"OraOLEDB.Oracle.1", DBK_ORACLE},
        {u"MSDAORA", DBK_ORACLE_MSDAORA},
        {u"MySQLProv.3.0", DBK_MYSQL},
        {u"IBMDADB2.DB2COPY1", DBK_DB2},
        {u"Btrieve.Pervasive.SQL.1", DBK_PERVASIVE},
        {u"Zeltra.DFSQL", DBK_DFSQL},
        {u"My.SQLOLEDB", DBK_OTHER},
    };
    for (const auto& c : cases) {
        // The family is known from the description alone; nothing has been opened here.
        EXPECT_EQ(pCreateAdoConnection({.provider = c.provider})->nGetDatabaseKind(), c.kind) << ToUtf8(c.provider);
    }
}

// The login comes last, after the extended info. A keyword in the extended info wins over the
// description, so "initial catalog=hr" displaces the database sales. The name of the database
// keyword depends on the provider, which may itself be given in the extended info: without one it
// is "Database", with SQLOLEDB "Initial Catalog".
TEST_F(AdoConnection, WritesItsConnectionString) {
    const struct {
        // A user or password that is not given writes nothing, while an empty one writes "user
        // id=" or "password=", so the two must not be merged. With Jet, a password without a user
        // is the password of the database file and gets a keyword of its own.
        AdoConnectionDescription description;
        std::string_view text;
    } cases[] = {
        {{.user = u"sa",
          .password = u"pw",
          .dataSource = u" srv ",
          .database = u" sales",
          .provider = u"SQLOLEDB",
          .extendedInfo = u"App=x"},
         "Provider=SQLOLEDB;Data source=srv;Initial Catalog=sales;App=x;user id=sa;password=pw"},
        {{.database = u"sales", .provider = u"SQLOLEDB", .extendedInfo = u"initial catalog=hr"},
         "Provider=SQLOLEDB;initial catalog=hr"},
        {{.user = u"", .password = u"", .dataSource = u"dsn", .database = u"sales"},
         "Data source=dsn;Database=sales;user id=;password="},
        {{.database = u"sales", .extendedInfo = u"Provider=SQLOLEDB;App=x"},
         "Provider=SQLOLEDB;Initial Catalog=sales;App=x"},
        {{.password = u"pw", .dataSource = u"shop.mdb", .provider = u"Microsoft.Jet.OLEDB.4.0"},
         "Provider=Microsoft.Jet.OLEDB.4.0;Data source=shop.mdb;Jet OLEDB:Database Password=pw"},
        {{.user = u"Admin", .password = u"pw", .dataSource = u"shop.mdb", .provider = u"Microsoft.Jet.OLEDB.4.0"},
         "Provider=Microsoft.Jet.OLEDB.4.0;Data source=shop.mdb;user id=Admin;password=pw"},
        {{.dataSource = u"a.XLSX", .provider = u"Microsoft.ACE.OLEDB.12.0;Extended Properties=Excel 12.0;"},
         "Provider=Microsoft.ACE.OLEDB.12.0;Extended Properties=Excel 12.0 Xml;;Data source=a.XLSX"},
        {{.dataSource = u"a.xls", .provider = u"Microsoft.ACE.OLEDB.12.0;Extended Properties=Excel 12.0;"},
         "Provider=Microsoft.ACE.OLEDB.12.0;Extended Properties=Excel 12.0;;Data source=a.xls"},
        // A value that comes quoted keeps its quotes.
        {{.user = u"O'Neil", .password = u"'a;''b'"}, "user id=\"O'Neil\";password=\"'a;''b'\""},
        {{.user = u" u", .password = u"{", .database = u"db "}, "Database=\"db \";user id=\" u\";password=\"{\""},
    };
    // Values with quotes, braces, semicolons or blanks at an end are enclosed in double quotes;
    // "db " would otherwise lose its last blank. The Excel rows show that the file's extension, in
    // either case, turns "Excel 12.0" into "Excel 12.0 Xml" for .xlsx but not for .xls.
    for (const auto& c : cases) EXPECT_EQ(ToUtf8(pCreateAdoConnection(c.description)->BuildConnectionString()), c.text);
}

/// The pairs of an ODBC connection string, read by ODBC's rules: pairs between ";", a value in braces runs to its "}",
/// in which "}}" stands for one "}", and blanks around a value without braces do not count.
std::vector<std::pair<std::string, std::string>> OdbcPairsOf(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    // A part made only of blanks ends up empty: the first search finds nothing and is capped at
    // the size, and the second gives npos, which plus 1 wraps to 0.
    const auto trimmed = [&](std::string_view part) {
        part.remove_prefix(std::min(part.find_first_not_of(kBlanks), part.size()));
        return std::string(part.substr(0, part.find_last_not_of(kBlanks) + 1));
    };
    std::vector<std::pair<std::string, std::string>> pairs;
    while (!text.empty()) {
        const size_t equals = text.find('=');
        // Without the break the text would not get shorter and the loop would not end.
        if (equals == text.npos) {
            ADD_FAILURE() << "No \"=\" in " << text;
            break;
        }
        std::string keyword = trimmed(text.substr(0, equals));
        text.remove_prefix(equals + 1);
        // Blanks before a brace are skipped first, since the brace decides how the value is read.
        text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
        std::string value;
        if (text.starts_with('{')) {
            size_t at = 1;
            // Stops at a "}" that is not followed by another. For "{a}}b};" it adds a, adds one
            // "}" and steps over its twin, adds b, and stops at the "}" before ";", giving "a}b".
            for (; at < text.size() && !(text[at] == '}' && (at + 1 == text.size() || text[at + 1] != '}')); ++at) {
                value += text[at];
                if (text[at] == '}') ++at;
            }
            // Reaching the end of the text means that no closing brace was found. The next line
            // caps its step for this case, as at + 1 would lie beyond the end.
            if (at == text.size()) ADD_FAILURE() << "No \"}\" ends " << text;
            text.remove_prefix(std::min(at + 1, text.size()));
            if (!text.empty() && text.front() != ';') ADD_FAILURE() << "After a \"}\": " << text;
        } else {
            // Without a ";" the search gives npos: the value is then the whole rest, and the cap
            // in the next line empties the text.
            value = trimmed(text.substr(0, text.find(';')));
            text.remove_prefix(std::min(text.find(';'), text.size()));
        }
        pairs.emplace_back(std::move(keyword), std::move(value));
        // Removes the ";" between two pairs; after the last pair there may be nothing left to
        // remove.
        text.remove_prefix(std::min<size_t>(1, text.size()));
    }
    return pairs;
}

/// Texts of the characters that readers of connection strings take for more than themselves.
std::u16string RandomValue(std::mt19937& random) {
    // Besides quotes, braces and separators there are blanks outside ASCII, U+00A0 and U+3000,
    // which one reader may trim and another keep.
    constexpr std::u16string_view kAlphabet = u"aZ\u00E9[{}'\";= \t\v\r\n\u00A0\u3000";
    // The length is 1 to 10, so a value is never empty; the letters are only placeholders that the
    // loop overwrites.
    std::u16string value(std::uniform_int_distribution<size_t>(1, 10)(random), u'a');
    for (char16_t& c : value) c = kAlphabet[std::uniform_int_distribution<size_t>(0, kAlphabet.size() - 1)(random)];
    return value;
}

// Each login takes the whole way: it is written as a connection string, read back as pairs,
// translated to ODBC keywords, written as an ODBC string and read again by the independent parser
// above. A value must be the same at each station. The first login's password would set another
// data source and user if it were written without quoting.
TEST_F(AdoConnection, GivesEveryValueToTheProviderAsItIs) {
    struct Login {
        std::u16string dataSource, database, user, password;
    };
    std::vector<Login> logins = {
        {u"kv_described", u"kv", u"{", u"};Data source=kv_other;UID=kv;PWD=pw;X=1"},
        {u"{kv_sqlite", u"{db}", u"{u}}", u"{;PWD=x}"},
        {u"x;Integrated Security=SSPI", u"=db", u"\"open", u"'"},
        {u"\"a\";Mode=\"b\"", u"'a''", u"=x", u"a\";b"},
        {u"dsn", u"db ", u" u", u" secret "},
        {u"dsn", u"\"db\"\u00A0", u"'u'\v", u"\tpw\n"},
    };
    // Seeded, so that a failure comes again. Data source and database lose blanks by design: the one around it, the
    // other before it.
    std::mt19937 random(20261229);
    for (int i = 0; i < 300; ++i) {
        Login login{RandomValue(random), RandomValue(random), RandomValue(random), RandomValue(random)};
        // The letter at each end keeps random blanks inside the data source, where they are not
        // trimmed; the database needs one only in front, so its trailing blanks are tested.
        login.dataSource = u"s" + login.dataSource + u"s";
        login.database = u"d" + login.database;
        logins.push_back(login);
    }

    for (const Login& login : logins) {
        const std::string shown = ToUtf8(login.user) + " / " + ToUtf8(login.password);
        const auto connection =
            pCreateAdoConnection({login.user, login.password, login.dataSource, login.database, u"MSDASQL"});
        const adostandin::CConnectionString read(ToUtf8(connection->BuildConnectionString()));
        // The provider and the four values make 5 pairs. A further one would mean that part of a
        // value had been read as a keyword.
        ASSERT_EQ(read.pairs().size(), 5u) << shown;
        const std::pair<const char*, const std::u16string*> given[] = {{"Data source", &login.dataSource},
                                                                       {"Database", &login.database},
                                                                       {"user id", &login.user},
                                                                       {"password", &login.password}};
        for (const auto& [keyword, value] : given) EXPECT_EQ(*read.pFind(keyword), ToUtf8(*value)) << shown;

        // What ODBC's driver manager and drivers are given.
        const adostandin::CConnectionString keywords = adostandin::ToOdbcKeywords(read);
        const auto pairs = OdbcPairsOf(adostandin::ToOdbcString(keywords));
        // The count is compared before the contents, since the loop below runs over the parsed
        // pairs and would not miss one that had vanished.
        ASSERT_EQ(pairs.size(), keywords.pairs().size()) << shown;
        for (const auto& [keyword, value] : pairs) {
            // Ends the test on an unknown keyword, because the next line dereferences what is
            // found.
            ASSERT_TRUE(keywords.pFind(keyword)) << keyword << " in " << shown;
            EXPECT_EQ(value, *keywords.pFind(keyword)) << keyword << " in " << shown;
        }
        // The same four values under the names that ODBC uses: the data source becomes DSN, the
        // login UID and PWD.
        const std::pair<const char*, const std::u16string*> odbc[] = {
            {"DSN", &login.dataSource}, {"Database", &login.database}, {"UID", &login.user}, {"PWD", &login.password}};
        for (const auto& [keyword, value] : odbc) EXPECT_EQ(*keywords.pFind(keyword), ToUtf8(*value)) << shown;
    }
}

// Braces are not understood alike, so the writer goes by the driver. SQLite3 gets its value bare,
// blanks and braces included. PostgreSQL gets \" {u} \" bare but a value with \"}\" or \";\" in
// braces, with the \"}\" doubled. MariaDB gets braces for a leading blank as well.
TEST_F(AdoConnection, WritesForEachOdbcDriverWhatItReads) {
    const struct {
        std::string_view driver;
        std::initializer_list<std::pair<std::string_view, std::string_view>> pairs;
        std::string_view text;
    } cases[] = {
        {"SQLite3", {{"Database", " a{b}=c "}}, "Driver=SQLite3;Database= a{b}=c ;"},
        {"PostgreSQL Unicode",
         {{"UID", " {u} "}, {"PWD", " p}w "}, {"Database", "d;b"}},
         "Driver=PostgreSQL Unicode;UID= {u} ;PWD={ p}}w };Database={d;b};"},
        {"MariaDB Unicode", {{"UID", " u"}, {"PWD", "{p"}}, "Driver=MariaDB Unicode;UID={ u};PWD={{p};"},
    };
    for (const auto& c : cases) {
        adostandin::CConnectionString keywords;
        keywords.Set("Driver", c.driver);
        for (const auto& [keyword, value] : c.pairs) keywords.Set(keyword, value);
        EXPECT_EQ(adostandin::ToOdbcString(keywords), c.text);
    }
    // SQLite's driver would read what follows a ";" as keywords of their own.
    adostandin::CConnectionString keywords("Driver=SQLite3");
    keywords.Set("PWD", "x;Database=other.db");
    // Values for this driver are written without braces, which leaves no way to enclose the ";",
    // so the writer throws instead of passing on a string that means something else.
    EXPECT_THROW(adostandin::ToOdbcString(keywords), adostandin::CProviderError);
}

// The second connect finds the connection open and does nothing; the third follows a close and
// opens again. Dropping the last reference then closes it, which makes two opens and two closes.
TEST_F(AdoConnection, ConfiguresOnceAndClosesWithItsLastReference) {
    CScriptedProvider server("SQLOLEDB");
    auto connection =
        pCreateAdoConnection({.provider = u"SQLOLEDB", .accessMode = kAccessReadOnly, .commandTimeout = 0});
    connection->ConnectAdoConnection();
    connection->ConnectAdoConnection();
    connection->CloseAdoConnection();
    connection->ConnectAdoConnection();
    connection = nullptr;
    // The settings are put once and not again on reopening. A timeout of 0 is a setting like any
    // other and must be passed on, not taken for "not given".
    EXPECT_EQ(server.calls.Calls("Connection.put_"),
              (Texts{"Connection.put_Mode(1)", "Connection.put_CommandTimeout(0)"}));
    EXPECT_EQ(server.calls.nCount("Connection.Open("), 2u);
    EXPECT_EQ(server.calls.nCount("Connection.Close("), 2u);
}

// A name that is already properly quoted stays as it is, even with a doubled "]" inside. "[a];
// DROP TABLE b --" only begins that way, so the whole is quoted and its "]" doubled, which keeps
// it one name. Foreign quotes do not count: for Oracle "[My Table]" is an ordinary text to be
// enclosed.
TEST_F(AdoConnection, QuotesNamesAsItsProviderDoes) {
    const struct {
        const char* provider;
        // The quotes that the provider reports. With no suffix the prefix serves at both ends, as
        // for MySQLProv. With neither, a plain name stays bare, and one with a blank gets double
        // quotes.
        const char* prefix;
        const char* suffix;
        std::u16string_view name;
        std::string_view quoted;
    } cases[] = {
        {"SQLOLEDB", "[", "]", u"My Table", "[My Table]"},
        {"SQLOLEDB", "[", "]", u"[dbo].[a]]b]", "[dbo].[a]]b]"},
        {"SQLOLEDB", "[", "]", u"[a]; DROP TABLE b --", "[[a]]; DROP TABLE b --]"},
        {"MySQLProv", "`", "", u"a`b", "`a``b`"},
        {"MSDAORA", "\"", "\"", u"hr.orders@link", "hr.orders@link"},
        {"MSDAORA", "\"", "\"", u"a\";--", "\"a\"\";--\""},
        {"MSDAORA", "\"", "\"", u"[My Table]", "\"[My Table]\""},
        {"OraOLEDB.Oracle", "\"", "\"", u"hr.`t`", "\"hr.`t`\""},
        {"IBMDADB2", "", "", u"orders", "orders"},
        {"IBMDADB2", "", "", u"My Table", "\"My Table\""},
    };
    for (const auto& c : cases) {
        CScriptedProvider server(c.provider);
        server.SetQuotes(c.prefix, c.suffix);
        const auto connection = pCreateAdoConnection({.provider = CWideString(c.provider)});
        // The open that a catalog makes must learn the quotes too.
        ASSERT_FALSE(connection->ConnectAdoConnectionOrReport());
        EXPECT_EQ(ToUtf8(connection->QuoteName(c.name)), c.quoted);
    }
}

// The quotes are a convenience, so a provider that cannot list its literals still opens, with
// empty quotes and no error left behind.
TEST_F(AdoConnection, OpensOnAProviderThatReportsNoLiterals) {
    CScriptedProvider server("SQLOLEDB");
    server.calls.Fail("Connection.OpenSchema");
    EXPECT_TRUE(pOpenConnection(u"SQLOLEDB")->GetQuotes().empty());
    EXPECT_TRUE(error.error().bIsClear());
}

TEST_F(AdoConnection, KeepsTheLiteralsReadBeforeTheReadingStopped) {
    CScriptedProvider server("SQLOLEDB");
    // Empties the list first, so that the prefix set next is the first literal read.
    server.literals.clear();
    server.SetQuotes("[", "]");
    // The exception comes before the reader moves to the second literal. Only the prefix "[" has
    // been read by then, and it also stands in for the missing suffix, which is why the closing
    // quote below is "[" and not "]".
    server.calls.Before("Recordset.MoveNext", [] { throw _CXErrorModule17(); });
    const auto connection = pOpenConnection(u"SQLOLEDB");
    EXPECT_EQ(connection->GetQuotes().opening, u"[");
    EXPECT_EQ(connection->GetQuotes().closing, u"[");
    EXPECT_TRUE(error.error().bIsClear());

    // The connection has not broken down, so it is closed as usual.
    EXPECT_TRUE(connection->bClose(&error));
    EXPECT_EQ(server.calls.nCount("Connection.Close"), 1u);
}

// Each line holds the name, a tab and a type number that is not ADO's: adInteger is listed as 12.
// The flag for long data matters too, as nvarchar and ntext share adWChar but are listed as 20 and
// 7. SQLOLEDB's type 141 is listed like a long text.
TEST_F(AdoConnection, ListsTheProvidersTypes) {
    CScriptedProvider server("SQLOLEDB");
    server.types = {{"int", ado::adInteger},
                    {"nvarchar", ado::adWChar},
                    {"ntext", ado::adWChar, true},
                    {"image", ado::adBinary, true},
                    {"xml", ado::DataTypeEnum{141}}};
    // Starts as a null integer to show that the list replaces both the type and the null state.
    CTypedValue list = CTypedValue::Null(HT_INT4);
    const auto connection = pOpenConnection(u"SQLOLEDB");
    ASSERT_TRUE(connection->bLoadProviderTypes(list, &error));
    EXPECT_FALSE(list.bIsNull());
    EXPECT_EQ(ToUtf8(list.wideText()), "int\t12\r\nnvarchar\t20\r\nntext\t7\r\nimage\t4\r\nxml\t7");

    // Here a reading that breaks off is an error, unlike the reading of literals: a shortened list
    // would look complete.
    server.calls.Fail("Recordset.MoveNext");
    EXPECT_FALSE(connection->bLoadProviderTypes(list, &error));
    EXPECT_EQ(error.error().nGetCode(), ErrorId::TypeListRead);
}

// Type 141 is known for SQLOLEDB but not for this provider, so the whole list fails. The fault
// lies in the description of a type, not in the connection, which therefore must not be marked as
// failed.
TEST_F(AdoConnection, FailsTheTypeListForAnUnknownTypeAndStaysUsable) {
    CScriptedProvider server("MSDAORA");
    server.types = {{"xml", ado::DataTypeEnum{141}}};
    CTypedValue list;
    const auto connection = pOpenConnection(u"MSDAORA");
    EXPECT_FALSE(connection->bLoadProviderTypes(list, &error));
    EXPECT_EQ(error.error().nGetCode(), ErrorId::UnknownAdoType);
    EXPECT_FALSE(connection->GetAdoConnection()->bHasFailed());
}

TEST_F(AdoConnection, PutsBackTheLocaleThatAPervasiveProviderChanges) {
    CScriptedProvider server("Pervasive.SQL");
    const auto connection = pOpenConnection(u"Pervasive.SQL");
    // Plays a provider that changes the process locale during the call. The second attempt is for
    // systems without C.UTF-8. The checks below expect the process to have been in the "C" locale
    // before the call.
    server.calls.Before("Connection.BeginTrans",
                        [] { ASSERT_TRUE(std::setlocale(LC_ALL, "C.UTF-8") || std::setlocale(LC_ALL, "")); });
    EXPECT_TRUE(connection->bExecuteBegin(&error));
    // With a null pointer setlocale only reports the current locale.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    server.calls.Fail("Connection.BeginTrans");
    // The locale must be back on the failing path as well, or number formatting elsewhere in the
    // process could change after an error.
    EXPECT_FALSE(connection->bExecuteBegin(&error));
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

// Fixes the dump word for word. Passwords appear as ###, including the one inside the extended
// info. The database is listed there as "Initial Catalog=sales", while the line of its own stays
// empty.
TEST_F(AdoConnection, DescribesItself) {
    const auto connection =
        pCreateAdoConnection({u"sa", u"pw", u"srv", u"sales", u"SQLOLEDB", u"PWD=x", kAccessReadOnly, 5});
    connection->AddLiteralParameterTypes(LiteralFamily::Text);
    // An unspecified lock type stands for several: the dump lists one match line each for
    // optimistic, pessimistic and read-only.
    connection->SetCursorSettings(ado::adLockUnspecified, ado::adOpenKeyset, ado::adUseNone, true);
    // The dump shows normalised settings: batch optimistic as optimistic, an unspecified cursor
    // type as static, and adUseNone in the next record as adUseServer. 0x2200 is adBookmark
    // (0x2000) with adMovePrevious (0x200). The read-only record is listed first although it is
    // recorded second.
    connection->RecordCapabilities({ado::adLockBatchOptimistic, ado::adUseClient, ado::adOpenUnspecified, 0x2200});
    connection->RecordCapabilities({ado::adLockReadOnly, ado::adUseNone, ado::adOpenForwardOnly, 0});
    CWideString text;
    connection->DumpConnectionParameters(text, true);
    std::string lines = ToUtf8(text);
    // The dump ends its lines with "\r\n", while the raw literal below has only "\n".
    std::erase(lines, '\r');
    EXPECT_EQ(lines, R"(
[Connection parameters]
DataSource = <srv>
Initial Catalog = <>
Provider = <SQLOLEDB>
User = <sa>
Password = <,###>
Extended Info = <Initial Catalog=sales;PWD=###>
Access = <Read>

[Connection settings]
ConnectionTimeout = <5>
CommandTimeout = <-1>

[Data format]
Query Parameter Checked = <4> = <CHAR>
Query Parameter Needing conversion = <100> = <CHARBOOLDECIMAL>
DecimalSeparator = <Undefined>
DateFormat = <Undefined>

[Cursor settings Match]
LockType = <adLockOptimistic>, Location = <adUseNone>, Type = <adOpenKeyset>, Capacities = <ffffffff>
LockType = <adLockPessimistic>, Location = <adUseNone>, Type = <adOpenKeyset>, Capacities = <ffffffff>
LockType = <adLockReadOnly>, Location = <adUseNone>, Type = <adOpenKeyset>, Capacities = <ffffffff>

[Recordset 1]
Settings = <LockType = <adLockReadOnly>, Location = <adUseServer>, Type = <adOpenForwardOnly>, Capacities = <0>>
CapacitiesSupported = <>
CapacitiesNotsupported = <All>
DFFunctionsSupported = <>
DFFunctionsNotsupported = <All>


[Recordset 2]
Settings = <LockType = <adLockOptimistic>, Location = <adUseClient>, Type = <adOpenStatic>, Capacities = <2200>>
CapacitiesSupported = <adBookmark;adMovePrevious;>
CapacitiesNotsupported = <adAddNew;adApproxPosition;adDelete;adFind;adHoldRecords;adIndex;adNotify;adResync;adSeek;)"
                     R"(adUpdate;adUpdateBatch;>
DFFunctionsSupported = <DPositionCourante;DAvance;DRecule;DLitPremier;DLitSuivant;DLitPrecedent;DRecherche;>
DFFunctionsNotsupported = <DAjoute;DSupprime;DModifie;>

)");
}

}  // namespace
}  // namespace korvan
