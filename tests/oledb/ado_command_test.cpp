/*
 * Sends commands to a scripted provider and inspects the SQL texts and parameters that arrive
 * there. The fixture builds a query with one parameter per value; running it may fail at the
 * provider, after which parameters are rewritten family by family as literals and the command is
 * sent again. What helped is remembered on the connection and so affects later commands. The
 * remaining tests cover failures at each provider call, the diagnostic text, and reuse of a
 * command for new values.
 */
#include "korvan/typed_value.h"
#include "oledb/oledb_test.h"
#include "oledb/query/literal_retry.h"

namespace korvan {
namespace {

class AdoCommand : public OledbTest {
protected:
    /// "CALL p(...)" with a parameter for each value.
    Ref<CSqlQueryOledb> pQuery(CConnection& connection, std::initializer_list<CTypedValue> values) {
        auto query = MakeRef<CSqlQueryOledb>(connection);
        query->bAppendSqlText(u"CALL p(");
        for (const CTypedValue& value : values) {
            // The first item is recognised by its address, because comparing values would confuse
            // it with an equal one later in the list.
            if (&value != values.begin()) query->bAppendSqlText(u",");
            EXPECT_TRUE(query->bInsertParameterForItem(value, {}, &error));
        }
        query->bAppendSqlText(u")");
        return query;
    }
};

// 1 << 40 does not fit a four-byte integer, so it travels as the decimal text 1099511627776 and is
// the one parameter that needs a precision.
TEST_F(AdoCommand, BindsParametersAndCountsTheRows) {
    CScriptedProvider server("IBMDADB2");
    server.AnswerAffectedRows("CALL", 3);
    int64_t affected = 0;
    ASSERT_TRUE(bRunCommandWithRetry(*pQuery(*pOpenConnection(u"IBMDADB2"), {u"O'Neil", 7, int64_t{1} << 40}),
                                     &affected, &error));
    EXPECT_EQ(affected, 3);
    ASSERT_EQ(server.SqlTexts(), Texts{"CALL p(? ,? ,? )"});
    const auto& parameters = server.statements()[0].parameters;
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters[0].data, "O'Neil");
    EXPECT_EQ(parameters[1].integer, 7);
    EXPECT_EQ(parameters[2].data, "1099511627776");
    EXPECT_EQ(server.calls.nCount("Parameter.put_Precision"), 1u);
}

TEST_F(AdoCommand, WritesOneFamilyAfterTheOtherAsLiteralsAndRemembersTheLast) {
    CScriptedProvider server("IBMDADB2");
    const auto connection = pOpenConnection(u"IBMDADB2");
    const auto query = pQuery(*connection, {7, 0.5, u"a"});
    // Two refusals make the first run send three times. The text becomes a literal first, then 0.5
    // as well, and the third attempt passes. The second run starts with only 0.5 written out: the
    // family added last is remembered, while the text is a parameter again.
    server.Refuse("CALL", ScriptedFailure(ado::kDbErrorsOccurred), 2);
    ASSERT_TRUE(bRunCommandWithRetry(*query, nullptr, &error));
    // The refusals along the way must not remain in the error of a run that succeeded in the end.
    EXPECT_TRUE(error.error().bIsClear());
    ASSERT_TRUE(bRunCommandWithRetry(*query, nullptr, &error));

    ASSERT_EQ(server.SqlTexts(),
              (Texts{"CALL p(? ,? ,? )", "CALL p(? ,? ,'a' )", "CALL p(? ,0.5 ,'a' )", "CALL p(? ,0.5 ,? )"}));
    // A value written as a literal must also lose its bound parameter, or the values after it
    // would shift to the wrong markers.
    for (const auto& sent : server.statements()) {
        EXPECT_EQ(std::ssize(sent.parameters), std::count(sent.sql.begin(), sent.sql.end(), '?')) << sent.sql;
    }
}

// Type errors are worth a retry, an integrity violation is not, as the values themselves are at
// fault. A plain E_FAIL is retried for MSDAORA but not for IBMDADB2.
TEST_F(AdoCommand, RetriesOnlyWhatLiteralsMayCure) {
    const struct {
        const char* provider;
        HRESULT result;
        Texts sent;
    } cases[] = {
        {"IBMDADB2", ado::kDbBadTypeName, {"CALL p(? )", "CALL p(7 )"}},
        {"IBMDADB2", ado::kDbBadType, {"CALL p(? )", "CALL p(7 )"}},
        {"IBMDADB2", ado::kDbIntegrityViolation, {"CALL p(? )"}},
        {"IBMDADB2", E_FAIL, {"CALL p(? )"}},
        {"MSDAORA", E_FAIL, {"CALL p(( ? ) )", "CALL p(7 )"}},
    };
    for (const auto& c : cases) {
        CScriptedProvider server(c.provider);
        server.Refuse("CALL", ScriptedFailure(c.result));
        const auto connection = pOpenConnection(CWideString(c.provider).pGetText());
        // The error object belongs to the fixture and would carry the previous row's failure into
        // this one.
        error.Reset();
        EXPECT_FALSE(bRunCommandWithRetry(*pQuery(*connection, {7}), nullptr, &error));
        EXPECT_EQ(server.SqlTexts(), c.sent);
        EXPECT_EQ(error.error().nGetCode(), ErrorId::CommandExecute);
        EXPECT_EQ(nGetAdoCode(&error), c.result);
        // A family is remembered only after literals have helped; here the second attempt failed
        // too, so later commands still start with parameters.
        EXPECT_TRUE(connection->GetAdoConnection()->nGetLiteralParameterTypes().empty());
    }
}

// Round n lets the n-th provider call fail, so each call that a run makes gets its turn. The loop
// ends once n exceeds their number and the run passes. The same query serves all rounds, so a
// failed run must leave it fit to use.
TEST_F(AdoCommand, ReportsAFailureOfAnyCallAndRunsNothingThen) {
    CScriptedProvider server("IBMDADB2");
    const auto query = pQuery(*pOpenConnection(u"IBMDADB2"), {u"a", int64_t{1} << 40});
    for (int n = 1;; ++n) {
        server.calls.FailNth(n);
        error.Reset();
        const bool ran = bRunCommandWithRetry(*query, nullptr, &error);
        // A run may succeed only when the chosen call was never reached, and a failure that was
        // reached must not be swallowed.
        ASSERT_NE(ran, server.calls.bNthHasFailed()) << n;
        if (ran) break;
        EXPECT_EQ(error.error().nGetCode(), ErrorId::CommandExecute) << n;
    }
    // The single statement is that of the last round: no failed round got as far as executing one.
    EXPECT_EQ(server.statements().size(), 1u);
}

TEST_F(AdoCommand, ShowsItsTextAndParameters) {
    CScriptedProvider server("IBMDADB2");
    const auto query = pQuery(*pOpenConnection(u"IBMDADB2"), {7});
    const Ref<CAdoCommand> command = query->pCreateAdoCommand({}, /*earlier=*/nullptr, &error);
    command->GetCommandVariant();
    // Parameters are numbered from 0 here, and the ADO type appears as number and name.
    EXPECT_EQ(ToUtf8(command->pGetDiagnosticText()),
              "Texte de la requête : CALL p(? )\r\nNombre de paramètres : 1\r\nParamètre : 0\r\n"
              "\tType ADO  : <3> = <adInteger>\r\n\tValeur  : <7>");
}

TEST_F(AdoCommand, ServesAgainForTheSameTextWithTheNewValues) {
    CScriptedProvider server("IBMDADB2");
    const auto connection = pOpenConnection(u"IBMDADB2");
    const Ref<CAdoCommand> first = pQuery(*connection, {7})->pCreateAdoCommand({}, nullptr, &error);
    ASSERT_TRUE(first && first->bExecute(nullptr, error.error()));
    // The earlier command is offered for reuse. Text and parameter types match, so the same object
    // comes back with 8 in place of 7.
    const Ref<CAdoCommand> again = pQuery(*connection, {8})->pCreateAdoCommand({}, first.get(), &error);
    ASSERT_TRUE(again && again->bExecute(nullptr, error.error()));
    EXPECT_EQ(again.get(), first.get());
    EXPECT_TRUE(ToUtf8(again->pGetDiagnosticText()).ends_with("<8>"));

    // Another type, another text or another count of values needs a command of its own.
    for (const auto& other : {pQuery(*connection, {u"8"}), pQuery(*connection, {8, 9})}) {
        const Ref<CAdoCommand> command = other->pCreateAdoCommand({}, first.get(), &error);
        ASSERT_TRUE(command && command->bExecute(nullptr, error.error()));
        EXPECT_NE(command.get(), first.get());
    }
    ASSERT_EQ(server.statements().size(), 4u);
    EXPECT_EQ(server.SqlTexts(), (Texts{"CALL p(? )", "CALL p(? )", "CALL p(? )", "CALL p(? ,? )"}));
    EXPECT_EQ(server.statements()[1].parameters.at(0).integer, 8);
    EXPECT_EQ(server.statements()[2].parameters.at(0).data, "8");
    // One parameter for the first command, none for the reused one, one for the text "8" and two
    // for the pair make 4. A fifth would mean that the reuse had built its parameter anew.
    EXPECT_EQ(server.calls.nCount("Command.CreateParameter"), 4u);
}

}  // namespace
}  // namespace korvan
