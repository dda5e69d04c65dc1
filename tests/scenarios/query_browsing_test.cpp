// The result of a query is browsed, searched, filtered, counted and written like a table.
#include <algorithm>

#include "scenarios/sales.h"
#include "standins/ado/scripted/scripted_provider.h"

namespace korvan::test {
namespace {

// Codes that the tests compare with DriverError::code, so that a failure for some other reason
// does not pass for the expected refusal.
constexpr uint32_t kFilterOnReadOnlyQuery = 35;
constexpr uint32_t kSubqueryNotSupported = 41;
constexpr uint32_t kCannotReadForUpdate = 83;

class QueryBrowsing : public Sales {
protected:
    /// Forwards, backwards, and both again with the result lost after every step.
    void ExpectOrder(CHostTable& table, const char16_t* key, const Lines& expected, ReadOptions options = {}) {
        SCOPED_TRACE("on " + ToUtf8(key));
        // In the committing pass the result is lost between reading a row and asking for the next,
        // so the driver has to find its place again from the current record.
        for (const bool commits : {false, true}) {
            for (const bool forwards : {true, false}) {
                Lines lines;
                bool inside = forwards ? table.First(key, options) : table.Last(key, options);
                // The size check lets at most one row too many be read. A walk that goes round in
                // circles then ends as a mismatch instead of running forever.
                while (inside && lines.size() <= expected.size()) {
                    lines.push_back(LineOf(table));
                    if (commits) {
                        connection.Begin();
                        connection.Commit();
                    }
                    inside = forwards ? table.Next(key, options) : table.Previous(key, options);
                }
                // Both directions are compared with one list, so rows with equal keys must come
                // backwards in the exact mirror of their forward order.
                if (!forwards) std::ranges::reverse(lines);
                EXPECT_EQ(lines, expected) << (forwards ? "forwards" : "backwards") << (commits ? ", committing" : "");
            }
        }
        EXPECT_EQ(table.Count(), std::ssize(expected));
    }
};
KV_ON_EVERY_DATABASE(QueryBrowsing);

TEST_P(QueryBrowsing, AJoinWithRepeatedKeysAndIdenticalRows) {
    // Number and Label are the host's names for id and name of customer. Sales 1 and 5 both give
    // "1|dora|3", so nothing in the selected columns tells these two rows apart, and a walk may
    // neither skip one nor stay on it.
    CHostTable join = Run("SELECT c.Number, Label, s.qty FROM Clients c JOIN sale s ON s.buyer = c.Number");
    ExpectOrder(join, u"Number", {"1|dora|2", "1|dora|3", "1|dora|3", "2|abel|1", "2|abel|7", "3|cleo|3"});
    ExpectOrder(join, u"qty", {"2|abel|1", "1|dora|2", "1|dora|3", "1|dora|3", "3|cleo|3", "2|abel|7"});

    // A generic search matches the beginning of the value: "do" finds dora, at the first of her
    // three rows.
    ASSERT_TRUE(join.Search(u"Label", u"do", SearchOption::Generic));
    EXPECT_EQ(LineOf(join), "1|dora|2");
    // Bert has bought nothing and is not in the join. The failed search stops on the next label in
    // order, which is cleo.
    EXPECT_FALSE(join.Search(u"Label", u"bert"));
    EXPECT_EQ(LineOf(join), "3|cleo|3");

    // Price is not among the selected columns, so the condition has to be applied to the joined
    // tables and not to the finished rows. SetFilter returns the key that it picked for browsing.
    const std::u16string key = join.SetFilter(*analyser.Condition(u"s.qty > 2 AND (Label = 'abel' OR price > 4)"));
    EXPECT_EQ(key, u"Label");
    ExpectOrder(join, u"Label", {"2|abel|7", "3|cleo|3"});

    join.First(u"Label");
    // Setting a value is accepted; the refusal comes with the write. The sum of 19 at the end
    // shows that no sale was changed or deleted.
    join.Set({{u"qty", 8}});
    EXPECT_THROW(join.Modify(), DriverError);
    EXPECT_THROW(join.Delete(), DriverError);
    EXPECT_EQ(RowsOf("SELECT SUM(qty) FROM sale"), Lines{"19"});
}

TEST_P(QueryBrowsing, AKeyOfAJoinedTableIsNeitherUniqueNorAlwaysThere) {
    CHostTable join = Run("SELECT c.id, s.qty + 0 AS q FROM customer c, sale s WHERE s.buyer = c.id AND s.id < 5");
    ExpectOrder(join, u"id", {"1|2", "1|3", "2|1", "3|3"});

    // One sale is paired with both customers from nice, so the sale's id, unique in its own table,
    // appears twice. Browsing on it needs something more to tell the rows apart.
    CHostTable repeated = Run("SELECT s.id, c.name FROM sale s, customer c WHERE s.id = 1 AND c.city = 'nice'");
    ExpectOrder(repeated, u"name", {"1|abel", "1|bert"});
    ExpectOrder(repeated, u"id", {"1|abel", "1|bert"});

    // Customers 4 and 5 have no sale, so their key is NULL. They are expected first on each
    // database, although PostgreSQL by default sorts nulls last and SQLite sorts them first. The
    // second query asks for the same with an ORDER BY of its own.
    const std::string outerJoin = "SELECT c.id + 0, s.id AS sold FROM customer c LEFT JOIN sale s ON buyer = c.id";
    CHostTable outer = Run(outerJoin + " WHERE c.id > 2");
    ExpectOrder(outer, u"sold", {"4|NULL", "5|NULL", "3|4"});
    CHostTable ordered = Run(outerJoin + " WHERE c.id > 2 ORDER BY sold");
    ExpectOrder(ordered, u"sold", {"4|NULL", "5|NULL", "3|4"}, ReadOption::QueryOrder);
}

TEST_P(QueryBrowsing, BlocksOfRowsJoinUp) {
    // The small cache size makes the five rows of the result span several blocks, so that the
    // walks cross from one to another.
    CHostConnection blocks(host, Definition(u"Blocks", u"KV Cache Size=2"));
    for (const std::string tail : {"", " ORDER BY id;", " ORDER BY id DESC", " FOR UPDATE"}) {
        // SQLite has no FOR UPDATE clause.
        if (tail == " FOR UPDATE" && !traits().isServer) continue;
        SCOPED_TRACE(tail);
        CHostTable result(blocks, analyser.Query(FromUtf8("\n SELECT id FROM sale WHERE id <> 2" + tail)));
        Lines ids{"1", "3", "4", "5", "6"};
        // The query's descending sort also holds when id is used as a key, without asking for the
        // query's order.
        if (tail.ends_with("DESC")) std::ranges::reverse(ids);
        ExpectOrder(result, u"id", ids);
        // The count includes the first row, so 4 means the fourth one: id 5 when ascending, id 3
        // when descending.
        ASSERT_TRUE(result.Move(u"id", ReadDirection::First, 4));
        EXPECT_EQ(LineOf(result), ids[3]);
    }
    // In a join a key of one table repeats, so that no block may start at a value of it.
    for (const char* join : {"SELECT c.id, s.id FROM customer c, sale s WHERE s.buyer = c.id AND c.id < 3",
                             "SELECT c.id, s.id FROM customer c JOIN sale s ON s.buyer = c.id WHERE c.id < 3"}) {
        SCOPED_TRACE(join);
        CHostTable result(blocks, analyser.Query(FromUtf8(join)));
        // Customer 1 has three rows, more than the cache size of 2. Resuming after the value 1
        // would lose a row, and resuming at it would give rows twice.
        ExpectOrder(result, u"id", {"1|1", "1|3", "1|5", "2|2", "2|6"});
    }
}

TEST_P(QueryBrowsing, ColumnsOfTheSameNameStayApart) {
    CHostTable join = Run("SELECT c.id, s.id FROM customer c, sale s WHERE s.buyer = c.id AND c.id < 3");
    // Both columns are called id in the query, and u"id" means the first. The name that reaches
    // the second is taken from the result's description.
    const auto second = Ref<IColumnDesc>::Adopt(join.description().pGetColumn(1));
    ExpectOrder(join, u"id", {"1|1", "1|3", "1|5", "2|2", "2|6"});
    ExpectOrder(join, second->pszGetName(), {"1|1", "2|2", "1|3", "1|5", "2|6"});
    ASSERT_TRUE(join.Search(second->pszGetName(), 6));
    EXPECT_EQ(LineOf(join), "2|6");
}

TEST_P(QueryBrowsing, ASortOnSeveralColumnsWithOneDescending) {
    CHostTable sorted = Run("SELECT id, buyer, qty FROM sale ORDER BY qty DESC, buyer;");
    const Lines rows{"6|2|7", "1|1|3", "5|1|3", "4|3|3", "3|1|2", "2|2|1"};
    ExpectOrder(sorted, u"qty", rows, ReadOption::QueryOrder);
    // A key that leads the query's sort gives the same rows in the same order with or without
    // QueryOrder: qty falls, and equal quantities follow buyer.
    ExpectOrder(sorted, u"qty", rows);
    // Buyer comes second in the query's sort, so as a key it orders by itself. Buyer 1's sales
    // then follow their id, 1, 3, 5, and not their quantities 3, 2, 3.
    ExpectOrder(sorted, u"buyer", {"1|1|3", "3|1|2", "5|1|3", "2|2|1", "6|2|7", "4|3|3"});

    // The nearest record is the next in the query's direction.
    EXPECT_FALSE(sorted.Search(u"qty", 5));
    // Quantities run 7, 3, 3, 3, 2, 1, so what follows the missing 5 is the first 3. In ascending
    // order it would have been the 7.
    EXPECT_EQ(LineOf(sorted), "1|1|3");
    // The bounds are given as lowest and highest value even though the key descends. The sales of
    // 7 and of 1 fall outside.
    sorted.SetFilter(u"qty", {2}, {3});
    ExpectOrder(sorted, u"qty", {"1|1|3", "5|1|3", "4|3|3", "3|1|2"});
}

TEST_P(QueryBrowsing, AnExpressionIsAKeyLikeAnother) {
    CHostTable totals = Run("SELECT id, qty + {extra} AS total FROM sale WHERE id <> 5", {{u"extra", 10}});
    ExpectOrder(totals, u"total", {"2|11", "3|12", "1|13", "4|13", "6|17"});
    // Sales 1 and 4 both total 13; searching from the last end finds the later of them.
    ASSERT_TRUE(totals.Search(u"total", 13, SearchOption::Exact, ReadDirection::Last));
    EXPECT_EQ(LineOf(totals), "4|13");

    // The condition names the alias: total * 2 < 26 keeps 11 and 12 but not 13. The object
    // returned by Condition is released at the end of this statement, so the browsing below
    // depends on what SetFilter kept.
    totals.SetFilter(u"id", {}, {}, analyser.Condition(u"total * 2 < 26").get());
    ExpectOrder(totals, u"id", {"2|11", "3|12"});

    // The expression must mean in a search what it means in the select list.
    CHostTable ages =
        Run("SELECT id, CASE WHEN born > '19800301' AND name LIKE {any} THEN 1 ELSE 2 END AS age FROM customer",
            {{u"any", u"%o%"}});
    ExpectOrder(ages, u"age", {"1|1", "3|1", "2|2", "4|2", "5|2"});

    // The filter is still set, so the first record is sale 2. The row is then changed behind the
    // driver's back, and rereading it must compute the expression anew: 0 + 10.
    totals.First(u"id");
    RunSql("UPDATE sale SET qty = 0 WHERE id = 2");
    ASSERT_TRUE(totals.Reread());
    EXPECT_EQ(LineOf(totals), "2|10");
    // An expression has no column to write to, so modifying it is refused.
    totals.Set({{u"total", 99}});
    EXPECT_EQ(FailureOf([&] { totals.Modify(); }).code, kCannotReadForUpdate);
}

TEST_P(QueryBrowsing, NoOrderOrSearchChangesTheRowsThatALimitKeeps) {
    CHostTable top = Run("SELECT id, name FROM customer ORDER BY name DESC LIMIT 3");
    ExpectOrder(top, u"name", {"1|dora", "3|cleo", "4|bert"});
    // The limit keeps the last three names, and only these are then ordered by id. Sorting by id
    // before the limit would give 1, 2, 3 instead.
    ExpectOrder(top, u"id", {"1|dora", "3|cleo", "4|bert"});
    // Customer 2 exists in the table but not among the three rows, so the search fails and stops
    // on the next id, 3. The write below goes to that record.
    EXPECT_FALSE(top.Search(u"id", 2));
    EXPECT_EQ(LineOf(top), "3|cleo");

    top.Set({{u"name", u"clea"}});
    top.Modify();
    EXPECT_EQ(RowsOf("SELECT id FROM customer WHERE name = 'clea'"), Lines{"3"});

    CHostTable second = Run("SELECT id FROM customer ORDER BY id LIMIT 1 OFFSET 1");
    ASSERT_TRUE(second.First(u"id"));
    // Placing the record's key inside the query, beside OFFSET 1, would leave a single row and
    // skip it, so that nothing was found.
    EXPECT_TRUE(second.Reread());

    // A filter inside the query would make the limit keep other rows: here bert instead of abel.
    CHostTable first = Run("SELECT id, name FROM customer ORDER BY id LIMIT 3 -- no more");
    first.SetFilter(u"name", {u"b"}, {});
    // SetFilter itself accepts the range; the error comes when the rows or their number are asked
    // for.
    EXPECT_EQ(FailureOf([&] { first.First(u"name"); }).code, kSubqueryNotSupported);
    EXPECT_EQ(FailureOf([&] { first.Count(); }).code, kSubqueryNotSupported);
}

TEST_P(QueryBrowsing, AnOrderOutsideTheResultIsNotThatOfAKey) {
    // City decides the order but is not selected. Caen is left out by the condition, then lyon
    // gives cleo and dora, and nice gives abel and bert.
    CHostTable hidden = Run("SELECT id, name FROM customer WHERE id < 5 ORDER BY city, name");
    ExpectOrder(hidden, u"name", {"3|cleo", "1|dora", "2|abel", "4|bert"}, ReadOption::QueryOrder);
    // Name stands in the query's ORDER BY, but only after city. As a key it therefore sorts the
    // whole result by itself.
    ExpectOrder(hidden, u"name", {"2|abel", "4|bert", "3|cleo", "1|dora"});
    ExpectOrder(hidden, u"id", {"1|dora", "2|abel", "3|cleo", "4|bert"});

    // Cities repeat and the id that orders them is not in the result, so the current city alone
    // cannot tell where the walk has got to.
    CHostTable repeated = Run("SELECT city FROM customer ORDER BY id");
    ExpectOrder(repeated, u"city", {"lyon", "nice", "lyon", "nice", "caen"}, ReadOption::QueryOrder);
}

TEST_P(QueryBrowsing, GroupsAndUnionsAreServedFromMemory) {
    CHostTable sums = Run("SELECT buyer, SUM(qty) AS total, COUNT(*) AS n FROM sale GROUP BY buyer");
    ExpectOrder(sums, u"n", {"3|3|1", "2|8|2", "1|8|3"});
    ASSERT_TRUE(sums.Search(u"total", 3));
    // A grouped result takes a filter on its grouping column, unlike the union below, which
    // refuses one as soon as it is read.
    sums.SetFilter(u"buyer", {2}, {});
    ExpectOrder(sums, u"buyer", {"2|8|2", "3|3|1"});

    // UNION ALL keeps duplicates: 5 comes once from each table and must be walked over twice.
    CHostTable both = Run("SELECT id FROM customer WHERE id > 3 UNION ALL SELECT id FROM sale WHERE id > 4");
    ExpectOrder(both, u"id", {"4", "5", "5", "6"});
    both.SetFilter(u"id", {}, {4});
    EXPECT_EQ(FailureOf([&] { both.First(u"id"); }).code, kSubqueryNotSupported);
}

TEST_P(QueryBrowsing, AQueryOnOneTableIsWrittenToOnTheServerOrInMemory) {
    for (const ReadOptions options : {ReadOptions(), ReadOptions(ReadOption::KeepFilter)}) {
        SCOPED_TRACE(options.bits());
        // Continue is added after the first read, so that the later calls go on with the rows
        // already held instead of asking for fresh ones.
        const ReadOptions again = options.with(ReadOption::Continue);
        // Each pass starts from the same four rows, because the pass before has changed them.
        RunSql("DELETE FROM customer");
        RunSql(
            "INSERT INTO customer (id, name, city) VALUES (1, 'd', 'x'), (2, 'a', 'x'), (3, 'c', 'x'), (4, 'b', 'y')");
        CHostTable clients = Run("SELECT Number AS n, Label, Town FROM Clients c WHERE Town = 'x'");
        ASSERT_TRUE(clients.First(u"n", options));

        // Changing the label from c to e moves this row behind d on the very key it was found by.
        ASSERT_TRUE(clients.Search(u"Label", u"c", SearchOption::Exact, ReadDirection::First, again));
        clients.Set({{u"Label", u"e"}});
        clients.Modify();
        ASSERT_TRUE(clients.First(u"Label", again));
        clients.Delete();
        // The deleted row, labelled a, is still the starting point. The former c is now e, so the
        // next label is d.
        ASSERT_TRUE(clients.Next(u"Label", again));
        EXPECT_EQ(LineOf(clients), "1|d|x");
        clients.AddRecord({{u"n", 9}, {u"Label", u"b"}, {u"Town", u"x"}});
        // The added record is the current one, and its primary key changes from 9 to 0. The write
        // must find the row by the old value.
        clients.Set({{u"n", 0}});
        clients.Modify();

        // Row 4 lies in town y, outside the query, and stays untouched. It is also why the count
        // below is 3 and not 4.
        EXPECT_EQ(RowsOf("SELECT id, name FROM customer ORDER BY id"), (Lines{"0|b", "1|d", "3|e", "4|b"}));
        EXPECT_EQ(clients.Count(CountOption::FromMemory), 3);
        ExpectOrder(clients, u"n", {"0|b|x", "1|d|x", "3|e|x"}, again);
        ExpectOrder(clients, u"Label", {"0|b|x", "1|d|x", "3|e|x"}, again);
    }
}

TEST_P(QueryBrowsing, RowsInMemoryStayUntilAFreshReadAsksAgain) {
    const KeyRequest key{u"name", 0};
    QueryRequest request = analyser.Query(u"SELECT name, id FROM customer WHERE id < 4");
    // The request holds only a pointer to key, which must live until the request has been run.
    request.key = &key;
    CHostTable kept(connection, request);
    // The query ran when kept was constructed, so its rows in memory still include customer 2
    // after this deletion.
    RunSql("DELETE FROM customer WHERE id = 2");
    EXPECT_EQ(Browse(kept, u"id", {ReadOption::KeepFilter, ReadOption::Continue}),
              (Lines{"dora|1", "abel|2", "cleo|3"}));

    // A write to the row that is gone must hit no other.
    ASSERT_TRUE(kept.First(u"name", {ReadOption::KeepFilter, ReadOption::Continue}));
    EXPECT_THROW(kept.Delete(), DriverError);
    // Without Continue the rows are read again, and the deleted customer is gone.
    EXPECT_EQ(Browse(kept, u"id", ReadOption::KeepFilter), (Lines{"dora|1", "cleo|3"}));
}

TEST_P(QueryBrowsing, AReadOnlyQueryIsOrderedAndSearchedThroughLocalIndexes) {
    CHostTable rows = Run("SELECT city, name, id FROM customer ORDER BY id DESC", {}, QueryOption::ReadOnly);
    // On city the rows are expected in the query's own order, by descending id and not sorted by
    // city. On name they are sorted.
    ExpectOrder(rows, u"city", {"caen|abelarde|5", "nice|bert|4", "lyon|cleo|3", "nice|abel|2", "lyon|dora|1"});
    ExpectOrder(rows, u"name", {"nice|abel|2", "caen|abelarde|5", "nice|bert|4", "lyon|cleo|3", "lyon|dora|1"});

    ASSERT_TRUE(rows.Search(u"name", u"abe", SearchOption::Generic, ReadDirection::Last));
    EXPECT_EQ(LineOf(rows), "caen|abelarde|5");
    // The position is saved on one key, then searches on two others move the current record, one
    // of them without success. Restoring must bring back both the record and its place on name.
    const int32_t position = rows.SavePosition(u"name");
    EXPECT_TRUE(rows.Search(u"city", u"lyon"));
    EXPECT_FALSE(rows.Search(u"id", 9));
    rows.RestorePosition(position);
    // Abelarde is the second of five names: 2 / 5 gives 400 per mille.
    EXPECT_EQ(rows.PerMille(u"name"), 400);
    ASSERT_TRUE(rows.Next(u"name"));
    EXPECT_EQ(LineOf(rows), "nice|bert|4");

    EXPECT_EQ(FailureOf([&] { rows.Delete(); }).code, kCannotReadForUpdate);
    // As with a limited query, the filter is taken here and refused at the next read.
    rows.SetFilter(u"id", {2}, {});
    EXPECT_EQ(FailureOf([&] { rows.First(u"id"); }).code, kFilterOnReadOnlyQuery);
}

TEST_P(QueryBrowsing, AQueryRunsAgainUnderItsHandle) {
    for (const bool reuses : {false, true}) {
        for (const QueryOptions options :
             {QueryOptions(), QueryOptions(QueryOption::ReadOnly), QueryOptions(QueryOption::NoCache),
              QueryOptions{QueryOption::ReadOnly, QueryOption::NoCache}}) {
            SCOPED_TRACE(options.bits());
            analyser.reusesResults = reuses;
            const QueryRequest request = analyser.Query(u"SELECT qty FROM sale WHERE id = 2", {}, options);
            // The quantity is changed after the request was prepared and again before the second
            // run. A result kept from an earlier moment would show the wrong number.
            RunSql("UPDATE sale SET qty = 1");
            CHostTable result(connection, request);
            EXPECT_EQ(BrowseInQueryOrder(result), Lines{"1"});
            RunSql("UPDATE sale SET qty = 2");
            result.Run(connection, request);
            EXPECT_EQ(BrowseInQueryOrder(result), Lines{"2"});
        }
    }

    // PrepareOnly must stop short of running the statement, so all six sales are still there.
    EXPECT_FALSE(Run("DELETE FROM sale", {}, QueryOption::PrepareOnly).bHasColumns());
    EXPECT_EQ(RowsOf("SELECT COUNT(*) FROM sale"), Lines{"6"});
}

using QueryCounting = HostTest;

TEST_F(QueryCounting, TheQueryIsWrappedInTheDialectsWay) {
    const CQueryAnalyser analyser({DeclareTable(u"T", {Column(u"A", IT_INT4).Key()})});
    // Without a limit the ORDER BY is dropped, as it cannot change a count and SQL Server rejects
    // it in a subquery. With LIMIT 3 it stays beside TOP 3, because it decides which rows are
    // kept. Read-only texts keep their own spelling, while the others take the names of the
    // description, and a filter goes inside the subquery.
    const struct {
        const char* provider;
        std::u16string sql;
        QueryOptions options;
        bool filtered;
        std::string from;
    } cases[] = {
        {"SQLOLEDB", u"SELECT a FROM t ORDER BY a; -- c", {}, false, "  (SELECT T.A FROM T) KV_SUBQUERY"},
        {"SQLOLEDB", u"SELECT a FROM t", {}, true, "  (SELECT T.A FROM T WHERE (T.A = T.A) ) KV_SUBQUERY"},
        {"SQLOLEDB",
         u"SELECT a FROM t ORDER BY a LIMIT 3",
         {},
         false,
         "  (SELECT TOP 3  T.A FROM T ORDER BY T.A) KV_SUBQUERY"},
        {"IBMDADB2", u"SELECT a FROM t Order By a", QueryOption::ReadOnly, false, "  (SELECT a FROM t) KV_SUBQUERY"},
        {"OraOLEDB.Oracle", u"SELECT a FROM t ORDER BY a", {}, true, " (SELECT T.A FROM T WHERE (T.A = T.A) )"},
        {"OraOLEDB.Oracle", u"SELECT a FROM t", QueryOption::ReadOnly, false, "  (SELECT a FROM t)"},
    };
    for (const auto& c : cases) {
        // The scripted provider is declared before the connection and so outlives it. It answers
        // with a single 7, which Count has to return as the number of rows.
        adostandin::CScriptedProvider server(c.provider);
        server.Answer("SELECT", {{"A", ado::adInteger}}, {{adostandin::Value::Integer(7)}});
        CHostConnection connection(host, {.provider = FromUtf8(c.provider), .dataSource = u"sales"});
        CHostTable result(connection, analyser.Query(c.sql, {}, c.options));
        if (c.filtered) result.SetFilter(*analyser.Condition(u"a = a"));
        EXPECT_EQ(result.Count(), 7);
        EXPECT_EQ(server.SqlTexts().back(), "SELECT COUNT(*) AS KVACCESNATIF_NBENR FROM" + c.from);
    }
}

}  // namespace
}  // namespace korvan::test
