/*
 * Checks how failed ADO calls become the connection's errors. A scripted provider fails or breaks
 * down at a chosen call, a connection method returns false, and the test reads the error state
 * that the method filled. The details come from ADO's Errors collection, or from the COM error
 * when the collection cannot be read. Further tests cover the hiding of passwords and the check of
 * the ADO version. Where one error state serves several rounds, it is reset before each.
 */
#include "oledb/errors/provider_errors.h"

#include "oledb/oledb_test.h"

namespace korvan {
namespace {

using adostandin::CProviderError;
using ProviderErrors = OledbTest;

TEST_F(ProviderErrors, QuoteEveryEntryOfTheErrorsCollection) {
    CScriptedProvider server("SQLOLEDB");
    const auto connection = pOpenConnection(u"SQLOLEDB");
    server.calls.Fail("Connection.BeginTrans", CProviderError({{E_FAIL, "First.", "01000", 0, "Server"},
                                                               {E_FAIL, "Second.", "23000", 547, "Server"}}));
    ASSERT_FALSE(connection->bExecuteBegin(&error));

    const CXError& failure = error.error();
    EXPECT_EQ(failure.nGetCode(), ErrorId::TransactionBegin);
    // Both entries are quoted in order. The first has the native error 0 and therefore gets no
    // line for it. E_FAIL is shown as a signed number and in hexadecimal.
    EXPECT_EQ(ToUtf8(failure.pGetSystemErrorText()),
              "\tDescription = First.\r\n\tSource = Server\r\n\tSQL State = 01000\r\n"
              "\tError Number = -2147467259 (0x80004005)\r\n\r\n\r\n"
              "\tDescription = Second.\r\n\tSource = Server\r\n\tSQL State = 23000\r\n"
              "\tError Number = -2147467259 (0x80004005)\r\n\tNative Error Number = 547 (0x223)\r\n");
    EXPECT_EQ(TextView(failure.pGetItemText(EIT_ODBCDESCRIPTION)), u"First.");
    EXPECT_EQ(TextView(failure.pGetItemText(EIT_ODBCCODE)), u"01000");
    // Description and SQL state come from the first entry, but its native error is 0, so the base
    // code is taken from the second.
    EXPECT_EQ(nGetBaseCode(&error), 547);
    EXPECT_EQ(nGetAdoCode(&error), E_FAIL);
    EXPECT_TRUE(Holds(failure.pGetInfo(), u"IEKVOLDB=105.12\r\n"));
    EXPECT_TRUE(Holds(failure.pGetInfo(), u"[Cursor settings Match]"));
}

TEST_F(ProviderErrors, FallBackOnTheComErrorWhenTheCollectionCannotBeRead) {
    for (const bool breaksDown : {false, true}) {
        CScriptedProvider server("SQLOLEDB");
        const auto connection = pOpenConnection(u"SQLOLEDB");
        server.calls.Fail("Connection.CommitTrans", {ado::kDbAbortLimitReached, "Too late."});
        // The collection may answer with a failure or break down altogether. Neither may hide the
        // first error, whose text and code 0x80040e31 must still be reported.
        breaksDown ? server.calls.BreakDown("Errors.") : server.calls.Fail("Errors.");
        error.Reset();
        ASSERT_FALSE(connection->bExecuteCommit(&error));
        EXPECT_EQ(error.error().nGetCode(), ErrorId::TransactionCommit);
        EXPECT_TRUE(Holds(error.error().pGetSystemErrorText(), u"\tDescription = Too late.\r\n"));
        EXPECT_TRUE(Holds(error.error().pGetSystemErrorText(), u"(0x80040e31)"));
    }
}

TEST_F(ProviderErrors, AProviderThatBreaksDownIsNotAskedToClose) {
    CScriptedProvider server("SQLOLEDB");
    const auto connection = pOpenConnection(u"SQLOLEDB");
    server.calls.BreakDown("Connection.RollbackTrans");
    ASSERT_FALSE(connection->bExecuteRollback(&error));
    // A breakdown gets its own error id and not that of the transaction call, and the message
    // names the provider.
    EXPECT_EQ(error.error().nGetCode(), ErrorId::UnexpectedFailure);
    EXPECT_TRUE(Holds(error.error().pGetMessage(), u"SQLOLEDB"));
    EXPECT_TRUE(Holds(error.error().pGetInfo(), u"IEKVOLDB=105.14\r\n"));

    EXPECT_TRUE(connection->bClose(&error));
    EXPECT_FALSE(connection->bIsOpen());
    // After a breakdown the connection counts as closed without another call into the provider.
    EXPECT_EQ(server.calls.nCount("Connection.Close"), 0u);
}

TEST_F(ProviderErrors, AnOpenThatFailsAtAnyCallShowsNoPasswordAndCanBeRepeated) {
    CScriptedProvider server("SQLOLEDB");
    int failures = 0;
    // Each round lets the nth provider call fail, until an open needs fewer than n calls.
    for (int n = 1;; ++n) {
        // Passwords stand in three places: the provider text, the password field and the extended
        // info. The quoted one holds a semicolon, so masking that stopped there would leave its
        // second half readable.
        const auto connection = pConnection({.provider = u"SQLOLEDB;Jet OLEDB:Database Password=secret1",
                                             .dataSource = u"srv",
                                             .user = u"sa",
                                             .password = u"secret2",
                                             .extendedInfo = u"PWD='secret3;secret4'",
                                             .connectionTimeout = 5,
                                             .commandTimeout = 6});
        server.calls.FailNth(n);
        error.Reset();
        const bool opened = connection->bOpen(&error);
        // This test has to come before the next one. Once n exceeds the number of calls every open
        // succeeds, and the loop would go on for ever.
        if (!server.calls.bNthHasFailed()) break;
        // Some calls may fail without harm to the open, and those rounds prove nothing about
        // errors.
        if (opened) continue;
        ++failures;
        EXPECT_EQ(error.error().nGetCode(), ErrorId::ConnectionOpen);
        EXPECT_TRUE(Holds(error.error().pGetMessage(), u"srv"));
        EXPECT_FALSE(Holds(error.pGetFullText(), u"secret"));
        // The scripted failure is used up, so the same connection object has to open now, even
        // without an error state.
        EXPECT_TRUE(connection->bOpen(nullptr));
    }
    EXPECT_EQ(failures, 5) << "the creation, the mode, two timeouts and the open itself";
}

TEST_F(ProviderErrors, SayWhenTheDataAccessComponentsAreMissingOrTooOld) {
    using Ids = std::vector<MessageId>;
    const Ids tooOld{MessageId::DataAccessTooOld};
    // The part after the first point is ranked like a decimal fraction: 2.53 is older than 2.6,
    // although 53 is more than 6. The part before it is ranked as a number, since 10.0 passes
    // while a comparison of texts would put it before 2.6.
    const struct {
        std::u16string_view version;
        Ids messages;
    } cases[] = {
        {u"0", {MessageId::DataAccessMissing}},
        {u"", tooOld},
        {u"2.53.6200.1", tooOld},
        {u"2.6", {}},
        {u"2.81.1117.0", {}},
        {u"10.0.19041.1", {}},
    };
    for (const auto& c : cases) {
        driver->GetAdoVersion() = c.version;
        CXError failure;
        CheckAdoVersion(failure);
        EXPECT_EQ(failure.GetMessageIds(), c.messages) << ToUtf8(c.version);
        EXPECT_TRUE(Holds(failure.pGetInfo(), u"<" + CWideString(c.version) + u">"));
    }
}

}  // namespace
}  // namespace korvan
