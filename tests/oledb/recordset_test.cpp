// The recordset against scripted providers: the search for a cursor, the retries, moves, bookmarks and fields.
#include "korvan/typed_value.h"
#include "oledb/oledb_test.h"
#include "oledb/query/sql_query_oledb.h"
#include "oledb/recordset/ado_type_mapping.h"
#include "oledb/recordset/result_cursor_oledb.h"
#include "support/fake_connection.h"

namespace korvan {
namespace {

using namespace ado;
using adostandin::ColumnInfo;
using adostandin::CProviderError;
using adostandin::Value;

// Gives the id of a thrown module error, or None when nothing was thrown. Exceptions of other
// types pass through and fail the test.
template <class Action>
ErrorId nErrorOf(Action action) {
    try {
        action();
    } catch (const _CXErrorModule17& error) {
        return error.nGetCode();
    }
    return ErrorId::None;
}

class RecordsetTest : public OledbTest {
protected:
    explicit RecordsetTest(const char* provider = "SQLOLEDB")
        : server(provider), connection(pOpenConnection(adostandin::ToUtf16(provider))) {}

    // Puts a blank before each value, and an inserted parameter brings a blank of its own after
    // the question mark. This is why the expected texts below hold two blanks between parameters.
    Ref<CSqlQueryOledb> pQuery(std::initializer_list<CTypedValue> values = {}) {
        auto query = MakeRef<CSqlQueryOledb>(*connection);
        query->bAppendSqlText(u"SELECT");
        for (const CTypedValue& value : values) {
            query->bAppendSqlText(u" ");
            query->bInsertParameterForItem(value, {}, &error);
        }
        return query;
    }

    /// Every SELECT gives the numbers from 1 to `count`.
    void AnswerNumbers(int count) {
        std::vector<std::vector<Value>> numbers;
        for (int n = 1; n <= count; ++n) numbers.push_back({Value::Integer(n)});
        server.Answer("SELECT", {{"n", adInteger}}, numbers);
    }

    // A failed ASSERT leaves this helper and not the test that called it. Errors of the open
    // itself are thrown, so nErrorOf can catch them.
    void Open() {
        ASSERT_TRUE(rows.bOpenQuery(*pQuery(), 0, adLockOptimistic));
        rows.BindAllFields();
    }

    void OpenNumbers(int count) {
        AnswerNumbers(count);
        Open();
    }

    // Reads lVal without looking at the type, which suits the integer column of AnswerNumbers.
    int32_t nCurrent() {
        CVariant value;
        rows.GetFieldVariant(0, value);
        return value.lVal;
    }

    /// "location/cursor type" of each open since the last call.
    Texts TakeOpens() {
        Texts opens;
        for (const std::string& call : server.calls.Calls("Recordset.")) {
            // The location is the single digit before the closing bracket of the recorded call.
            if (call.starts_with("Recordset.put_CursorLocation")) opens.push_back(call.substr(call.size() - 2, 1));
            // Completes the entry that the location began, so a location must be recorded before
            // each open. The cursor type is the one character after "object, ".
            if (call.starts_with("Recordset.Open")) opens.back() += "/" + call.substr(call.find("object, ") + 8, 1);
        }
        // Calls and statements are forgotten together, so later counts start from zero too.
        server.ForgetWhatWasSent();
        return opens;
    }

    /// The next `opens` cursors cannot move backwards.
    void DowngradeCursors(int opens) {
        server.calls.ForgetRules();
        // The rule runs before each open and sets the answer for the cursor about to be opened.
        // The lambda keeps its own counter: with 1 the first open is told no and later ones yes.
        // Supports(512) is the question about adMovePrevious.
        server.calls.Before("Recordset.Open", [this, opens]() mutable {
            server.calls.Answer<VARIANT_BOOL>("Recordset.Supports(512)", opens-- > 0 ? VARIANT_FALSE : VARIANT_TRUE);
        });
    }

    // The order matters: the connection needs the provider, and the cursor needs the connection.
    // They are destroyed the other way round.
    CScriptedProvider server;
    const Ref<CConnectionOledb> connection;
    CAdoRecordsetCursor rows{u"", *connection->GetAdoConnection(), kCacheSizeNotSet};
};

using CursorSearch = RecordsetTest;

TEST_F(CursorSearch, KeepsTheFirstCursorThatCanBrowse) {
    DowngradeCursors(1);
    OpenNumbers(1);
    // The keyset cursor on the server cannot go back, so the static one is tried and kept. The
    // next open starts with it at once.
    EXPECT_EQ(TakeOpens(), (Texts{"2/1", "2/3"}));
    Open();
    EXPECT_EQ(TakeOpens(), Texts{"2/3"});

    // A statement for which the provider grants less goes to the client, and teaches nothing.
    DowngradeCursors(1);
    Open();
    Open();
    // The remembered 2/3 fails once and the client's 3/3 steps in. The open after that begins with
    // 2/3 again, which shows that the detour was not remembered.
    EXPECT_EQ(TakeOpens(), (Texts{"2/3", "3/3", "2/3"}));

    // What was learned holds for one lock type, so another lock type starts the search from the
    // beginning.
    rows.bOpenQuery(*pQuery(), 0, adLockPessimistic);
    EXPECT_EQ(TakeOpens(), Texts{"2/1"});
}

TEST_F(CursorSearch, FailsWhenNoCursorCanOrAnOpenFails) {
    // With 99 refusals no cursor passes, and the whole order of the search shows: keyset, static,
    // dynamic and forward only on the server, then static on the client.
    DowngradeCursors(99);
    EXPECT_EQ(nErrorOf([&] { OpenNumbers(1); }), ErrorId::NoSuitableCursor);
    EXPECT_EQ(TakeOpens(), (Texts{"2/1", "2/3", "2/2", "2/0", "3/3"}));

    // A refused statement is no fault of the cursor, so the search stops at the first one. That it
    // starts with 2/1 shows that the failed search before taught nothing.
    server.Refuse("SELECT");
    EXPECT_EQ(nErrorOf([&] { Open(); }), ErrorId::RecordsetOpen);
    EXPECT_EQ(TakeOpens(), Texts{"2/1"});
}

// Each case lets one capability question fail with an error, which differs from the answer no: the
// search ends there instead of trying the next cursor.
TEST_F(CursorSearch, NamesTheCapabilityWhoseQuestionFailedAndAsksNoFurther) {
    const struct {
        CursorOptionEnum option;
        const char *shown, *site;
        // The place of the question in the fixed order, counted from one. A larger count would
        // mean that the questions went on after the failure.
        size_t asked;
    } cases[] = {
        {adAddNew, "0x1000400", ".50\r\n", 1},
        {adMovePrevious, "0x200", ".56\r\n", 8},
        {adUpdateBatch, "0x10000", ".61\r\n", 13},
    };
    AnswerNumbers(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        server.ForgetWhatWasSent();
        // The rule is keyed by the decimal value of the option, while the error text shows it in
        // hexadecimal: 512 appears as 0x200.
        server.calls.Fail("Recordset.Supports(" + std::to_string(c.option) + ")", ScriptedFailure(), 1);
        try {
            Open();
            ADD_FAILURE() << "opened";
        } catch (const _CXErrorModule17& failure) {
            EXPECT_EQ(failure.nGetCode(), ErrorId::RecordsetOpen);
            const std::string text = adostandin::ToUtf8(failure.GetFullText(ErrorText::AllSections).view());
            EXPECT_NE(text.find(c.shown), std::string::npos) << text;
            EXPECT_NE(text.find(c.site), std::string::npos) << text;
        }
        EXPECT_EQ(server.calls.nCount("Recordset.Supports"), c.asked);
    }
}

TEST_F(CursorSearch, TakesAnyCursorForRowsThatAreReadOnceOrWhenTheHostChose) {
    DowngradeCursors(99);
    AnswerNumbers(1);
    const auto query = pQuery();
    // Rows read once in order need no browsing, so the first cursor is accepted without a single
    // capability question.
    query->SetExecutionMark(static_cast<uint32_t>(ReadOption::NoRowCount));
    EXPECT_TRUE(rows.bOpenQuery(*query, 0, adLockOptimistic));
    EXPECT_FALSE(rows.bSupportsBookmarks());
    EXPECT_EQ(server.calls.nCount("Recordset.Supports"), 0u);
    // Nothing is learned from such an open: the location stays unset for later queries that do
    // have to browse.
    EXPECT_EQ(connection->GetAdoConnection()->pGetCursorSettings(adLockOptimistic).location, adUseNone);
    TakeOpens();

    // A cursor chosen by the host is kept although it cannot move backwards. Both opens use it and
    // ask 13 questions together, so the answers of the first serve the second.
    connection->GetAdoConnection()->SetCursorSettings(adLockUnspecified, adOpenDynamic, adUseServer, true);
    Open();
    Open();
    EXPECT_EQ(server.calls.nCount("Recordset.Supports"), 13u);
    EXPECT_EQ(TakeOpens(), (Texts{"2/2", "2/2"}));
}

TEST_F(CursorSearch, RunsAStatementWithoutRowsOnce) {
    // Each cursor is set to be refused, so a search would repeat the statement if it went on. A
    // statement that changes data must not run twice, so it ends after one execution with false,
    // meaning no rows.
    DowngradeCursors(99);
    server.AnswerAffectedRows("SELECT", 1);
    EXPECT_FALSE(rows.bOpenQuery(*pQuery(), 0, adLockOptimistic));
    EXPECT_EQ(server.statements().size(), 1u);
}

using RecordsetParameters = RecordsetTest;

TEST_F(RecordsetParameters, BecomeLiteralsFamilyByFamilyWhenRefused) {
    AnswerNumbers(1);
    // Two refusals turn the text and then the real number into literals, and the third attempt
    // passes with the integer still a parameter. The quote within the text is doubled.
    server.Refuse("SELECT", ScriptedFailure(kDbErrorsOccurred), 2);
    EXPECT_TRUE(rows.bOpenQuery(*pQuery({7, u"a'b", 0.5}), 0, adLockOptimistic));
    EXPECT_EQ(server.SqlTexts(), (Texts{"SELECT ?  ?  ? ", "SELECT ?  N'a''b' ? ", "SELECT ?  N'a''b' 0.5"}));
    // The connection remembers the family whose change led to success. The text was turned first
    // without curing the refusal, so it is not held against later statements.
    const LiteralFamilies remembered = connection->GetAdoConnection()->nGetLiteralParameterTypes();
    EXPECT_TRUE(remembered.has(LiteralFamily::Real) && !remembered.has(LiteralFamily::Text));
}

TEST_F(RecordsetParameters, AreRetriedOnlyAfterARefusalOfParameters) {
    // A bad type leads to three attempts for two values: both as parameters, then one more family
    // as a literal each time. The other two results do not point to the parameters, so the error
    // is reported at once.
    for (const auto& [result, attempts] : {std::pair{kDbBadType, 3u}, {E_FAIL, 1u}, {kDbErrorsInCommand, 1u}}) {
        server.ForgetWhatWasSent();
        server.Refuse("SELECT", ScriptedFailure(result));
        EXPECT_EQ(nErrorOf([&] { rows.bOpenQuery(*pQuery({7, u"a"}), 0, adLockOptimistic); }), ErrorId::RecordsetOpen);
        EXPECT_EQ(server.statements().size(), attempts);
    }
}

// Repeats the set-up with another provider, because retries and error ids depend on it.
class OracleRecordset : public RecordsetTest {
protected:
    OracleRecordset() : RecordsetTest("OraOLEDB.Oracle") { AnswerNumbers(1); }
};

TEST_F(OracleRecordset, RetriesParametersAfterAPlainFailure) {
    // The same E_FAIL ends the query at once in the test above, but for this provider it is reason
    // enough to try literals.
    server.Refuse("SELECT", ScriptedFailure(E_FAIL), 1);
    EXPECT_TRUE(rows.bOpenQuery(*pQuery({7}), 0, adLockOptimistic));
    // The parameter is put in brackets here, and the literal that replaces it is not.
    EXPECT_EQ(server.SqlTexts(), (Texts{"SELECT ( ? )", "SELECT 7"}));
}

TEST_F(OracleRecordset, TellsABrokenConstraintFromOtherFailedWrites) {
    const CProviderError integrity = ScriptedFailure(kDbIntegrityViolation), other = ScriptedFailure();
    const auto add = [&] { rows.AddNewRow(); };
    const auto update = [&] { rows.bUpdateRow(); };
    const auto remove = [&] { rows.bDeleteCurrentRow(); };
    // The same failure has to give different ids for each kind of write. The row with E_FAIL has
    // no telling result code: its SQL state 23000 and native error 2291 mark it as a broken
    // constraint.
    const struct {
        const char* call;
        std::function<void()> write;
        CProviderError failure;
        ErrorId id;
    } cases[] = {
        {"Recordset.AddNew", add, integrity, ErrorId::IntegrityOnAdd},
        {"Recordset.AddNew", add, other, ErrorId::RecordsetAdd},
        {"Recordset.Update", update, integrity, ErrorId::IntegrityOnUpdate},
        {"Recordset.Update", update, other, ErrorId::RecordsetUpdate},
        {"Recordset.Update", update, {E_FAIL, "Parent key not found", "23000", 2291}, ErrorId::IntegrityOnUpdate},
        {"Recordset.Delete", remove, integrity, ErrorId::IntegrityOnDelete},
        {"Recordset.Delete", remove, other, ErrorId::RecordsetDelete},
    };
    // One open serves all cases, so the recordset has to remain usable after each failed write.
    Open();
    for (const auto& c : cases) {
        server.calls.Fail(c.call, c.failure, 1);
        EXPECT_EQ(nErrorOf(c.write), c.id) << c.call;
    }
    // Seven writes fail but the provider sees two cancels, so cancelling is not the answer to
    // every failure.
    EXPECT_EQ(server.calls.nCount("Recordset.CancelUpdate"), 2u);
}

using RecordsetMoves = RecordsetTest;

TEST_F(RecordsetMoves, StepOverDeletedRowsAndStopAtTheEnds) {
    OpenNumbers(5);
    int moves = 0;
    // The status is set just before each move and read after it. The first step takes the row the
    // recordset already stands on and makes no move. Move 1 then reaches row 2, moves 2 and 3
    // reach the deleted rows 3 and 4, and move 4 reaches row 5.
    server.calls.Before("Recordset.Move", [&] {
        const bool deleted = ++moves == 2 || moves == 3;
        server.calls.Answer<LONG>("Recordset.get_Status", deleted ? adRecDBDeleted : adRecOK);
    });
    for (const int32_t expected : {1, 2, 5}) {
        ASSERT_TRUE(rows.bMoveNextSkippingDeleted());
        EXPECT_EQ(nCurrent(), expected);
    }
    // A step past either end returns false and leaves the cursor on the last good row, so its
    // fields can still be read.
    EXPECT_FALSE(rows.bMoveNextSkippingDeleted());
    EXPECT_EQ(nCurrent(), 5);
    ASSERT_TRUE(rows.bMoveFirstRow());
    EXPECT_FALSE(rows.bMovePreviousSkippingDeleted());
    EXPECT_EQ(nCurrent(), 1);
}

TEST_F(RecordsetMoves, EndWhenEveryRowIsDeleted) {
    OpenNumbers(3);
    ASSERT_TRUE(rows.bMoveFirstRow());
    // With each row deleted the skipping must end at the border of the recordset, whichever way it
    // goes, and report that no row was found.
    server.calls.Answer<LONG>("Recordset.get_Status", adRecDBDeleted);
    EXPECT_FALSE(rows.bMoveNextSkippingDeleted());
    EXPECT_FALSE(rows.bMovePreviousSkippingDeleted());
    EXPECT_FALSE(rows.bMoveFirstRow());
    EXPECT_FALSE(rows.bMoveLastRow());
}

TEST_F(RecordsetMoves, ByACountTellHowFarTheyCanGo) {
    OpenNumbers(5);
    const struct {
        int64_t count;
        bool reached;
        int64_t moved;
        int32_t row;
    } cases[] = {{2, true, 2, 3}, {10, false, 2, 3}, {-3, false, -2, 3}, {0, true, 0, 3}, {-1, true, -1, 2}};
    for (const auto& c : cases) {
        // The odd start value shows that the count is written even when nothing moves.
        int64_t moved = 99;
        EXPECT_EQ(rows.bMoveRows(c.count, &moved), c.reached) << c.count;
        EXPECT_EQ(moved, c.moved);
        EXPECT_EQ(nCurrent(), c.row);
    }
    // Without the output argument the same overlong move does leave its row and ends on the last
    // one.
    EXPECT_FALSE(rows.bMoveRows(10));
    EXPECT_EQ(nCurrent(), 5);
    // The first values beyond 32 bits on both sides are refused, because cutting them down would
    // move to a wrong row.
    for (const int64_t count : {int64_t{INT32_MAX} + 1, int64_t{INT32_MIN} - 1}) {
        EXPECT_EQ(nErrorOf([&] { rows.bMoveRows(count); }), ErrorId::CountOutOfRange);
    }
}

TEST_F(RecordsetMoves, FindThePositionThatTheProviderDoesNotTell) {
    // The provider withholds the position, so it has to be worked out another way. All rows of all
    // sizes from 1 to 10 are tried, which covers both ends and odd and even counts.
    server.calls.Answer<int64_t>("Recordset.get_AbsolutePosition", adPosUnknown);
    for (int count = 1; count <= 10; ++count) {
        OpenNumbers(count);
        for (int row = 1; rows.bMoveNextSkippingDeleted(); ++row) {
            EXPECT_EQ(rows.nGetPosition(), row) << "of " << count;
            // Finding the position may move the cursor about, but it has to come back to the row
            // it started from.
            EXPECT_EQ(nCurrent(), row);
        }
    }
    // The search relies on the number of rows. When that is unknown too, an error is raised rather
    // than a guess returned.
    server.calls.Answer<int64_t>("Recordset.get_RecordCount", -1);
    EXPECT_EQ(nErrorOf([&] { rows.nGetPosition(); }), ErrorId::RecordCountUnknown);
}

using RememberedRows = RecordsetTest;

TEST_F(RememberedRows, AreFoundAgainAndDeletedWithoutLosingThePosition) {
    OpenNumbers(3);
    rows.SetRememberBookmarks(true);
    rows.bMoveFirstRow();
    // Going back at the first row must not add it a second time, or index 1 would no longer mean
    // the second row.
    rows.bMovePreviousSkippingDeleted();
    while (rows.bMoveNextSkippingDeleted()) continue;
    rows.GotoRememberedRow(1);
    EXPECT_EQ(nCurrent(), 2);
    // Indexes count from zero and do not close up after a deletion: 0 removes row 1, and 1 still
    // means row 2. Deleting another row leaves the current one current.
    rows.DeleteRememberedRow(0);
    EXPECT_EQ(nCurrent(), 2);
    rows.DeleteRememberedRow(1);
    ASSERT_TRUE(rows.bMoveFirstRow());
    EXPECT_EQ(nCurrent(), 3);
}

TEST_F(RememberedRows, ThatCannotBeReachedLetNoOtherRowBeDeleted) {
    OpenNumbers(3);
    rows.SetRememberBookmarks(true);
    // The first row's bookmark cannot be read while the rows are visited. That row still takes
    // index 0, so the ones after it keep their numbers.
    server.calls.Fail("Recordset.get_Bookmark", ScriptedFailure(), 1);
    while (rows.bMoveNextSkippingDeleted()) continue;

    EXPECT_EQ(nErrorOf([&] { rows.DeleteRememberedRow(0); }), ErrorId::BookmarkRead);
    // Three rows have the indexes 0 to 2, so 3 and -1 lie just outside.
    EXPECT_EQ(nErrorOf([&] { rows.DeleteRememberedRow(3); }), ErrorId::BookmarkWrite);
    EXPECT_EQ(nErrorOf([&] { rows.DeleteRememberedRow(-1); }), ErrorId::BookmarkWrite);
    server.calls.Fail("Recordset.put_Bookmark", ScriptedFailure(kDbBadBookmark));
    EXPECT_EQ(nErrorOf([&] { rows.DeleteRememberedRow(1); }), ErrorId::BookmarkWrite);
    // Deleting acts on the current row, so a failed move to the wanted row has to stop before the
    // delete. Otherwise the row that happens to be current would be lost.
    EXPECT_EQ(server.calls.nCount("Recordset.Delete"), 0u);
}

using RecordsetFields = RecordsetTest;

TEST_F(RecordsetFields, MapToColumnTypes) {
    // Sizes include room beyond the data: 50 wide characters need 102 bytes with their terminator,
    // 65535 narrow ones need 65536, and 10 binary bytes need 12. Sizes of -1, INT32_MAX or half of
    // it for wide text mean unlimited and give a memo type. The size 1 << 32 would become 0 if it
    // were cut to 32 bits.
    const struct {
        ColumnInfo column;
        eItemType type;
        uint32_t size;
    } cases[] = {
        {{"c", adVarWChar, 50}, IT_WTEXT, 102},
        {{"c", adVarWChar, -1}, IT_WTEXT_MEMO, 8},
        {{"c", adVarWChar, 1073741823}, IT_WTEXT_MEMO, 8},
        {{"c", adVarChar, 65535}, IT_TEXT, 65536},
        {{"c", adVarChar, INT32_MAX}, IT_TEXT_MEMO, 8},
        {{"c", adVarChar, int64_t{1} << 32}, IT_TEXT_MEMO, 8},
        {{"c", adVarBinary, 10}, IT_VARBINARY, 12},
        {{"c", adVarBinary, INT32_MAX}, IT_BINARY_MEMO, 8},
        {{"c", adNumeric, 19, 10, 2}, IT_NUMERIC, 5},
        {{"c", adNumeric, 19, 0, 0}, IT_NUMERIC, 18},
        {{"c", adNumeric, 19, 38, 255}, IT_NUMERIC, 16},
        {{.name = "c", .type = adInteger, .autoIncrement = true}, IT_AUTO_ID4, 4},
        {{.name = "c", .type = adBigInt, .autoIncrement = true}, IT_AUTO_ID8, 8},
        {{"c", adBigInt}, IT_INT8, 8},
        {{"c", adDate}, IT_DATE, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        server.Answer("SELECT", {c.column});
        Open();
        const SizedItemType mapped = MapAdoType(rows.pGetField(0));
        EXPECT_EQ(mapped.type, c.type);
        EXPECT_EQ(mapped.size, c.size);
    }
}

TEST_F(RecordsetFields, GiveALongValueWhateverItsTypeAndReportedSize) {
    server.Answer("SELECT", {{"a", adVarBinary, 9}, {"b", adLongVarBinary, -1}},
                  {{Value::Bytes("abc"), Value::Bytes("defg")}});
    Open();
    // The value is used for both reads, so the second has to replace the three bytes of the first
    // and not add to them.
    CTypedValue value(HT_BUFFER);
    rows.ReadLongFieldValue(0, value);
    EXPECT_EQ(value.bytes().size(), 3u);
    // A size of -1 means that the provider does not know it. The value must then be read anyway
    // and not be taken for null or empty.
    server.calls.Answer<int64_t>("Field.get_ActualSize", -1);
    rows.ReadLongFieldValue(1, value);
    EXPECT_FALSE(value.bIsNull());
    EXPECT_EQ(value.bytes().size(), 4u);
}

TEST_F(RecordsetFields, KeepTheirAttributesUntilTheRecordsetCloses) {
    AnswerNumbers(1);
    server.calls.Answer<LONG>("Field.get_Attributes", adFldUpdatable);
    Open();
    EXPECT_EQ(rows.pGetField(0).nIsUpdatable(), 1);
    EXPECT_EQ(rows.pGetField(0).nIsUpdatable(), 1);
    EXPECT_EQ(server.calls.nCount("Field.get_Attributes"), 1u);

    // Forgetting the rules keeps the recorded calls, so the count goes on from 1. The second
    // question after reopening shows that the attributes of the former recordset are not used
    // again.
    server.calls.ForgetRules();
    server.calls.Answer<LONG>("Field.get_Attributes", 0);
    Open();
    EXPECT_EQ(rows.pGetField(0).nIsUpdatable(), 0);
    EXPECT_EQ(server.calls.nCount("Field.get_Attributes"), 2u);
}

class ResultCursor : public RecordsetTest {
protected:
    /// Reads every row of a SELECT with a parameter; a failure must be recorded.
    bool bReadAll(CWideString& all) {
        const CTypedValue value = 7;
        const CSqlTextParameter entry{&value, 7, 1, 0};
        const SqlTextParameters parameters{1, &entry};
        if (!result.bExecute(u"SELECT ?", &parameters, &error)) return false;
        // The end of the data is no failure: bReadNextRow returns true and bIsEndOfData tells. The
        // row is added in the loop's last part, after its text was built, so a failed row adds
        // nothing.
        for (CWideString row; result.bReadNextRow(&error); all += row) {
            if (result.bIsEndOfData()) return result.Close(&error);
            if (!result.bBuildRowText(row, u"|", 0, &error)) break;
        }
        return false;
    }

    CSqlResultCursorOledb result{*connection};
};

TEST_F(ResultCursor, CountsRowsFromZeroInEveryDirection) {
    using enum ReadDirection;
    AnswerNumbers(20);
    ASSERT_TRUE(result.bOpenQuery(*pQuery(), 0, adLockOptimistic, &error));
    // Each move starts where the one before ended. With 20 rows, Last by 5 gives row 15, and from
    // 13 a step of 7 would reach 20 and is refused, which leaves 13. Too large a count from First
    // or Last ends on row 0 or 19.
    const struct {
        ReadDirection direction;
        int64_t count;
        int64_t row;
        bool reached = true;
    } moves[] = {{Last, 1, 19},        {Next, 1, 19, false}, {First, 1, 0},     {Previous, 1, 0, false},
                 {Next, 1, 1},         {Last, 5, 15},        {Previous, 1, 14}, {Previous, 4, 10},
                 {Next, 3, 13},        {Next, 7, 13, false}, {First, 3, 2},     {Last, 21, 19, false},
                 {First, 21, 0, false}};
    for (const auto& m : moves) {
        SCOPED_TRACE(&m - moves);
        int64_t moved = 0;
        // Both calls return true even when the row was not reached, which is told by bIsEndOfData
        // alone.
        ASSERT_TRUE(m.count == 1 ? result.bMoveResult(m.direction, &error)
                                 : result.bMoveResultBy(m.direction, m.count, moved, &error));
        EXPECT_EQ(result.bIsEndOfData(), !m.reached);
        EXPECT_EQ(result.nGetRowCounter(), m.row);
        // The recordset counts from one and the result cursor from zero, so the two have to differ
        // by exactly one.
        EXPECT_EQ(result.pCreateRecordsetCursor(&error)->nGetPosition(), m.row + 1);
    }
}

TEST_F(ResultCursor, FetchesARowWithTwoCallsAndOneForEachValue) {
    AnswerNumbers(2);
    server.ForgetWhatWasSent();
    ASSERT_TRUE(result.bExecute(u"SELECT", nullptr, &error));
    EXPECT_EQ(server.calls.nCount("Field."), 1u);
    server.ForgetWhatWasSent();
    CTypedValue text;
    // Five fetches meet two rows. The first reads without moving, the second moves and reads, and
    // the third moves and finds the end. The last two ask the provider nothing, and reading the
    // column still succeeds.
    for (int fetch = 0; fetch < 5; ++fetch) {
        ASSERT_TRUE(result.bReadNextRow(&error) && result.bGetColumnText(text, 0, &error));
    }
    EXPECT_EQ(server.calls.Calls(), (Texts{"Field.get_Value()", "Recordset.MoveNext()", "Recordset.get_EOF()",
                                           "Field.get_Value()", "Recordset.MoveNext()", "Recordset.get_EOF()"}));
}

TEST_F(ResultCursor, DescribesItsColumnsAndRefusesATypeThatHasNone) {
    // Precision 10 with scale 2 leaves 8 digits before the point. A scale of 255 stands for none
    // and counts as 0, so all 5 digits remain. A column without a name gets one made from its
    // index.
    server.Answer("SELECT", {{"price", adNumeric, 19, 10, 2}, {"", adNumeric, 19, 5, 255}});
    ASSERT_TRUE(result.bExecute(u"SELECT", nullptr, &error));
    const auto describe = [&](int32_t column) {
        const CResultColumnInfo& info = *result.pGetColumnInfo(column, &error);
        return std::tuple(ToUtf8(info.name.view()), info.integerDigits, info.scale);
    };
    EXPECT_EQ(describe(0), std::tuple("price", 8u, 2u));
    EXPECT_EQ(describe(1), std::tuple("Expr1001", 5u, 0u));

    // A type without a matching column type is refused while the statement is executed and not
    // later, when its value would be read.
    server.Answer("SELECT", {{"c", adIDispatch}});
    EXPECT_FALSE(result.bExecute(u"SELECT", nullptr, &error));
    EXPECT_EQ(error.error().nGetCode(), ErrorId::UnknownAdoType);
}

TEST_F(ResultCursor, ReportsAFailureOfAnyCallAndRunsAgainAfterIt) {
    AnswerNumbers(3);
    // Lets the nth provider call fail, from the execution to the closing, until a run needs fewer
    // than n calls. No failure may be swallowed.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        CWideString all;
        server.calls.FailNth(n);
        const bool read = bReadAll(all);
        if (!server.calls.bNthHasFailed()) break;
        EXPECT_FALSE(read);
        EXPECT_TRUE(error.bHasRecorded());

        error.Reset();
        all.Empty();
        // The same cursor object has to run again after each failure and give all rows, so nothing
        // of the broken run may remain in it.
        ASSERT_TRUE(bReadAll(all)) << ToUtf8(error.pGetFullText());
        EXPECT_EQ(all, u"123");
    }
}

/// A data source that takes neither parameters nor UTF-16, and refuses every statement.
class CLiteralCursor : public CSqlResultCursor {
public:
    explicit CLiteralCursor(CConnection& owner) : CSqlResultCursor(owner) {}

    bool bExecuteCodePageText(std::string_view sql, CErrorState* error) override {
        sent = sql;
        // The failure is recorded first, and the report then adds the statement to it, which the
        // test below looks for in the full text.
        bFail(error, {ErrorId::NotSupported, {ErrorSource::ResultCursor, 0}});
        ReportExecutionError(0, 0, adostandin::ToUtf16(sql), error);
        return false;
    }
    // No statement succeeds here, so the reading methods have nothing to give and just complete
    // the interface.
    bool bReadNextRow(CErrorState*) override { return false; }
    bool bReadColumn(CValueConverter&, int32_t, CErrorState*) override { return false; }
    bool bDescribeColumns(CErrorState*) override { return false; }

    std::string sent;
};

TEST_F(ResultCursor, OfTheFrameworkWritesParametersAsLiteralsThatStartNoComment) {
    const Ref<CFakeConnection> narrow = new CFakeConnection(SQLD_GENERIC, {.dataSource = u"DSN=sales;PWD=secret"});
    // A connection with a code page makes the framework send narrow text, which arrives in
    // bExecuteCodePageText.
    narrow->SetTextCodePage(1252);
    CLiteralCursor cursor(*narrow);
    const CTypedValue number = -5, text = u"O'Neil";
    // The placeholders stand at offsets 9 and 12 of the statement, and each is two characters
    // long.
    const CSqlTextParameter entries[] = {{&number, 9, 2, 0}, {&text, 12, 2, 0}};
    const SqlTextParameters parameters{2, entries};
    EXPECT_FALSE(cursor.bExecute(u"SELECT a-:1,:2 FROM t", &parameters, &error));
    // The minus of -5 would follow the minus of the statement and start an SQL comment that
    // swallows the rest, so a blank is put between them.
    EXPECT_EQ(cursor.sent, "SELECT a- -5,'O''Neil' FROM t");
    EXPECT_TRUE(Holds(error.pGetFullText(), u"SELECT a- -5,"));
    EXPECT_FALSE(Holds(error.pGetFullText(), u"secret"));
}

}  // namespace
}  // namespace korvan
