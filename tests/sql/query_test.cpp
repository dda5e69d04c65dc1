/*
 * Builds queries on fake connections and compares the exact SQL they would send. QueryOf cuts a
 * text at its "?" signs and puts a parameter marker in each gap; SqlOf then asks for the
 * executable text for a set of literal families. A built text is kept, so a test that changes the
 * families or the query's text calls ClearOutputText before it expects a new result.
 */
#include <gtest/gtest.h>

#include "datamodel/items/item_flag_list.h"
#include "host/values/value_converter.h"
#include "sql/query/sql_query.h"
#include "support/fake_connection.h"
#include "support/fake_driver.h"
#include "support/runtime_test.h"
#include "support/scratch_folder.h"

namespace korvan {
namespace {

using Query = RuntimeTest;

/// Binds whatever it is not told to write as a literal.
class CBindingQuery : public CSqlQuery {
public:
    using CSqlQuery::CSqlQuery;

    bool bWriteParameterLiteral(CSqlParameter& parameter, ColumnTypes types, LiteralFamilies literals,
                                CErrorState* error) override {
        // The set is tested first, so with no families asked for bWriteParameterAsLiteral has no
        // say and the value is bound.
        if (!literals.empty() && bWriteParameterAsLiteral(*parameter.pGetValue(), literals)) {
            return CSqlQuery::bWriteParameterLiteral(parameter, types, literals, error);
        }
        AppendOutputText(u"? ");
        // A number of 0 means that the parameter was not added, and the write then counts as
        // failed.
        return nAddParameter(parameter) != 0;
    }
};

/// A query of `text`, with one of `values` in the place of each "?".
Ref<CSqlQuery> QueryOf(CConnection& connection, std::u16string_view text,
                       std::initializer_list<CTypedValue> values = {}, const ParameterOptions& options = {}) {
    const auto query = MakeRef<CBindingQuery>(connection);
    // Each turn consumes the text up to and including one "?": "a=?AND b=?" gives "a=" and a
    // marker, and leaves "AND b=?". There must be at least as many signs as values. Without a sign
    // find returns npos, npos + 1 wraps to 0, and the whole text is appended but also kept, to be
    // appended again.
    for (const CTypedValue& value : values) {
        query->bAppendSqlText(text.substr(0, text.find(u'?')));
        text.remove_prefix(text.find(u'?') + 1);
        const auto converter = MakeRef<CValueConverter>(&connection);
        converter->InitHostValue(value.nGetType());
        converter->bSetFromTypedValue(value, nullptr);
        query->bAddParameterMarkerAt(*converter, options);
    }
    query->bAppendSqlText(text);
    return query;
}

Ref<CSqlQuery> QueryOf(eSqlDialect dialect, std::u16string_view text, std::initializer_list<CTypedValue> values = {},
                       const ParameterOptions& options = {}) {
    return QueryOf(*MakeRef<CFakeConnection>(dialect), text, values, options);
}

std::u16string SqlOf(const Ref<CSqlQuery>& query, LiteralFamilies literals = kAllLiteralFamilies) {
    return std::u16string(query->pGetExecutableSql(literals, nullptr).value_or(u"<failed>"));
}

TEST_F(Query, TakesAListOfItemFlagsWhenItHasNoneAndAppendsItOtherwise) {
    // Items are only compared by address.
    alignas(CSqlItem*) char items[2][sizeof(CSqlItem*)] = {};
    CSqlItem* const a = reinterpret_cast<CSqlItem*>(items[0]);
    CSqlItem* const b = reinterpret_cast<CSqlItem*>(items[1]);
    // The flag is false because an item that is in no list reads as true; only a false flag shows
    // that the item is there.
    const auto falseFor = [](CSqlItem* item) {
        CItemFlagList list;
        list.bSetItemFlag(item, false);
        return list;
    };
    const auto query = QueryOf(SQLD_GENERIC, u"");
    EXPECT_TRUE(query->bAddItemFlagList(falseFor(a)));
    EXPECT_TRUE(query->bAddItemFlagList(falseFor(b)));
    ASSERT_NE(query->pGetItemFlagList(), nullptr);
    EXPECT_EQ(query->pGetItemFlagList()->size(), 2u);
    EXPECT_FALSE(query->pGetItemFlagList()->nGetItemFlag(a));
    EXPECT_FALSE(query->pGetItemFlagList()->nGetItemFlag(b));

    // Null drops the list held so far. The list of b is then taken as the first one, and a, no
    // longer listed, reads as true again.
    query->bAddItemFlagList(nullptr);
    EXPECT_TRUE(query->bAddItemFlagList(falseFor(b)));
    EXPECT_EQ(query->pGetItemFlagList()->size(), 1u);
    EXPECT_TRUE(query->pGetItemFlagList()->nGetItemFlag(a));
    EXPECT_FALSE(query->pGetItemFlagList()->nGetItemFlag(b));
}

// A space is added only where the text has none: 5 before AND gets one, 'x' before " OR" does not.
// Without the one after the minus sign, -5 would give "--5", the start of a comment.
TEST_F(Query, NoLiteralJoinsItsNeighbours) {
    EXPECT_EQ(SqlOf(QueryOf(SQLD_GENERIC, u"a=?AND b=? OR c=?", {5, u"x", 6})), u"a=5 AND b='x' OR c=6");
    EXPECT_EQ(SqlOf(QueryOf(SQLD_GENERIC, u"a-? AND b", {-5})), u"a- -5 AND b");
    EXPECT_EQ(SqlOf(QueryOf(SQLD_SQLSERVER, u"THEN?? ", {u"x", u"y"})), u"THEN N'x' N'y' ");
}

TEST_F(Query, IsBuiltAgainForOtherLiteralFamilies) {
    const auto query = QueryOf(SQLD_GENERIC, u"f(?,?,?)", {1, u"x", u""});
    EXPECT_EQ(SqlOf(query, {}), u"f(? ,? ,? )");
    EXPECT_EQ(SqlOf(query, LiteralFamily::Integer), u"f(? ,? ,? )");
    EXPECT_EQ(query->GetBoundParameters().size(), 3u);

    query->ClearOutputText();
    EXPECT_EQ(SqlOf(query, LiteralFamily::Integer), u"f(1 ,? ,'' )");
    ASSERT_EQ(query->GetBoundParameters().size(), 1u);
    // Bound parameters are numbered from 1 among themselves, while markers are indexed from 0
    // among all. The integer is now a literal, so 'x' is bound parameter 1 and also marker 1.
    EXPECT_EQ(query->GetBoundParameters()[0]->nGetNumber(), 1u);
    EXPECT_EQ(&query->GetBoundParameters()[0]->GetParameter(), query->pGetParameterMarker(1));
}

TEST_F(Query, KeepsNothingOfAFailedBuild) {
    // The 1 is no date and is bound first; "x" then cannot be written as a date literal, and the
    // build fails halfway. A text cut off there would delete by the first condition alone.
    const auto query = QueryOf(SQLD_GENERIC, u"DELETE FROM t WHERE a=? AND d=?", {1, CTypedValue(HT_DATE, "x", 1)});
    // The second request shows that the failed build left no partial text to be returned as if it
    // were complete.
    for (int request = 0; request < 2; ++request) {
        EXPECT_EQ(SqlOf(query, LiteralFamily::DateTime), u"<failed>");
        EXPECT_TRUE(query->GetBoundParameters().empty());
    }
}

TEST_F(Query, WritesTheContentOfAFileAndNeverItsName) {
    const CFakeDriver driver;
    const CScratchFolder folder;
    const CTypedValue path(folder.Write(u"value", "a'b"));
    EXPECT_EQ(SqlOf(QueryOf(SQLD_GENERIC, u"?", {path}, {ParameterFlag::File})), u"X'612762'");

    const auto query = QueryOf(SQLD_GENERIC, u"(?)", {path}, {{ParameterFlag::File, ParameterFlag::TextFile}});
    const auto twice = QueryOf(query->GetConnection(), u"");
    // Two copies of the same query need two sets of markers. As text, the quote in the content is
    // doubled to a''b.
    for (int copy = 0; copy < 2; ++copy) twice->bAppendQuery(*query, /*cloneMarkers=*/true);
    EXPECT_EQ(SqlOf(twice), u"('a''b' )('a''b' )");

    CErrorState error;
    const auto missing = QueryOf(SQLD_GENERIC, u"?", {CTypedValue(folder.PathOf(u"missing"))}, {ParameterFlag::File});
    EXPECT_FALSE(missing->pGetExecutableSql({}, &error));
    EXPECT_TRUE(error.bHasRecorded());
}

TEST_F(Query, DescribesItsTextAndParameters) {
    const CFakeDriver driver;
    const auto query = QueryOf(SQLD_GENERIC, u"f(?,?)", {u"x", CTypedValue(HT_BUFFER, "abc", 3)});
    const CWideString dump = query->pDumpQueryText();
    for (auto shown : {u"f(,)\r\n", u"=2\r\n", u" 1 = <x>\r\n", u" 2 = Buffer, size = 3"})
        EXPECT_NE(dump.nFind(shown), kNotFound);
    query->Reset();
    EXPECT_EQ(nFindTextWide(query->pDumpQueryText(), u"f("), kNotFound);
}

TEST_F(Query, MovesAndDropsMarkersWithTheirText) {
    const auto condition = QueryOf(SQLD_GENERIC, u"a=? OR b=?", {1, 2});
    const auto query = QueryOf(condition->GetConnection(), u"WHERE ");
    // A marker's place is an offset into the text. "WHERE " has 6 characters, so the marker at 2
    // moves to 8 and the one at 8 to 14; as copies, they leave those of the condition where they
    // were.
    query->bAppendQuery(*condition, /*cloneMarkers=*/true);
    EXPECT_EQ(SqlOf(query), u"WHERE a=1 OR b=2");
    EXPECT_EQ(SqlOf(condition), u"a=1 OR b=2");

    // The cut at 8 falls exactly on the first marker, and the argument 1 keeps that one marker
    // there. The same cut without it, further down, drops the marker too.
    query->TruncateSqlText(8, 1);
    query->ClearOutputText();
    EXPECT_EQ(SqlOf(query), u"WHERE a=1");
    query->TruncateSqlText(8);
    EXPECT_EQ(query->nGetParameterMarkerCount(), 0u);
}

TEST_F(Query, RewritesOnlyTheRowLimitsThatKeepTheirMeaning) {
    constexpr std::u16string_view kUnchanged;
    // TOP can only count rows from the start of its own SELECT, so a LIMIT with an offset or after
    // a UNION is left alone on SQL Server. On MySQL the limit goes before a closing semicolon, and
    // a number in the text wins over SetRowLimit: TOP 10 with limit 3 and offset 20 becomes LIMIT
    // 20, 10. A limit or offset of -1 stands for none.
    const struct {
        eSqlDialect dialect;
        std::u16string_view text, sent;
        int64_t limit = -1, offset = -1;
    } cases[] = {
        {SQLD_SQLSERVER, u"SELECT * FROM T LIMIT 5", u"SELECT TOP 5  * FROM T"},
        {SQLD_SQLSERVER, u"SELECT credit_limit FROM T LiMiT 5", u"SELECT TOP 5  credit_limit FROM T"},
        {SQLD_SQLSERVER, u"SELECT credit_limit FROM T", kUnchanged},
        {SQLD_ACCESS, u"select distinct a FROM T WHERE (b) limit 5;", u"SELECT distinct TOP 5  a FROM T WHERE (b);"},
        {SQLD_ORACLE, u"SELECT * FROM (SELECT a FROM T -- c\nLIMIT 5) x LIMIT 2",
         u"SELECT TOP 2  * FROM (SELECT TOP 5  a FROM T) x"},
        {SQLD_SQLSERVER, u"SELECT '\\' FROM T LIMIT 5", u"SELECT TOP 5  '\\' FROM T"},
        {SQLD_SQLSERVER, u"SELECT * FROM T LIMIT 5, 10", kUnchanged},
        {SQLD_SQLSERVER, u"SELECT * FROM T LIMIT 5 OFFSET 2", kUnchanged},
        {SQLD_SQLSERVER, u"SELECT * FROM T LIMIT x", kUnchanged},
        {SQLD_SQLSERVER, u"SELECT a FROM T UNION ALL SELECT a FROM U LIMIT 5", kUnchanged},
        {SQLD_SQLSERVER, u"SELECT a FROM T WHERE b=' LIMIT 5'", kUnchanged},
        {SQLD_MYSQL, u"SELECT TOP 10 * FROM T", u"SELECT  * FROM T LIMIT 20, 10", 3, 20},
        {SQLD_MYSQL, u"SELECT TOP 0 * FROM T; -- c", u"SELECT  * FROM T LIMIT 0; -- c"},
        {SQLD_MYSQL, u"SELECT top10 FROM T", u"SELECT top10 FROM T LIMIT 3", 3},
        {SQLD_MYSQL, u"SELECT * FROM T LIMIT 0 ", kUnchanged, 3},
        {SQLD_MYSQL, u"SELECT TOP 1 a FROM T UNION SELECT a FROM U", kUnchanged},
        {SQLD_MYSQL, u"SELECT /* TOP 1 */ TOP 2 a", u"SELECT /* TOP 1 */  a LIMIT 2"},
        {SQLD_MYSQL, u"SELECT TOP 2;", kUnchanged},
        {SQLD_MYSQL, u"SELECT a FROM T WHERE b='TOP 2'", kUnchanged},
        {SQLD_MYSQL, u"DELETE FROM T", kUnchanged, 3},
        {SQLD_GENERIC, u"SELECT TOP 1 * FROM T", kUnchanged, 3},
        {SQLD_DB2, u"SELECT * FROM T LIMIT 5", kUnchanged},
        {SQLD_DFSQL, u"SELECT * FROM T LIMIT 5", kUnchanged},
    };
    for (const auto& c : cases) {
        for (bool direct : {false, true}) {
            const auto query = QueryOf(c.dialect, c.text);
            query->SetRowLimit(c.limit);
            query->SetRowOffset(c.offset);
            query->SetDirect(direct);
            EXPECT_EQ(SqlOf(query), direct || c.sent.empty() ? c.text : c.sent);
        }
    }
}

TEST_F(Query, ASearchTextMatchesOnlyItself) {
    const struct {
        eSqlDialect dialect;
        std::u16string_view sent;
    } cases[] = {
        {SQLD_GENERIC, uR"(LIKE '\%\_[\\''%' ESCAPE '\')"},
        {SQLD_DB2, uR"(LIKE '\%\_[\\''%' ESCAPE '\')"},
        {SQLD_ORACLE, uR"(LIKE N'\%\_[\\''%' ESCAPE '\')"},
        {SQLD_SQLSERVER, uR"(LIKE N'\%\_[[]\\''%' ESCAPE '\')"},
        {SQLD_ACCESS, uR"(LIKE '[%][_][\''%')"},
        {SQLD_MYSQL, uR"(LIKE '\\%\\_[\\\\''%')"},
        {SQLD_DFSQL, uR"(LIKE '\\%\\_[\\\\''%' ESCAPE '\\')"},
    };
    // The trailing % is added after the escaping and stays the one wildcard of the pattern.
    const CWideString pattern = CSqlQuery::bBuildLikePattern(uR"(%_[\')") + u"%";
    for (const auto& c : cases) {
        // No literal family is named here, and the pattern is written as a literal all the same.
        // On MySQL the literal itself uses up one backslash of each pair, hence the doubled ones;
        // Access gets brackets and no ESCAPE clause.
        EXPECT_EQ(SqlOf(QueryOf(c.dialect, u"LIKE ?", {pattern.view()}, {ParameterFlag::Pattern}), {}), c.sent);
    }
}

TEST_F(Query, WritesAnEscapeClauseOnlyWhereOneIsNeeded) {
    // An escape of 0 means none. A clause already in the text is not written twice, and on Access
    // it is removed, since a!% has become a[%]. A quote as escape character is still doubled
    // inside its literal: ESCAPE '''' names one quote.
    const struct {
        eSqlDialect dialect;
        std::u16string_view text, pattern;
        char16_t escape;
        std::u16string_view sent;
    } cases[] = {
        {SQLD_GENERIC, u"LIKE ?", u"a%", 0, u"LIKE 'a%'"},
        {SQLD_MYSQL, u"LIKE ?", u"a!%", u'!', u"LIKE 'a!%' ESCAPE '!'"},
        {SQLD_GENERIC, u"LIKE ? escape '!'", u"a!%", u'!', u"LIKE 'a!%' escape '!'"},
        {SQLD_ACCESS, u"LIKE ? ESCAPE '!' OR b", u"a!%", u'!', u"LIKE 'a[%]' OR b"},
        {SQLD_GENERIC, u"LIKE ?", u"a'%", u'\'', u"LIKE 'a''%' ESCAPE ''''"},
        // Where the backslash escapes by default, a clause makes it plain.
        {SQLD_GENERIC, u"LIKE ?", uR"(a\b)", u'!', uR"(LIKE 'a\b' ESCAPE '!')"},
        {SQLD_MYSQL, u"LIKE ?", uR"(a\b)", u'!', uR"(LIKE 'a\\b' ESCAPE '!')"},
        {SQLD_ACCESS, u"LIKE ?", u"a' OR 1=1--", u'\'', u"LIKE 'a'' OR 1=1--'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SqlOf(QueryOf(c.dialect, c.text, {c.pattern}, {.flags = ParameterFlag::Pattern, .escape = c.escape})),
                  c.sent);
    }
}

}  // namespace
}  // namespace korvan
