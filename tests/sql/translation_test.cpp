// The exact texts that host queries become, above all for the families that have no server here.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "datamodel/queries/table_structure.h"
#include "sql/like_reading.h"
#include "sql/query/sql_query.h"
#include "standins/runtime/query_analyser.h"
#include "standins/runtime/table_declaration.h"
#include "standins/runtime/values.h"
#include "support/fake_driver.h"
#include "support/runtime_test.h"

namespace korvan {
namespace {

using namespace runtime;

struct Case {
    eSqlDialect dialect;
    std::string sql, translated;
};

struct Request {
    std::u16string_view condition = {};
    bool keepOrder = true;
    bool inverts = false;
    QueryOptions options = {};
};

// Runs a host query through the analyser and the translator and returns the SQL as UTF-8. Each
// call makes its own connection from the current `definition`, so a test can change that member
// between two calls; each test has a new fixture, so the change ends there.
class Translation : public RuntimeTest {
protected:
    /// The executable text, or the error's code.
    std::string Translate(eSqlDialect dialect, const std::string& sql, const Request& request = {}) {
        const Ref<IQueryStructure> source = analyser.Query(FromUtf8(sql), {{u"n", 5}, {u"s", u"it's"}}).structure;
        if (!source) return "not analysed";
        const auto structure = MakeRef<CTableStructure>(*source);
        const auto connection = MakeRef<CFakeConnection>(dialect, definition);
        const auto query = MakeRef<CSqlQuery>(*connection);
        const auto condition = MakeRef<CSqlQuery>(*connection);
        condition->bAppendSqlText(request.condition);

        CErrorState error;
        // The order is rewritten only after the translation has succeeded, and only on request.
        // When either fails, the innermost error gives the code.
        if (!query->bTranslateQueryText(*structure, condition.get(), request.keepOrder, request.options.bits(),
                                        &error) ||
            (request.inverts && !query->bRewriteHostOrderBy(/*keepDirection=*/false, &error))) {
            return "error " + std::to_string(static_cast<uint32_t>(nGetInnermostErrorCode(&error)));
        }
        query->bAppendTextTail();
        // value() throws when no text could be built, which ends the test as failed. No literal
        // family is asked for, yet host values such as {n} are expected as literals.
        return ToUtf8(query->pGetExecutableSql({}, &error).value());
    }

    void Expect(std::initializer_list<Case> cases, const Request& request = {}) {
        for (const Case& c : cases) EXPECT_EQ(Translate(c.dialect, c.sql, request), c.translated) << c.sql;
    }

    /// Each case is a condition on T. The quotes and the table are left out of the names.
    void ExpectConditions(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            std::string text = Translate(c.dialect, "DELETE FROM T WHERE " + c.sql);
            text.erase(0, text.find("WHERE ") + std::string_view("WHERE ").size());
            // Only the table goes and the column keeps its quotes: [T].[D] becomes [D]. Each
            // quoting style has its own spelling here, T. being that of Oracle's bare names.
            for (std::string_view table : {"[T].", "\"T\".", "`T`.", "T."}) {
                while (text.find(table) != text.npos) text.erase(text.find(table), table.size());
            }
            EXPECT_EQ(text, c.translated) << c.sql;
        }
    }

    CFakeDriver driver;
    ConnectionDefinition definition;
    // The host names of Logical differ from those in the database: the table is PHYSICAL and X is
    // REAL_X, while Y is given no other name. A translation that lets a host name through
    // therefore shows.
    CQueryAnalyser analyser{
        {DeclareTable(u"T", {Column(u"A", IT_INT4), Column(u"B", IT_TEXT, 10), Column(u"W", IT_WTEXT, 10),
                             Column(u"D", IT_DATE), Column(u"H", IT_TIME), Column(u"S", IT_DATETIME)}),
         DeclareTable(u"Logical", {Column(u"X", IT_INT4).SqlName(u"REAL_X"), Column(u"Y", IT_INT4)}, u"PHYSICAL")}};
};

// A column is qualified by the name its table has in the query, so T with the alias Logical is not
// taken for the table Logical. The target of a SET goes without a table. On MySQL, HAVING uses the
// alias z where GROUP BY uses the column itself.
TEST_F(Translation, NamesAreThoseOfTheDataSource) {
    Expect({
        {SQLD_SQLSERVER, "select logical.*, a [my name] from logical, t AS u",
         "select [PHYSICAL].[REAL_X],[PHYSICAL].[Y], [u].[A] [my name] from [PHYSICAL], [T] AS [u]"},
        {SQLD_ORACLE, "SELECT[X]FROM Logical AS L, T WHERE L.Y = A(+)",
         "SELECT L.REAL_X FROM PHYSICAL L, T WHERE L.Y = T.A(+)"},
        {SQLD_ACCESS, "UPDATE Logical SET x = y + 1, y = {n}",
         "UPDATE `PHYSICAL` SET `REAL_X` = `PHYSICAL`.`Y` + 1, `Y` = 5"},
        {SQLD_ORACLE, "SELECT A FROM T Logical WHERE EXISTS (SELECT 1 FROM T WHERE Logical.A = T.A)",
         "SELECT Logical.A FROM T Logical WHERE EXISTS (SELECT 1 FROM T WHERE Logical.A = T.A)"},
        {SQLD_MYSQL, "SELECT X AS z FROM Logical GROUP BY X HAVING X > Y",
         "SELECT `PHYSICAL`.`REAL_X` AS `z` FROM `PHYSICAL` GROUP BY `PHYSICAL`.`REAL_X` HAVING `z` > `PHYSICAL`.`Y`"},
    });
    Expect({{SQLD_DB2, " select x, [y] from Logical where y = {s} order by 1 limit 2",
             " select x, \"y\" from Logical where y = 'it''s' order by 1 limit 2"}},
           {.options = QueryOption::ReadOnly});

    definition.extendedInfo = u"KV RECORD LOCK=WITH (UPDLOCK)";
    Expect({{SQLD_SQLSERVER, "SELECT A FROM T u", "SELECT [u].[A] FROM [T] [u] WITH (UPDLOCK)"}});
}

// The spacing tells two ways apart. Where only the name changes, the arguments keep their spaces,
// as in SUBSTR(B, 2, 3); where arguments are added, the call is built anew, as LEFT((B), 2) into
// SUBSTR((B),1,2). RIGHT counts back from the end, and LEAST stops it at the length, since Oracle
// returns null for a start before the first character.
TEST_F(Translation, FunctionsTakeTheDialectsNamesAndArguments) {
    ExpectConditions({
        {SQLD_ORACLE, "LEFT((B), 2) = MID(B, 2, 3)", "SUBSTR((B),1,2) = SUBSTR(B, 2, 3)"},
        {SQLD_ORACLE, "RIGHT(B || {s}, {n}) = B",
         "SUBSTR(B || N'it''s' ,-LEAST(LENGTH(B || N'it''s' ),5), GREATEST(0,5)) = B"},
        {SQLD_ORACLE, "SUBSTRING(B FROM 2 FOR A) = SUBSTRING(B FROM 3)", "SUBSTR(B,2,A) = SUBSTR(B,3)"},
        {SQLD_ORACLE, "TRIM(B, 'x') = TRIM(B)", "TRIM('x' FROM B) = TRIM(B)"},
        {SQLD_ORACLE, "CONCAT(B, W, B, UPPER(W)) = CONCAT(B, W)", "CONCAT(B,W)||(B||UPPER(W)) = CONCAT(B, W)"},
        {SQLD_ORACLE, "POSITION(W IN B) = CEILING(LEN(B))", "INSTR(B , W) = CEIL(LENGTH(B))"},
        {SQLD_ORACLE, "HEX(A) = B", "TO_CHAR(A,'FMXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX') = B"},
        {SQLD_ORACLE, "OCTET_LENGTH(B) > CHAR_LENGTH(B)", "LENGTHB(B) > LENGTH(B)"},
        {SQLD_ORACLE, "D < LAST_DAY('20240201')", "D < LAST_DAY(TO_DATE( '20240201', 'YYYYMMDD') )"},
        {SQLD_SQLSERVER, "LENGTH(SUBSTR(B, 1, 2)) = LEN(LEFT(B, 2))", "LEN(SUBSTRING([B], 1, 2)) = LEN(LEFT([B], 2))"},
        {SQLD_DB2, "UPPER(MID(B, 1, 2)) = LOWER(B)", "UCASE(SYSIBM.SUBSTR(\"B\", 1, 2)) = LCASE(\"B\")"},
        {SQLD_ACCESS, "MID(B, 1, 2) = utf8_name(B)", "MID(`B`, 1, 2) = utf8_name(`B`)"},
    });
}

// SQL Server sorts null before all dates and Oracle after them. So D < '' can hold for nothing on
// SQL Server and becomes 0=1, while on Oracle it holds for each real date and becomes IS NOT NULL.
// The text and integer columns are not treated so: B = '' and A = NULL stay as they are.
TEST_F(Translation, AnEmptyDateComparesAsNullDoesInTheDialectsOrder) {
    ExpectConditions({
        {SQLD_SQLSERVER, "D = '' OR S <> NULL", "[D] IS NULL  OR [S] IS NOT NULL "},
        {SQLD_SQLSERVER, "D < '' OR D <= '' OR D > '' OR D >= ''",
         " 0=1  OR [D] IS NULL  OR [D] IS NOT NULL  OR  1=1 "},
        {SQLD_ORACLE, "D < '' OR D <= '' OR D > '' OR D >= ''", "D IS NOT NULL  OR  1=1  OR  0=1  OR D IS NULL "},
        {SQLD_SQLSERVER, "B = '' OR A = NULL", "[B] = '' OR [A] = NULL"},
    });
}

// A constant takes the form of the column it meets: 12 becomes '12' for a text column, '202402' is
// filled up to the first of the month and '0930' to '093000'. The 30 in D - 30 stays a number,
// being a count of days. For LIKE, the column is turned into text instead, as a pattern is no
// date.
TEST_F(Translation, ValuesAreWrittenForTheirColumns) {
    ExpectConditions({
        {SQLD_SQLSERVER, "B = 'x' OR W = utf8'y' OR B = 12", "[B] = 'x' OR [W] = N'y' OR [B] = '12'"},
        {SQLD_SQLSERVER, "D = '202402' OR '2024-02-29' < S",
         "[D] = {d '2024-02-01'} OR {ts '2024-02-29 00:00:00.000'} < [S]"},
        {SQLD_ORACLE, "D - 30 > '20240229' OR D - D > 30", "D - 30 > TO_DATE( '20240229', 'YYYYMMDD') OR D - D > 30"},
        {SQLD_ACCESS, "H >= '0930' AND H < H", "FORMAT(`H`,'HHmmss') >= '093000' AND `H` < `H`"},
        {SQLD_DB2, "LEFT(D, 4) = '2024'", "LEFT(REPLACE(CHAR(DATE(\"D\")), '-', ''), 4) = '2024'"},
        {SQLD_DFSQL, "S LIKE '2024%'", "(TO_CHAR(\"S\",'YYYYMMDDHH24MISS')+'000') LIKE '2024%'"},
        {SQLD_SQLSERVER, "B LIKE '[a]\\%'", "[B] LIKE N'[[]a]\\%' ESCAPE '\\'"},
        {SQLD_ACCESS, "B LIKE '5!%%' ESCAPE '!' AND A = 1", "`B` LIKE '5[%]%' AND `A` = 1"},
    });
}

// The host's own condition is put in parentheses, because AND binds tighter than OR and C would
// otherwise restrict only A = W. The addition must also stand before GROUP BY, LIMIT and the
// comment; behind "-- c" it would be part of the comment.
TEST_F(Translation, AConditionIsMergedBeforeWhatFollowsTheTables) {
    Expect(
        {
            {SQLD_ORACLE, "SELECT A FROM T WHERE A = B OR A = W -- c",
             "SELECT T.A FROM T WHERE ( T.A = T.B OR T.A = T.W) AND (C) -- c"},
            {SQLD_ORACLE, "SELECT A FROM T -- c", "SELECT T.A FROM T WHERE C  -- c"},
            {SQLD_ORACLE, "SELECT A FROM T GROUP BY A", "SELECT T.A FROM T WHERE C  GROUP BY T.A"},
            {SQLD_MYSQL, "SELECT A FROM T LIMIT 3", "SELECT `T`.`A` FROM `T` WHERE C  LIMIT 3"},
        },
        {.condition = u"C"});
}

// With a LIMIT the order decides which rows are meant, so it stays in the DELETE and in the
// limited subselect. The order of the INSERT's own SELECT stays as well, while that of a subselect
// without a limit goes, along with the outer one of a plain SELECT.
TEST_F(Translation, AnOrderIsDroppedOnlyWhereItChangesNoRows) {
    Expect(
        {
            {SQLD_ORACLE, "SELECT A FROM T ORDER BY A DESC FOR UPDATE", "SELECT T.A FROM T FOR UPDATE"},
            {SQLD_MYSQL, "DELETE FROM T ORDER BY D LIMIT 1", "DELETE FROM `T` ORDER BY `T`.`D` LIMIT 1"},
            {SQLD_SQLSERVER, "INSERT INTO T (A) SELECT A FROM T u WHERE A IN (SELECT A FROM T ORDER BY B) ORDER BY B",
             "INSERT INTO [T] ([A]) SELECT [u].[A] FROM [T] [u] WHERE [u].[A] IN (SELECT [T].[A] FROM [T]) ORDER BY "
             "[u].[B]"},
            {SQLD_SQLSERVER, "SELECT A FROM T WHERE A IN (SELECT A FROM T u ORDER BY B) ORDER BY 9",
             "SELECT [T].[A] FROM [T] WHERE [T].[A] IN (SELECT [u].[A] FROM [T] [u])"},
            {SQLD_SQLSERVER, "SELECT A FROM T WHERE A IN (SELECT A FROM T u ORDER BY B LIMIT {n})",
             "SELECT [T].[A] FROM [T] WHERE [T].[A] IN (SELECT TOP 5  [u].[A] FROM [T] [u] ORDER BY [u].[B])"},
        },
        {.keepOrder = false});
    // A term without a direction counts as ascending, so a becomes DESC, b DESC becomes ASC and 3
    // ASC becomes DESC. The reversed order is written although keepOrder is false, and before the
    // semicolon.
    Expect({{SQLD_ORACLE, "SELECT A, B, A + 1 FROM T ORDER BY a, b DESC, 3 ASC;",
             "SELECT T.A, T.B, T.A + 1 FROM T ORDER BY T.A DESC, T.B ASC,  3  DESC;"}},
           {.keepOrder = false, .inverts = true});
    Expect({{SQLD_MYSQL, "SELECT TOP 2 A FROM T ORDER BY 9", "SELECT  `T`.`A` FROM `T` ORDER BY 9 LIMIT 2"}});
}

// The host may number a sort term that is no column of the result; such a term identifies nothing.
TEST_F(Translation, ASortTermOutsideTheResultIsPassedOver) {
    // `identifying` is an index from 0, while ORDER BY counts from 1: in the last case A + 1 is no
    // column and is skipped, and 2 is the column at index 1. When no term is left, as with ORDER
    // BY 0, the first column is expected.
    const struct {
        std::u16string sql;
        int identifying;
    } cases[] = {
        {u"SELECT A, B FROM T ORDER BY 9, B DESC", 1},
        {u"SELECT A, B FROM T ORDER BY 0", 0},
        {u"SELECT A, B FROM T ORDER BY A + 1, 2", 1},
    };
    for (const auto& c : cases) {
        const auto structure = MakeRef<CTableStructure>(*analyser.Query(c.sql).structure);
        EXPECT_EQ(structure->pGetIdentifyingItem(), &structure->columns()[c.identifying]) << ToUtf8(c.sql);
    }
    EXPECT_EQ(Translate(SQLD_SQLSERVER, "SELECT A, B FROM T ORDER BY 0, 9 DESC, 2"),
              "SELECT [T].[A], [T].[B] FROM [T] ORDER BY 0, 9 DESC, [T].[B]");
}

// The expression replaces the alias in parentheses; without them p * 2 would be read as A + (1 *
// 2). T has no column p or q, so in the circular cases the alias leads back to itself, and an
// error is expected instead of an endless replacement.
TEST_F(Translation, AnAliasStandsForItsExpressionUnlessThatGoesInACircle) {
    Expect({
        {SQLD_ORACLE, "SELECT A + 1 AS p FROM T WHERE p * 2 > A",
         "SELECT T.A + 1 AS p FROM T WHERE (T.A + 1) * 2 > T.A"},
        {SQLD_ORACLE, "SELECT p + 1 AS p FROM T", "error 32"},
        {SQLD_ORACLE, "SELECT q + 1 AS p, p + 1 AS q FROM T", "error 32"},
        {SQLD_ORACLE, "SELECT A FROM T WHERE MATCH(B, 'x')", "error 48"},
    });
}

/// Texts to try a pattern on: some that it means, made from it, and others.
std::vector<std::u16string> TextsToTry(const test::LikeTokens& pattern, std::mt19937& random) {
    // The wildcards, brackets, quote and escape characters are in the alphabet themselves, so that
    // one read as a wildcard instead of a plain character can show up as a difference.
    constexpr std::u16string_view kCharacters = u"ab%_[]'\\!^";
    const auto pick = [&](std::u16string_view from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    };
    std::vector<std::u16string> texts = {u""};
    for (int i = 0; i < 12; ++i) {
        std::u16string text;
        for (const test::LikeToken& token : pattern) {
            using enum test::LikeToken::Kind;
            if (token.kind == Character) text += token.character;
            if (token.kind == AnyOne) text += pick(kCharacters);
            if (token.kind == AnyRun)
                text.append(std::uniform_int_distribution<size_t>(0, 2)(random), pick(kCharacters));
        }
        texts.push_back(text);
        // One character changed, which the pattern may not match.
        if (!text.empty()) text[std::uniform_int_distribution<size_t>(0, text.size() - 1)(random)] = pick(kCharacters);
        texts.push_back(text);
    }
    for (int i = 0; i < 40; ++i) {
        std::u16string text(std::uniform_int_distribution<size_t>(0, 6)(random), u'a');
        for (char16_t& c : text) c = pick(kCharacters);
        texts.push_back(text);
    }
    return texts;
}

// Makes the inside of a string literal: a'b gives a''b. Characters are converted one at a time, so
// the text must hold no surrogate pairs; the patterns used here are plain ASCII.
std::string Doubled(std::u16string_view text) {
    std::string doubled;
    for (char16_t c : text) doubled += c == u'\'' ? "''" : ToUtf8(std::u16string(1, c));
    return doubled;
}

// Translates each host pattern, reads the literal and the escape clause back out of the SQL as the
// database would, and tries both readings on the same texts. The spelling may differ from one
// dialect to another; only what the pattern matches counts.
TEST_F(Translation, ALikePatternMatchesJustWhatTheHostMeant) {
    struct HostLike {
        std::u16string pattern;
        /// That of the host's ESCAPE clause; without one, the backslash.
        std::optional<char16_t> escape;
    };
    std::vector<HostLike> likes = {
        {u"a[%b", u'['},  {u"a[[b%", u'['},          {u"a'b", u'\''},   {u"a''b%", u'\''},
        {u"'%", u'\''},   {u"a]%b", u']'},           {u"a[b]%", u']'},  {u"a!b", u'!'},
        {u"a\\b%", u'!'}, {u"[a]\\%", std::nullopt}, {u"a\\_b", u'\\'}, {u"a^%[^b]", u'^'},
    };
    // Seeded, so that a failure comes again.
    std::mt19937 random(1229);
    constexpr std::u16string_view kPatternCharacters = u"ab%_[]'\\!^";
    constexpr std::optional<char16_t> kEscapes[] = {std::nullopt, u'\\', u'!', u'[', u']', u'\'', u'^'};
    for (int i = 0; i < 150; ++i) {
        HostLike like{std::u16string(std::uniform_int_distribution<size_t>(1, 7)(random), u'a'),
                      kEscapes[std::uniform_int_distribution<size_t>(0, std::size(kEscapes) - 1)(random)]};
        for (char16_t& c : like.pattern) {
            c = kPatternCharacters[std::uniform_int_distribution<size_t>(0, kPatternCharacters.size() - 1)(random)];
        }
        likes.push_back(like);
    }

    for (const eSqlDialect dialect :
         {SQLD_GENERIC, SQLD_ORACLE, SQLD_SQLSERVER, SQLD_ACCESS, SQLD_MYSQL, SQLD_DB2, SQLD_DFSQL}) {
        for (const HostLike& like : likes) {
            const char16_t escape = like.escape.value_or(u'\\');
            // On Access the brackets of a host's pattern keep their meaning there.
            if (dialect == SQLD_ACCESS && escape != u'[' && like.pattern.find(u'[') != like.pattern.npos) continue;
            const std::string condition = "B LIKE '" + Doubled(like.pattern) + "'" +
                                          (like.escape ? " ESCAPE '" + Doubled({&*like.escape, 1}) + "'" : "");
            const std::string shown = condition + " on dialect " + std::to_string(dialect);
            const std::u16string written = FromUtf8(Translate(dialect, "DELETE FROM T WHERE " + condition));
            std::u16string_view rest = written;
            ASSERT_NE(rest.find(u" LIKE "), rest.npos) << shown << " gives " << ToUtf8(written);
            // The 6 here and the 8 below are the lengths of " LIKE " and " ESCAPE ". TakeLiteral
            // takes the literal off the front of `rest`, so the next test looks at what follows
            // it.
            rest.remove_prefix(rest.find(u" LIKE ") + 6);
            const std::optional<std::u16string> pattern = test::TakeLiteral(rest, dialect);
            ASSERT_TRUE(pattern) << shown << " gives " << ToUtf8(written);
            std::optional<char16_t> clause;
            if (rest.starts_with(u" ESCAPE ")) {
                rest.remove_prefix(8);
                const std::optional<std::u16string> character = test::TakeLiteral(rest, dialect);
                ASSERT_TRUE(character && character->size() == 1) << shown << " gives " << ToUtf8(written);
                clause = character->front();
            }
            ASSERT_TRUE(TrimLeftSpacesWide(rest).empty()) << shown << " gives " << ToUtf8(written);

            // The generic dialect is read by SQLite, without an escape character, and by PostgreSQL, with the
            // backslash; MySQL takes the backslash too.
            std::vector<std::optional<char16_t>> defaults = {std::nullopt};
            if (dialect == SQLD_GENERIC) defaults.push_back(u'\\');
            if (dialect == SQLD_MYSQL) defaults = {u'\\'};
            const test::LikeTokens meant = test::HostPattern(like.pattern, escape);
            for (const std::optional<char16_t> byDefault : defaults) {
                // A written clause overrides the default; without one, the pattern must mean the
                // same under each default.
                const std::optional<test::LikeTokens> read =
                    test::DatabasePattern(dialect, *pattern, clause ? clause : byDefault);
                ASSERT_TRUE(read) << shown << " gives " << ToUtf8(written);
                for (const std::u16string& text : TextsToTry(meant, random)) {
                    // The two results are compared with each other, so a text that matches wrongly
                    // counts as much as one that fails to match.
                    EXPECT_EQ(test::bMatches(*read, text), test::bMatches(meant, text))
                        << shown << " gives " << ToUtf8(written) << ", tried on " << ToUtf8(text);
                }
            }
        }
    }
}

}  // namespace
}  // namespace korvan
