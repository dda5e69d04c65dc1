/*
 * Runs connections over a fake data source and checks how connection strings are read and masked,
 * which settings win, when a connection may be released, and how nested transactions and
 * committing statements are handled. The fake notes one letter per begin, commit or rollback in
 * `sent` and fails those whose letter is in `refused`, so no database is needed. Transaction state
 * lives in the connection, so the table tests for transactions make a new one for each case, while
 * the steps within a case build on each other.
 */
#include <gtest/gtest.h>

#include "sql/connection/keyword_text.h"
#include "support/fake_connection.h"
#include "support/fake_driver.h"

namespace korvan {
namespace {

Ref<CFakeConnection> Connect(runtime::ConnectionDefinition definition = {}) {
    return MakeRef<CFakeConnection>(SQLD_GENERIC, std::move(definition));
}

// Taking a value also cuts the keyword, its value and the semicolon after it out of the text. An
// occurrence without "=" is passed over: in "KV Lock Timeout;KV Lock Timeout=9" the second gives 9
// and the first stays. "KV Lock Timeout=" gives an empty value, which is not the same as none. The
// match need not begin right after a semicolon, as the "MY" left over shows.
TEST(Keywords, AreReadAndTakenOut) {
    const struct {
        std::u16string_view text;
        std::optional<std::u16string_view> value;
        std::u16string_view rest;
    } cases[] = {
        {u"Provider=X; KV Lock Timeout = 30 ;Data Source=Y", u"30", u"Provider=X;Data Source=Y"},
        {u"KV Lock Timeout=;Mode=1", u"", u"Mode=1"},
        {u"KV Lock Timeout;KV Lock Timeout=9", u"9", u"KV Lock Timeout;"},
        {u"MYKV Lock Timeout=5", u"5", u"MY"},
        {u"Mode=1;KV Lock Timeout", std::nullopt, u"Mode=1;KV Lock Timeout"},
    };
    for (const auto& c : cases) {
        // TakeKeywordValue edits the text it is given, so each case works on its own copy. The
        // keyword is passed in lower case to show that case does not matter.
        CWideString text = c.text;
        const auto value = TakeKeywordValue(text, u"kv lock timeout");
        EXPECT_EQ(value ? std::optional(value->view()) : std::nullopt, c.value);
        EXPECT_EQ(text.view(), c.rest);
    }
}

// The mask must cover the whole value, so it has to find the same end as a reader of the string: a
// semicolon inside braces or quotes does not end it, nor does a doubled "}}" or quote. A value
// whose quote is not closed is masked to the end of the text, and so is a password nested in
// Extended Properties. "Password Hint" is another keyword and stays readable.
TEST(Keywords, ShowNoPartOfAPassword) {
    const struct {
        std::u16string_view text, shown;
    } cases[] = {
        {u"User=a;Password=secret;Mode=1", u"User=a;Password=###;Mode=1"},
        {u"Jet OLEDB:Database password = se=cret", u"Jet OLEDB:Database password =###"},
        {u"PWD={se;}}cret};UID=a", u"PWD=###;UID=a"},
        {u"Password=\"se;\"\"cret\" ;Mode=1", u"Password=###;Mode=1"},
        {u"Password='se;cret", u"Password=###"},
        {u"Extended Properties=\"DSN=x;PWD=\"\"se;cret\"\"\"", u"Extended Properties=\"DSN=x;PWD=###"},
        {u"Password Hint=cat", u"Password Hint=cat"},
    };
    for (const auto& c : cases) EXPECT_EQ(MaskPasswords(c.text).view(), c.shown);
}

TEST(Connection, TakesItsSettingsFromTheKeywordsBeforeTheDescription) {
    runtime::ConnectionDefinition definition{.database = u"Described",
                                             .connectionTimeout = 5,
                                             .commandTimeout = 6,
                                             .cursorOptions = CursorOption::Server,
                                             .cacheSize = 7};
    const auto plain = Connect(definition);
    EXPECT_EQ(plain->GetSettings().connectionTimeout, 5);
    EXPECT_EQ(plain->GetSettings().cacheSize, 7);
    EXPECT_EQ(plain->GetSettings().cursorLocation, CursorLocation::Server);
    EXPECT_EQ(plain->pGetDatabaseName(), u"Described");

    // An empty value counts as not given, so the command timeout stays 6. The cache size needs
    // more than 32 bits. The KV keywords are removed from the extended info, which leaves "Initial
    // Catalog=Sales;", and that catalog replaces the described database.
    definition.extendedInfo =
        u"KV Connection Timeout=15;KV Command Timeout=;Initial Catalog=Sales;kv cursor location=client;"
        u"KV Cache Size=5000000000;KV RECORD LOCK=WITH (UPDLOCK)";
    const auto tuned = Connect(definition);
    EXPECT_EQ(tuned->GetSettings().connectionTimeout, 15);
    EXPECT_EQ(tuned->GetSettings().commandTimeout, 6);
    EXPECT_EQ(tuned->GetSettings().cacheSize, 5000000000);
    EXPECT_EQ(tuned->GetSettings().cursorLocation, CursorLocation::Client);
    EXPECT_EQ(tuned->pGetRecordLockSetting(), u"WITH (UPDLOCK)");
    EXPECT_EQ(tuned->pGetExtendedInfo(), u"Initial Catalog=Sales;");
    EXPECT_EQ(tuned->pGetDatabaseName(), u"Sales");
    // Holds only while no other connection is made between `plain` and `tuned`.
    EXPECT_EQ(tuned->nGetSerialNumber(), plain->nGetSerialNumber() + 1);

    // With version 3 the described cache size is not taken over, though the same 7 was accepted
    // above with the default version.
    EXPECT_EQ(Connect({.cacheSize = 7, .version = 3})->GetSettings().cacheSize, kCacheSizeNotSet);
}

TEST(Connection, DescribesItselfInAnErrorWithoutItsPasswords) {
    const CFakeDriver driver;
    const auto connection = Connect({.provider = u"MSDASQL;PWD=secret",
                                     .dataSource = u"DRIVER=x;Password=secret",
                                     .user = u"ann",
                                     .password = u"secret",
                                     .extendedInfo = u"PWD=secret;KV Lock Timeout=42"});
    CErrorState error;
    // No transaction is open, so this commit fails, and the failure puts the description of the
    // connection into the error.
    connection->bCommitTransaction(u"A", &error);
    const CWideString text = error.pGetFullText();
    // The 42 is the lock timeout, which reaches the description from the keyword in the extended
    // info.
    for (auto shown : {u"MSDASQL;PWD=###\r\n", u" ann\r\n", u" 42\r\n", u" 1252\r\n", u" UTF-16"}) {
        EXPECT_NE(text.nFind(shown), kNotFound);
    }
    EXPECT_EQ(text.nFind(u"secret"), kNotFound);
}

// Holds are counted: two need two drops, and a drop without a hold reports false. An open
// transaction blocks the release by itself, even when no hold is left.
TEST(Connection, IsKeptByEachHoldOfTheHostAndByATransaction) {
    const auto connection = Connect();
    EXPECT_FALSE(connection->bDropHostHold());
    connection->AddHostHold();
    connection->AddHostHold();
    connection->bDropHostHold();
    EXPECT_FALSE(connection->bCanReleaseConnection());
    connection->bDropHostHold();
    EXPECT_TRUE(connection->bCanReleaseConnection());
    connection->bBeginTransaction({}, nullptr);
    EXPECT_FALSE(connection->bCanReleaseConnection());
}

// Names are compared without case, and "." means the innermost level. A commit must name the
// innermost level, so "BA+BB+CA-" gives error 10 and sends nothing for the commit. A rollback may
// name an outer one and ends the levels inside it first: in "BA+BB+BC+Rb+" two rollbacks are sent,
// for C and B, and A stays open.
TEST(Transactions, EndTheLevelThatIsNamed) {
    // A step is Begin, Commit or Rollback, then the name or ".", then "+" for success or "-".
    const struct {
        std::string_view steps, refused, sent;
        // Stays 0 when a step fails only because the fake refused the call, as in "BA-".
        uint32_t error;
        bool stillOpen;
    } cases[] = {
        {"CA-", "", "", 9, false},
        {"BA+BB+CA-", "", "BB", 10, true},
        {"BA+BB+CB+BC+C.+Ca+", "", "BBCBCC", 0, false},
        {"BA+BB+BC+Rb+", "", "BBBRR", 0, true},
        {"BA+BB+R.+", "", "BBR", 0, true},
        {"BA+RX-", "", "B", 9, true},
        {"BA+CX-", "", "B", 0, true},
        {"BA+CA+RA+R.+", "", "BC", 0, false},
        {"BA-", "B", "B", 0, false},
        {"BA+BB+RA-", "R", "BBRR", 0, false},
        // A failed commit is followed at once by the rollback of its level, and a rollback that the host sends after
        // it addresses that level still, and sends nothing more. Only a rollback that failed is sent again, as often as
        // the host asks, since the data source may still hold the work.
        {"BA+CA-", "C", "BCR", 0, false},
        {"BA+CA-RA+RA+", "C", "BCR", 0, false},
        {"BA+CA-RA-RA-", "CR", "BCRRR", 0, false},
        {"BA+RA-RA-", "R", "BRR", 0, false},
        {"BA+BB+RB-RB-", "R", "BBRR", 0, true},
        {"BA+BB+CB-RB+", "C", "BBCR", 0, true},
        {"BA+BB+C.-R.+", "C", "BBCR", 0, true},
        {"BA+BB+CB-RA+", "C", "BBCRR", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        const auto connection = Connect();
        connection->refused = c.refused;
        CErrorState error;
        // Each step takes exactly three characters, so the length of `steps` must be a multiple of
        // three.
        for (std::string_view step = c.steps; !step.empty(); step.remove_prefix(3)) {
            // For "." the count is 0, which gives the empty name.
            const std::u16string name(step[1] == '.' ? 0 : 1, step[1]);
            const bool done = step[0] == 'B'   ? connection->bBeginTransaction(name, &error)
                              : step[0] == 'C' ? connection->bCommitTransaction(name, &error)
                                               : connection->bRollbackTransaction(name, &error);
            EXPECT_EQ(done, step[2] == '+') << step;
        }
        EXPECT_EQ(connection->sent, c.sent);
        EXPECT_EQ(error.nGetErrorCode(), c.error);
        EXPECT_EQ(connection->bInTransaction(), c.stillOpen);
    }
}

// What counts is how the statement opens, once leading blanks and comments are skipped; a keyword
// in a literal or in backquotes does not. One word is not always enough: ALTER commits on both
// databases, but ALTER SESSION does not.
TEST(Connection, RefusesOnlyTheStatementsThatWouldCommitItsTransaction) {
    const struct {
        std::u16string_view sql;
        bool onMysql, onOracle;
    } cases[] = {
        {u"CREATE TABLE t (a INT)", true, true},
        {u"  /* first */ drop table t", true, true},
        {u"CREATE TEMPORARY TABLE t (a INT)", false, false},
        {u"ALTER SESSION SET x = 1", false, false},
        {u"ALTER", true, true},
        {u"LOCK TABLE t IN SHARE MODE", true, false},
        {u"UNLOCK TABLES", true, false},
        {u"SELECT * FROM t WHERE a = 'CREATE TABLE'", false, false},
        {u"INSERT INTO t SELECT * FROM u; DROP TABLE u", false, false},
        {u"`CREATE` TABLE t", false, false},
        {u"", false, false},
        {u"-- only a comment", false, false},
    };
    for (size_t row = 0; row < std::size(cases); ++row) {
        const auto& c = cases[row];
        for (const auto& [dialect, commits] : {std::pair(SQLD_MYSQL, c.onMysql), std::pair(SQLD_ORACLE, c.onOracle)}) {
            SCOPED_TRACE(row);
            const auto connection = MakeRef<CFakeConnection>(dialect);
            // Without an open transaction there is nothing to commit, so the answer is false even
            // for CREATE TABLE.
            EXPECT_FALSE(connection->bWouldCommitTransaction(c.sql));
            CErrorState error;
            ASSERT_TRUE(connection->bBeginTransaction(u"", &error));
            EXPECT_EQ(connection->bWouldCommitTransaction(c.sql), commits) << dialect;
        }
    }
}

}  // namespace
}  // namespace korvan
