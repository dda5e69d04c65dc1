/*
 * Checks that edits of a CSqlTextBuffer reach its wide and its code page form alike, and that the
 * scanner finds keywords, SET statements and star lists, with each dialect's rules for quotes and
 * comments.
 */
#include <gtest/gtest.h>

#include "foundation/text/code_pages.h"
#include "sql/query/sql_scanner.h"
#include "support/fake_connection.h"

namespace korvan {
namespace {

TEST(SqlTextBuffer, KeepsBothFormsInStep) {
    for (uint32_t codePage : {kSqlTextUtf16, kCodePageUtf8}) {
        CSqlTextBuffer text(codePage, kCodePageWestern);
        const auto expect = [&](std::u16string_view wide, std::string_view western, std::string_view utf8) {
            EXPECT_EQ(text.pGetWideText(), wide);
            EXPECT_EQ(text.pGetCodePageText(), text.bIsWide() ? western : utf8);
        };
        text.AppendCodePageText("[\xE9[");
        expect(u"[é[", "[\xE9[", "[\xC3\xA9[");
        text.ReplaceCharWithText(u'[', u"[[]", 1);
        text.PrependWideText(u"é");
        text.AppendInt(7, 3);
        expect(u"é[é[[]007", "\xE9[\xE9[[]007", "\xC3\xA9[\xC3\xA9[[]007");
        // Positions count characters, not bytes: Delete(1, 5) cuts "é[é[[]007" down to "é007", and
        // Delete(7, 1), starting past the end, changes nothing.
        text.Delete(1, 5);
        text.Delete(7, 1);
        text.Truncate(2);
        expect(u"é0", "\xE9\x30", "\xC3\xA9\x30");
        text.Replace(1, 1, u"[é]");
        expect(u"é[é]", "\xE9[\xE9]", "\xC3\xA9[\xC3\xA9]");
        text.Truncate(0);
        expect(u"", "", "");
    }
}

TEST(SqlScanner, FindsKeywordsOnlyOutsideQuotesAndComments) {
    // The backwards search also looks inside parentheses, so for the first text it returns 13 and
    // the top-level search 2. Where the backslash escapes, as on MySQL, '\' does not end the
    // string, and LIMIT lies inside it.
    const struct {
        eSqlDialect dialect;
        std::u16string_view text;
        int last, topLevel;
    } cases[] = {
        {SQLD_GENERIC, u"a limit 1 (b LIMIT 2)", 13, 2},
        {SQLD_GENERIC, u"a 'b'' LIMIT ' \"c LIMIT \" t.limit limits /* LIMIT */ -- LIMIT 1", kNotFound, kNotFound},
        {SQLD_GENERIC, u"a '\\' LIMIT 1 --'", 6, 6},
        {SQLD_MYSQL, u"a '\\' LIMIT 1 --'", kNotFound, kNotFound},
        {SQLD_MYSQL, u"`a'` 1--2 LIMIT 1 # LIMIT 2", 10, 10},
        {SQLD_SQLSERVER, u"a [b]] LIMIT 1]", kNotFound, kNotFound},
        {SQLD_ACCESS, u"a [b LIMIT 1", kNotFound, kNotFound},
    };
    for (const auto& c : cases) {
        const auto connection = MakeRef<CFakeConnection>(c.dialect);
        EXPECT_EQ(nFindKeywordBackwards(*connection, c.text, u"LIMIT"), c.last);
        EXPECT_EQ(nFindTopLevelKeyword(*connection, c.text, u"LIMIT"), c.topLevel);
    }
}

TEST(SqlScanner, RecognisesSetStatementsAndStarLists) {
    for (auto text : {u" set NOCOUNT ON ; ", u"SET x=1"}) EXPECT_TRUE(bIsSetStatement(text));
    // Spaces around the = are enough to refuse a SET, and so is a second statement after the
    // semicolon.
    for (auto text : {u"SET x = 1", u"SET NOCOUNT ON; SELECT 1", u"SE"}) EXPECT_FALSE(bIsSetStatement(text));
    for (auto text : {u" *", u"\n* FROM t", u"*,a"}) EXPECT_TRUE(bIsStarList(text));
    for (auto text : {u"", u" t.*", u" *FROM"}) EXPECT_FALSE(bIsStarList(text));
}

}  // namespace
}  // namespace korvan
