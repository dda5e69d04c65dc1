// A translated query means what its text says.
#include "scenarios/sales.h"

namespace korvan::test {
namespace {

using QueryMeaning = Sales;
KV_ON_EVERY_DATABASE(QueryMeaning);

TEST_P(QueryMeaning, TheRowsAreThoseOfTheTextRunDirectly) {
    // The numbers are picked to expose conversions. Rounding 1.5 to 2 would lose the sale with
    // quantity 2, 65537 is 1 in 16 bits, and a limit of 2.9 rounded to 3 would let buyer 3 in.
    // Dividing 3 by 2.0 as integers gives 1, which is not above 1. The last query finds nothing,
    // so an empty result is covered too.
    const std::string queries[] = {
        "SELECT * FROM sale ORDER BY id",
        "\n -- all of them\n select name n, city AS c from customer order by c desc, n -- by town",
        "SELECT c.name, s.* FROM customer c JOIN sale AS s ON s.buyer = c.id AND s.qty > 1 ORDER BY s.id",
        "SELECT c.id, s.id FROM customer c LEFT JOIN sale s ON s.buyer = c.id WHERE c.id > 2 ORDER BY 1",
        "SELECT a.name, b.name FROM customer a, customer b WHERE a.city = b.city AND a.id < b.id ORDER BY a.name",
        "SELECT DISTINCT city FROM customer ORDER BY city DESC",
        "SELECT name FROM customer ORDER BY city, id DESC",
        "SELECT id, qty * 2 + 1, qty - -1 FROM sale WHERE NOT (qty = 1 OR qty = 7) ORDER BY qty * 2 + 1, id",
        // Values that the column's own type would round, wrap or cut.
        "SELECT id FROM sale WHERE qty > 1.5 AND qty <> 2.5 AND qty < 65537 AND buyer <= 2.9 ORDER BY id",
        "SELECT id FROM sale WHERE qty / 2.0 > 1 AND price * 2 = 5 ORDER BY id",
        "SELECT id FROM customer WHERE name <> 'abelardes' AND name <> '\xE5\x90\x8D' ORDER BY id",
        "SELECT id FROM sale WHERE qty = LENGTH('abc') ORDER BY id",
        "SELECT id, SUBSTR(name, 2, 3), UPPER(city) FROM customer WHERE LENGTH(name) = 4 ORDER BY id",
        "SELECT id FROM customer WHERE note = 'o''k' OR note LIKE '%''''%' OR note LIKE '50!%' ESCAPE '!' ORDER BY id",
        "SELECT id FROM customer WHERE name NOT LIKE 'ab_l%' AND note IS NOT NULL ORDER BY id",
        "SELECT id FROM customer WHERE born BETWEEN '1980-02-01' AND '1991-12-31' OR '2001-02-03' = born ORDER BY id",
        "SELECT id, CASE city WHEN 'lyon' THEN 'L' ELSE 'other' END AS kind, CASE WHEN id IN (1, 4) THEN 1 ELSE 0 END "
        "FROM customer ORDER BY id",
        "SELECT buyer, COUNT(*), SUM(qty) AS qty FROM sale GROUP BY buyer HAVING SUM(qty) > 3 ORDER BY buyer DESC",
        "SELECT COALESCE(note, 'none'), COUNT(*) FROM customer WHERE id IN (1, 3) GROUP BY COALESCE(note, 'none') "
        "ORDER BY 1",
        "SELECT MAX(price) FROM sale",
        "SELECT name, (SELECT COUNT(*) FROM sale WHERE buyer = customer.id) AS sales FROM customer "
        "WHERE EXISTS (SELECT * FROM sale s WHERE s.buyer = customer.id ORDER BY s.id) ORDER BY sales, name",
        "SELECT name FROM customer WHERE id = (SELECT buyer FROM sale ORDER BY price DESC LIMIT 1) ORDER BY name",
        "SELECT id FROM sale ORDER BY price DESC LIMIT 3 OFFSET 1",
        "SELECT id FROM customer WHERE city = 'nice' UNION SELECT buyer FROM sale WHERE qty = 3 ORDER BY id DESC",
        "SELECT id FROM sale WHERE qty > 100 ORDER BY id",
    };
    for (const std::string& sql : queries) {
        SCOPED_TRACE(sql);
        // The database answers the text itself, and that answer is the measure for both the
        // translated and the read-only run.
        const Lines expected = RowsOf(sql);
        for (QueryOptions options : {QueryOptions(), QueryOptions(QueryOption::ReadOnly)}) {
            const QueryRequest request = analyser.Query(FromUtf8(sql), {}, options);
            // The query must have been understood. Otherwise its text would run unchanged and the
            // comparison would prove nothing about the translation.
            ASSERT_TRUE(request.structure);
            EXPECT_NO_THROW({
                CHostTable result(connection, request);
                EXPECT_EQ(BrowseInQueryOrder(result), expected);
                EXPECT_EQ(result.Count(), std::ssize(expected));
            });
        }
    }
}

TEST_P(QueryMeaning, TheHostsOwnFormsMeanWhatTheHostMeans) {
    // The first value contains a quote and a condition that is always true. Pasted in as text it
    // would select every customer, but as a value it equals no name. Likewise 2.5 must not become
    // 2, nor 2.0 an integer, since 7 / 2 would then give 3 and not 3.5.
    const QueryParameters parameters{{u"sly", u"x' OR '1'='1\\"},
                                     {u"half", 2.5},
                                     {u"two", 2.0},
                                     {u"day", ValueAs(HT_DATE, u"19800501")},
                                     {u"start", u"abel%"}};
    // Table and column names match in any case, and an alias may be used in WHERE or HAVING: more
    // * 2 = 6 means (qty + 1) * 2 = 6, which is sale 3. An empty text compared with a date stands
    // for no date, so it finds customer 2, and "born > ''" leaves that customer out.
    const struct {
        std::string sql;
        Lines rows;
    } cases[] = {
        {"SELECT * FROM CLIENTS WHERE[town]= 'nice' ORDER BY label", {"abel|2|nice", "bert|4|nice"}},
        {"SELECT C.Label, qty FROM Clients c JOIN Sale ON Number = Buyer WHERE Qty = 7", {"abel|7"}},
        {"SELECT Town, COUNT(*) n FROM Clients GROUP BY Town HAVING n > 1 AND Town <> 'nice'", {"lyon|2"}},
        {"SELECT id, qty + 1 AS more FROM sale WHERE more * 2 = 6", {"3|3"}},
        {"SELECT id FROM customer WHERE born = ''", {"2"}},
        {"SELECT id FROM customer WHERE born > '' AND born <> '1980' AND born < '19920101' ORDER BY id", {"1", "3"}},
        {"SELECT id FROM customer WHERE name = {sly} OR born = {day} OR name LIKE {start} ORDER BY id",
         {"1", "2", "5"}},
        {"SELECT id FROM sale WHERE qty < {half} ORDER BY id", {"2", "3"}},
        {"SELECT id FROM sale WHERE qty / {two} = 3.5", {"6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_NO_THROW({
            CHostTable result = Run(c.sql, parameters);
            EXPECT_EQ(BrowseInQueryOrder(result), c.rows);
        });
    }
}

TEST_P(QueryMeaning, ALikeMatchesJustWhatItsPatternSays) {
    const Ref<ITableDesc> word = DeclareTable(u"Word", {Column(u"Id", IT_INT4).Primary(), Column(u"W", IT_TEXT, 12)});
    CHostTable(connection, word).Create();
    // From here on the analyser knows only Word; the tables of the fixture are no longer described
    // to it.
    analyser = CQueryAnalyser({word});
    // The words differ by one special character each, so a pattern that reads a bracket, quote or
    // backslash wrongly picks up a neighbouring row.
    Run("INSERT INTO Word VALUES (1, 'a%b'), (2, 'a[b'), (3, 'a[%b'), (4, 'a''b'), (5, 'ab'), (6, 'a]b'), "
        "(7, 'a!b'), (8, 'a\\b'), (9, 'axb'), (10, 'a[]b'), (11, 'a''''b'), (12, 'a]%b')");

    // An escape character counts only before a wildcard or itself: in 'a!b' with escape '!' it is
    // an ordinary character and finds row 7, not "ab". Without an ESCAPE clause the backslash
    // escapes, so 'a\%b' finds only "a%b". Once another escape is named, the backslash is plain
    // text. Brackets stand for themselves, though SQL Server would read them as a set.
    const struct {
        std::string condition;
        Lines ids;
    } cases[] = {
        {"W LIKE 'a[%b' ESCAPE '['", {"1"}},
        {"W LIKE 'a[[%' ESCAPE '['", {"2", "3", "10"}},
        {"W LIKE 'a]%b' ESCAPE ']'", {"1"}},
        {"W LIKE 'a[_' ESCAPE ']'", {"2"}},
        {"W LIKE 'a]]%' ESCAPE ']'", {"6", "12"}},
        {"W LIKE 'a''b' ESCAPE ''''", {"4"}},
        {"W LIKE 'a''''b' ESCAPE ''''", {"4"}},
        {"W LIKE 'a''%b' ESCAPE ''''", {"1"}},
        {"W LIKE 'a!b' ESCAPE '!'", {"7"}},
        {"W LIKE 'a\\_' ESCAPE '!'", {"8"}},
        {"W LIKE 'a\\%b'", {"1"}},
        {"W LIKE 'a[]b' OR W LIKE '_]_'", {"6", "10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_NO_THROW({
            CHostTable result = Run("SELECT Id FROM Word WHERE " + c.condition);
            EXPECT_EQ(Browse(result, u"Id"), c.ids);
        });
    }
}

TEST_P(QueryMeaning, AValueTakesTheTypeOfItsColumn) {
    const Ref<ITableDesc> event = DeclareTable(
        u"Event", {Column(u"Id", IT_INT4).Primary(), Column(u"Day", IT_DATE), Column(u"Hour", IT_TIME),
                   Column(u"Stamp", IT_DATETIME), Column(u"Cost", IT_NUMERIC, 6, 2), Column(u"Fee", IT_CURRENCY),
                   Column(u"Done", IT_BOOLEAN), Column(u"Story", IT_WTEXT_MEMO)});
    CHostTable(connection, event).Create();
    analyser = CQueryAnalyser({event});
    // Dates and times are given both in compact form and with separators. The empty texts in the
    // third row are stored as NULL, which the condition "Hour IS NULL" confirms.
    Run("INSERT INTO Event VALUES (1, '20240229', '0930', '20240229093015', 12.10, -0.25, TRUE, 'long'), "
        "(2, '2024-03-01', '18:45:10', '2024-03-01 18:45:10.500', 12.11, 3, FALSE, NULL), "
        "(3, '', '', '', NULL, NULL, NULL, '\xE5\x90\x8D')");

    // '202403' means the first of that month. A date compared with '20240301 120000' counts as
    // midnight, so row 2 lies before it, and cutting off the time would lose that row. Cost has
    // two decimals, but the value keeps its own: 12.105 rounded to 12.11 would miss row 2, and
    // 12.104 rounded to 12.10 would find row 1.
    const struct {
        std::string condition;
        Lines ids;
        bool needsToChar = false;
    } cases[] = {
        {"Day = '20240229' OR Day = '202403'", {"1", "2"}},
        {"Day < '20240301 120000' AND Day > '2024-02-29'", {"2"}},
        {"Day <= '' AND Hour IS NULL AND Stamp = ''", {"3"}},
        {"Stamp IN ('20240301184510500', '20240229')", {"2"}},
        {"Stamp >= '20240229' AND Stamp < '202403'", {"1"}},
        {"Cost = 12.1 AND Fee = -0.25", {"1"}},
        {"Cost > 12.105 OR Cost = 12.104", {"2"}},
        {"Done = FALSE", {"2"}},
        {"Story LIKE '\xE5\x90\x8D%'", {"3"}},
        {"Hour <= '0930' OR Hour = '18:45'", {"1"}, true},
        {"Day LIKE '202403%'", {"2"}, true},
    };
    for (const auto& c : cases) {
        // These conditions run only where the database can turn a date or time column into text.
        if (c.needsToChar && !traits().hasToChar) continue;
        SCOPED_TRACE(c.condition);
        EXPECT_NO_THROW({
            CHostTable result = Run("SELECT Id FROM Event WHERE " + c.condition);
            EXPECT_EQ(Browse(result, u"Id"), c.ids);
        });
    }

    // A query gives each column as its table does.
    CHostTable table(connection, event);
    table.Open();
    CHostTable all = Run("SELECT * FROM Event");
    // Reading through a query and reading the opened table must give the same text for each type,
    // NULLs included.
    EXPECT_EQ(Browse(all, u"Id"), Browse(table, u"Id"));

    // SQLite knows no date that is not a column.
    if (!traits().isServer) return;
    CHostTable latest = Run("SELECT MAX(Day), MAX(Stamp) FROM Event");
    // The maximum is an expression and not a column, yet it still has to arrive in the form of its
    // type: eight digits for the date, and milliseconds at the end of the timestamp.
    EXPECT_EQ(BrowseInQueryOrder(latest), Lines{"20240301|20240301184510500"});
}

TEST_P(QueryMeaning, AStatementWritesTheRowsThatItNames) {
    // The columns are listed in another order than the table's and under the host's names. The
    // name with a quote comes as a parameter, and the backslash before the closing quote must not
    // swallow that quote.
    EXPECT_FALSE(Run("INSERT INTO Clients (Town, Number, Label) VALUES ('metz', 6, {name}), ('metz', 7, 'a\\')",
                     {{u"name", u"o'hara"}})
                     .bHasColumns());
    // The new rows were given no date, so born = '' matches them. The comment at the end of the
    // text must not disturb the statement.
    Run("UPDATE customer SET born = '20200229', note = UPPER(name) WHERE city = 'metz' AND born = '' -- not the "
        "others");
    // Only customer 7 gets a sale. The next statement then removes 4 and 5, which have none, while
    // 6 has none either but is spared by Number < 6.
    Run("INSERT INTO sale (buyer, qty, price) SELECT Number, 1, 0.5 FROM Clients WHERE Town = 'metz' AND Number > 6");
    Run("DELETE FROM Clients WHERE Number NOT IN (SELECT buyer FROM sale) AND Number < 6;");
    EXPECT_EQ(RowsOf("SELECT id, born, note FROM customer WHERE id > 3 ORDER BY id"),
              (Lines{"6|2020-02-29|O'HARA", "7|2020-02-29|A\\"}));

    // PostgreSQL has no such statement, and must refuse it rather than be sent the part before ORDER BY.
    try {
        Run("DELETE FROM sale ORDER BY price DESC LIMIT 1");
        // There were seven sales. Either the dearest is deleted and six remain, or the statement
        // is refused and all seven are still there.
        EXPECT_EQ(RowsOf("SELECT COUNT(*), MAX(price) FROM sale"), Lines{"6|4.5"});
    } catch (const DriverError&) {
        EXPECT_EQ(RowsOf("SELECT COUNT(*) FROM sale"), Lines{"7"});
    }

    // The rows take their identifiers in the order that the SELECT gives them.
    Run("INSERT INTO sale (buyer, qty, price) SELECT id, 9, 1 FROM customer WHERE id < 3 ORDER BY name");
    // Abel sorts before dora, so customer 2 must have received the lower sale id.
    EXPECT_EQ(RowsOf("SELECT buyer FROM sale WHERE qty = 9 ORDER BY id"), (Lines{"2", "1"}));
}

TEST_P(QueryMeaning, ATextThatIsNotUnderstoodRunsUnchangedAndReadOnly) {
    // A subquery in FROM is not translated, but the parameter in it is still replaced by its
    // value. The result can be browsed, and Delete is refused.
    const std::string sql = "SELECT n FROM (SELECT name AS n FROM customer WHERE id < {limit}) t ORDER BY n";
    CHostTable result = Run(sql, {{u"limit", 3}});
    EXPECT_EQ(Browse(result, u"n"), (Lines{"abel", "dora"}));
    EXPECT_THROW(result.Delete(), DriverError);
    EXPECT_EQ(RowsOf("SELECT COUNT(*) FROM customer"), Lines{"5"});
}

TEST_P(QueryMeaning, ASortOnAColumnThatIsNotThereIsLeftToTheDatabase) {
    // There are two columns and no fifth. The lambda covers both running and reading, so it does
    // not matter which of them brings the database's error.
    const DriverError error = FailureOf([&] { Run("SELECT id, name FROM customer ORDER BY 5").First(u"id"); });
    EXPECT_EQ(error.code, 170129u);
}

TEST_P(QueryMeaning, ATextThatWritesRunsOnlyOnce) {
    // The request is built from bare text, without the analyser. Adding 10 shows how often it ran:
    // 1 becomes 11 after one run and 21 after two.
    CHostTable done(connection, QueryRequest{u"UPDATE sale SET qty = qty + 10 WHERE id = 2"});
    EXPECT_FALSE(done.bHasColumns());
    EXPECT_EQ(RowsOf("SELECT qty FROM sale WHERE id = 2"), Lines{"11"});

    // SQLite's ODBC driver shows no rows of such a statement.
    if (!traits().isServer) return;
    CHostTable added = Run("INSERT INTO sale (buyer, qty, price) VALUES (4, 9, 1), (4, 8, 1) RETURNING id, qty");
    EXPECT_EQ(Browse(added, u"id"), (Lines{"7|9", "8|8"}));
    // A transaction loses the open result, and running the text again to get it back would insert
    // two more sales. Browsing, searching and counting must therefore be served from the rows
    // already read.
    connection.Begin();
    connection.Commit();
    EXPECT_EQ(Browse(added, u"qty"), (Lines{"8|8", "7|9"}));
    EXPECT_TRUE(added.Search(u"qty", 9));
    EXPECT_EQ(added.Count(), 2);
    // Once the rows are released, reading has to fail rather than repeat the INSERT. Six sales and
    // the two added make the final 8.
    added.Call(&IAccessEntryPoints::bReleaseViewResults);
    EXPECT_THROW(added.First(u"id"), DriverError);
    EXPECT_EQ(RowsOf("SELECT COUNT(*) FROM sale"), Lines{"8"});
}

TEST_P(QueryMeaning, ATablesFilterTakesACondition) {
    CHostTable customers(connection, customer);
    customers.Open();
    const auto ids = [&](const char16_t* key) {
        std::string found;
        // One character is enough, because id is the first column and has a single digit here.
        for (const std::string& line : Browse(customers, key)) found += line[0];
        return found;
    };

    // The condition ends in a comment, which must not swallow whatever SQL is placed after it.
    const auto condition = analyser.Condition(u"NOTE IS NULL OR customer.city = {city} -- or so", {{u"city", u"nice"}});
    EXPECT_EQ(customers.SetFilter(*condition), u"city");
    EXPECT_EQ(ids(u"city"), "324");
    EXPECT_EQ(customers.Count(), 3);

    // The OR stays inside the range of the key, and inside a search.
    customers.SetFilter(u"name", {u"b"}, {}, condition.get());
    // Abel meets the condition but lies below the bound b. With the OR left unbracketed beside the
    // range, customer 2 would come in as well. Dora lies inside the range but fails the condition,
    // so the search must not find her.
    EXPECT_EQ(ids(u"name"), "43");
    EXPECT_FALSE(customers.Search(u"name", u"dora"));

    // The subquery refers to the row being filtered. Customers 1, 2 and 3 have sales, and 2 drops
    // out for want of a date of birth.
    customers.SetFilter(
        u"id", {}, {},
        analyser.Condition(u"born > '1980' AND EXISTS (SELECT 1 FROM sale WHERE buyer = customer.id)").get());
    EXPECT_EQ(ids(u"id"), "13");
}

}  // namespace
}  // namespace korvan::test
