// Searches and range filters on keys of every type.
#include <climits>

#include "scenarios/scenario.h"
#include "standins/ado/scripted/call_script.h"
#include "standins/runtime/query_analyser.h"

namespace korvan::test {
namespace {

using Ids = std::vector<int64_t>;

CTypedValue Ansi(std::string_view text) { return {HT_ANSI_PTR, text.data(), text.size()}; }

/// The buffer of a composite key, followed by more bytes.
CTypedValue Extended(const CTypedValue& key, std::string_view more) {
    std::string bytes(reinterpret_cast<const char*>(key.bytes().data()), key.bytes().size());
    bytes += more;
    return {HT_BUFFER, bytes.data(), bytes.size()};
}

class Searching : public Scenario {
protected:
    /// Makes and opens a table of `columns` and "Id", which numbers the rows from 1. They are written as SQL, and go
    /// in from the last to the first.
    void MakeTableOf(std::vector<Column> columns, const std::string& definitions, const Lines& rows) {
        table.reset();
        const std::string name = "T" + std::to_string(++tables_);
        RunSql("CREATE TABLE \"" + name + "\" (\"Id\" INTEGER PRIMARY KEY, " + definitions + ")");
        for (size_t id = rows.size(); id > 0; --id) {
            RunSql("INSERT INTO \"" + name + "\" VALUES (" + std::to_string(id) + ", " + rows[id - 1] + ")");
        }
        columns.insert(columns.begin(), Column(u"Id", IT_INT4).Primary());
        table.emplace(connection, DeclareTable(FromUtf8(name), std::move(columns)));
        table->Open();
    }

    void MakeTable(Column key, const std::string& type, const Lines& values) {
        MakeTableOf({key.Key().NotNull()}, "\"K\" " + type + " NOT NULL", values);
    }

    void EndTransaction() {
        connection.Begin();
        connection.Commit();
    }

    int64_t Id() { return table->bIsOut(u"K") ? 0 : IntegerOf(table->Get(u"Id")); }

    int64_t StepFromTheRecord(ReadDirection direction) {
        EndTransaction();
        table->Move(u"K", direction, 1);
        return Id();
    }

    /// The rows that a search finds, and then goes on finding.
    Ids Matches(const CTypedValue& value, SearchOption option) {
        Ids ids;
        for (table->Search(u"K", value, option); !table->bIsOut(u"K") && table->bIsFound(u"K"); table->Next(u"K")) {
            ids.push_back(Id());
            // The end of a transaction makes the next step start from the record.
            if (ids.size() == 1) EndTransaction();
        }
        return ids;
    }

    /// Where a search from the first and one from the last land; 0 is outside.
    Ids Landings(const CTypedValue& value, SearchOption option = SearchOption::Exact) {
        Ids ids;
        for (const ReadDirection from : {ReadDirection::First, ReadDirection::Last}) {
            table->Search(u"K", value, option, from);
            ids.push_back(Id());
        }
        return ids;
    }

    Ids Filtered(const Bound& lower, const Bound& upper, IQueryStructure* condition = nullptr) {
        table->SetFilter(u"K", lower, upper, condition);
        Ids ids;
        for (bool inside = table->First(u"K"); inside; inside = table->Next(u"K")) ids.push_back(Id());
        EXPECT_EQ(table->Count(), std::ssize(ids));
        table->DisableFilter(u"K");
        return ids;
    }

    std::optional<CHostTable> table;

private:
    int tables_ = 0;
};
KV_ON_EVERY_DATABASE(Searching);

TEST_P(Searching, WildcardsBackslashesAndQuotesStandForThemselves) {
    const std::u16string texts[] = {u"a%c",   u"a_c",   u"a\\c",  u"a'c", u"a''c",
                                    u"a\\%c", u"a[b]c", u"a\\'c", u"b\\", u"b' OR '1'='1"};
    for (const eItemType type : {IT_TEXT, IT_WTEXT}) {
        MakeTable(Column(u"K", type, 20), "VARCHAR(20)", {});
        int32_t id = 0;
        for (const std::u16string_view text : texts) table->AddRecord({{u"Id", ++id}, {u"K", text}});
        table->AddRecord({{u"Id", 100}, {u"K", u"abc"}});
        table->AddRecord({{u"Id", 101}, {u"K", u"ac"}});

        id = 0;
        for (const std::u16string_view text : texts) {
            SCOPED_TRACE(ToUtf8(text));
            EXPECT_EQ(Matches(text, SearchOption::Exact), Ids{++id});
            EXPECT_EQ(Matches(text, SearchOption::Generic), Ids{id});
            EXPECT_EQ(Filtered({text}, {text}), Ids{id});
        }
        EXPECT_EQ(Matches(u"a%", SearchOption::Generic), Ids{1});
        EXPECT_EQ(Matches(u"a_", SearchOption::Generic), Ids{2});
        EXPECT_EQ(Matches(u"%", SearchOption::Generic), Ids{});
    }
}

TEST_P(Searching, AValueThatTheColumnCannotHoldMatchesNothing) {
    MakeTable(Column(u"K", IT_TEXT, 3), "VARCHAR(3)", {"'?'", "'abc'", "'b'"});
    for (const SearchOption option : {SearchOption::Exact, SearchOption::Generic}) {
        EXPECT_EQ(Matches(u"abcd", option), Ids{});
        EXPECT_EQ(Landings(u"abcd", option), (Ids{3, 2}));
        EXPECT_EQ(Matches(u"Ж", option), Ids{});
    }
    MakeTable(Column(u"K", IT_INT4), "INTEGER", {"1", "2"});
    EXPECT_EQ(Matches(1.5, SearchOption::Exact), Ids{});
    EXPECT_EQ(Landings(1.5), (Ids{2, 1}));
}

TEST_P(Searching, EveryKeyTypeIsSearchedAndFiltered) {
    // The rows are low, middle, middle, high; `absent` lies between the middle and the high value.
    struct Case {
        Column key;
        std::string type, low, middle, high;
        CTypedValue value, absent;
    };
    std::vector<Case> cases = {
        {{u"K", IT_INT2}, "SMALLINT", "-32768", "-1", "32767", -1, 0},
        {{u"K", IT_UINT1}, "SMALLINT", "0", "128", "255", 128, 200},
        {{u"K", IT_INT8},
         "BIGINT",
         "-5",
         "9007199254740993",
         "9007199254740995",
         u"9007199254740993",
         u"9007199254740994"},
        {{u"K", IT_REAL8}, "DOUBLE PRECISION", "-1e100", "0.1", "1e100", 0.1, 0.2},
        {{u"K", IT_REAL4}, traits().floatType, "-1", "0.25", "8", 0.25, 0.5},
        {{u"K", IT_CURRENCY}, "DECIMAL(18, 4)", "-0.01", "19.99", "20", u"19.99", u"19.995"},
        {{u"K", IT_NUMERIC, 6, 2}, "DECIMAL(8, 2)", "-0.01", "19.99", "20", u"19.99", u"19.994"},
        {{u"K", IT_CHAR}, "CHAR(1)", "'a'", "'m'", "'z'", u"m", u"n"},
        {{u"K", IT_TEXT, 8}, "VARCHAR(8)", "'ab'", "'abc'", "'b'", u"abc", u"abd"},
        {{u"K", IT_WTEXT, 8}, "VARCHAR(8)", "'a'", "'жа'", "'я'", u"жа", u"жб"},
        {{u"K", IT_DATE}, "DATE", "'1999-12-31'", "'2024-02-29'", "'2024-03-02'", u"20240229", u"20240301"},
        {{u"K", IT_DATETIME},
         traits().timestampType,
         "'2024-02-29 10:00:00.125'",
         "'2024-02-29 10:00:00.250'",
         "'2024-02-29 10:00:01.500'",
         u"20240229100000250",
         u"20240229100000251"},
    };
    if (traits().hasToChar) {
        cases.push_back({{u"K", IT_TIME}, "TIME", "'00:00:01'", "'09:30:00'", "'23:59:59'", u"093000", u"100000"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        MakeTable(c.key, c.type, {c.low, c.middle, c.middle, c.high});
        EXPECT_EQ(Matches(c.value, SearchOption::Exact), (Ids{2, 3}));
        EXPECT_EQ(Matches(c.value, SearchOption::Generic), (Ids{2, 3}));
        EXPECT_EQ(Matches(c.absent, SearchOption::Exact), Ids{});
        EXPECT_EQ(Landings(c.absent), (Ids{4, 3}));
        EXPECT_EQ(Filtered({c.value}, {}), (Ids{2, 3, 4}));
        EXPECT_EQ(Filtered({c.value, false}, {}), Ids{4});
        EXPECT_EQ(Filtered({}, {c.value, false}), Ids{1});
        EXPECT_EQ(Filtered({c.value}, {c.absent}), (Ids{2, 3}));

        // Going back from a search starts from the values of the record.
        table->Search(u"K", c.absent);
        for (const int64_t id : {3, 2, 1, 0}) {
            table->Previous(u"K");
            EXPECT_EQ(Id(), id);
        }
    }
}

TEST_P(Searching, APrefixOfATextOrOfDigitsFindsAllThatStartWithIt) {
    // The second and third rows start with `prefix`; nothing starts with `absent`, which lies before the fourth.
    struct Case {
        Column key;
        std::string type;
        Lines values;
        std::string prefix;
        CTypedValue absent;
    };
    std::vector<Case> cases = {
        {{u"K", IT_TEXT, 8}, "VARCHAR(8)", {"'a'", "'ab'", "'abzz'", "'b'"}, "ab", u"ac"},
        {{u"K", IT_WTEXT, 8}, "VARCHAR(8)", {"'a'", "'ab'", "'abя'", "'b'"}, "ab", u"ac"},
        {{u"K", IT_DATE},
         "DATE",
         {"'2023-11-30'", "'2023-12-01'", "'2023-12-31'", "'2024-02-01'"},
         "202312",
         u"202401"},
        {{u"K", IT_DATETIME},
         traits().timestampType,
         {"'2024-02-28 23:59:59.999'", "'2024-02-29 00:00:00.001'", "'2024-02-29 23:59:59.999'",
          "'2024-03-01 01:00:00.001'"},
         "20240229",
         u"2024030100"},
    };
    if (traits().hasToChar) {
        cases.push_back(
            {{u"K", IT_TIME}, "TIME", {"'08:59:59'", "'09:00:00'", "'09:59:59'", "'11:00:00'"}, "09", u"10"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        MakeTable(c.key, c.type, c.values);
        const CTypedValue prefix = Ansi(c.prefix), beyond = Ansi(c.prefix + "\xFF");
        EXPECT_EQ(Matches(prefix, SearchOption::Generic), (Ids{2, 3}));
        EXPECT_EQ(Landings(prefix, SearchOption::Generic), (Ids{2, 3}));
        EXPECT_EQ(Landings(c.absent, SearchOption::Generic), (Ids{4, 3}));
        EXPECT_EQ(Filtered({prefix}, {beyond}), (Ids{2, 3}));
        EXPECT_EQ(Filtered({beyond, false}, {}), Ids{4});
        EXPECT_EQ(Filtered({u""}, {Ansi("\xFF")}), (Ids{1, 2, 3, 4}));

        table->Search(u"K", prefix, SearchOption::Generic);
        table->Move(u"K", ReadDirection::Next, 2);
        EXPECT_EQ(Id(), 4);
        EXPECT_FALSE(table->bIsFound(u"K"));
    }
}

TEST_P(Searching, TheEndsOfARangeAreOpenOnlyOnTheirOwnSide) {
    MakeTable(Column(u"K", IT_UINT1), "SMALLINT", {"0", "7", "255"});
    const CTypedValue smallest = ValueAs(HT_UINT1, 0), largest = ValueAs(HT_UINT1, 255);
    EXPECT_EQ(Filtered({smallest}, {largest}), (Ids{1, 2, 3}));
    EXPECT_EQ(Filtered({smallest, false}, {largest, false}), Ids{2});
    EXPECT_EQ(Filtered({}, {smallest}), Ids{1});
    EXPECT_EQ(Filtered({largest}, {}), Ids{3});
    EXPECT_EQ(Filtered({INT_MIN}, {INT_MAX}), (Ids{1, 2, 3}));
}

TEST_P(Searching, ACompositeKeyIsSearchedByItsFirstComponents) {
    MakeTableOf({Column(u"City", IT_TEXT, 4).NotNull(), Column(u"Zone", IT_INT4).NotNull(),
                 Column(u"Name", IT_WTEXT, 4).NotNull(), CompositeKey(u"K", {u"City", u"Zone", u"Name"})},
                R"("City" VARCHAR(4), "Zone" INTEGER, "Name" VARCHAR(4))",
                {"'bern', 9, 'a'", "'oslo', -3, 'z'", "'oslo', 255, 'ann'", "'oslo', 255, 'anna'", "'oslo', 255, 'bo'",
                 "'oslo', 256, 'a'", "'rome', 1, 'a'"});
    const auto key = [&](std::initializer_list<CTypedValue> values) { return table->CompositeValue(u"K", values); };
    using namespace std::string_view_literals;

    EXPECT_EQ(Matches(key({u"oslo", 255, u"ann"}), SearchOption::Exact), Ids{3});
    EXPECT_EQ(Landings(key({u"oslo", 255, u"b"})), (Ids{5, 4}));
    EXPECT_EQ(Landings(key({u"oslo"})), (Ids{3, 2}));
    EXPECT_EQ(Matches(Ansi("os"), SearchOption::Generic), (Ids{2, 3, 4, 5, 6}));
    EXPECT_EQ(Matches(key({u"oslo", 255}), SearchOption::Generic), (Ids{3, 4, 5}));
    EXPECT_EQ(Matches(Extended(key({u"oslo", 255}), "a\0"sv), SearchOption::Generic), (Ids{3, 4}));
    EXPECT_EQ(Matches(key({u"oslo", 255, u"an"}), SearchOption::Generic), (Ids{3, 4}));
    EXPECT_EQ(Matches(Extended(key({u"oslo"}), "\xFF"), SearchOption::Generic), (Ids{2, 3, 4, 5, 6}));
    EXPECT_EQ(Landings(key({u"oslo", 100}), SearchOption::Generic), (Ids{3, 2}));

    EXPECT_EQ(Filtered({Extended(key({u"oslo"}), "\0"sv)}, {Extended(key({u"oslo"}), "\xFF")}), (Ids{2, 3, 4, 5, 6}));
    EXPECT_EQ(Filtered({key({u"bern", 10})}, {key({u"oslo", 255})}), (Ids{2, 3, 4, 5}));
    EXPECT_EQ(Filtered({key({u"oslo", 255, u"ann"}), false}, {key({u"rome", 1, u"a"}), false}), (Ids{4, 5, 6}));
    EXPECT_EQ(Filtered({key({u"oslo", 255})}, {Extended(key({u"oslo", 255}), "a\0\xFF\xFF"sv)}), (Ids{3, 4}));
}

TEST_P(Searching, ADescendingComponentIsSearchedInTheOrderItIsBrowsed) {
    MakeTableOf({Column(u"A", IT_INT4).NotNull(), Column(u"B", IT_TEXT, 2).NotNull(),
                 CompositeKey(u"K", {u"A", Descending(u"B")})},
                R"("A" INTEGER, "B" VARCHAR(2))", {"1, 'z'", "1, 'mb'", "1, 'ma'", "1, 'a'", "2, 'z'"});
    const auto key = [&](std::initializer_list<CTypedValue> values) { return table->CompositeValue(u"K", values); };
    EXPECT_EQ(Landings(key({1, u"n"})), (Ids{2, 1}));
    EXPECT_EQ(Landings(Extended(key({1}), "m"), SearchOption::Generic), (Ids{2, 3}));
    EXPECT_EQ(Landings(Extended(key({1}), "c"), SearchOption::Generic), (Ids{4, 3}));
    EXPECT_EQ(Filtered({key({1, u"ma"})}, {key({2, u"z"}), false}), (Ids{3, 4}));
}

TEST_P(Searching, ADescendingKeyOfOneColumnIsBrowsedUpwardsAndFilteredFromItsLargerValue) {
    MakeTable(Column(u"K", IT_INT4).Descending(), "INTEGER", {"10", "20", "20", "30"});
    EXPECT_EQ(Matches(20, SearchOption::Exact), (Ids{2, 3}));
    EXPECT_EQ(Landings(25), (Ids{4, 3}));
    EXPECT_EQ(Filtered({30, false}, {10}), (Ids{2, 3, 4}));
}

TEST_P(Searching, BrowsingGoesOnFromADateTimeThatIsFinerThanARecord) {
    std::string type = traits().timestampType;
    type = type.substr(0, type.find('(')) + "(6)";
    MakeTable(Column(u"K", IT_DATETIME), type,
              {"'2024-12-31 23:59:59.123456'", "'2024-12-31 23:59:59.123456'", "'2024-12-31 23:59:59.999999'",
               "'2025-01-01 00:00:00.000001'"});
    table->First(u"K");
    for (const int64_t id : {2, 3, 4}) EXPECT_EQ(StepFromTheRecord(ReadDirection::Next), id);
    for (const int64_t id : {3, 2, 1, 0}) EXPECT_EQ(StepFromTheRecord(ReadDirection::Previous), id);
}

TEST_P(Searching, AnOrOfTheHostStaysInsideTheRangeAndTheSearch) {
    MakeTable(Column(u"K", IT_INT4), "INTEGER", {"10", "20", "30", "40"});
    const auto condition = CQueryAnalyser({&table->description()}).Condition(u"Id = 3 OR Id = 1 -- odd rows");
    EXPECT_EQ(Filtered({20}, {}, condition.get()), Ids{3});

    table->SetFilter(u"K", {}, {}, condition.get());
    EXPECT_EQ(Matches(30, SearchOption::Exact), Ids{3});
    EXPECT_EQ(Landings(20), (Ids{3, 1}));
}

using SearchingAmongNulls = Searching;
KV_ON_EVERY_DATABASE(SearchingAmongNulls);

TEST_P(SearchingAmongNulls, ComeBeforeEveryValueInBrowsesSearchesAndPerMille) {
    MakeTableOf({Column(u"K", IT_INT4).Key()}, "\"K\" INTEGER", {"20", "NULL", "40", "NULL", "10", "30"});
    Ids ids;
    for (bool inside = table->First(u"K"); inside; inside = table->Next(u"K")) ids.push_back(Id());
    EXPECT_EQ(ids, (Ids{2, 4, 5, 1, 6, 3}));
    ids.clear();
    for (bool inside = table->Last(u"K"); inside; inside = table->Previous(u"K")) ids.push_back(Id());
    EXPECT_EQ(ids, (Ids{3, 6, 1, 5, 4, 2}));

    const struct {
        CTypedValue value;
        /// From the first and from the last; 0 is outside.
        Ids landings;
        /// After the search from the first.
        int32_t perMille;
    } cases[] = {
        {CTypedValue::Null(HT_INT4), {2, 4}, 167},
        {10, {5, 5}, 500},
        {30, {6, 6}, 834},
        {40, {3, 3}, 1000},
        {25, {6, 1}, 834},
        {5, {5, 4}, 500},
        {50, {0, 3}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(TextOf(c.value)));
        EXPECT_EQ(Landings(c.value), c.landings);
        table->Search(u"K", c.value);
        if (c.perMille >= 0) {
            EXPECT_EQ(table->PerMille(u"K"), c.perMille);
        }
    }
}

TEST_P(SearchingAmongNulls, ARecordWithZeroOrAnEmptyTextHasTheNullsBeforeIt) {
    const struct {
        Column key;
        std::string type, zero, one;
        CTypedValue value;
    } cases[] = {
        {{u"K", IT_INT4}, "INTEGER", "0", "1", 1},
        {{u"K", IT_BOOLEAN}, "BOOLEAN", "FALSE", "TRUE", 1},
        {{u"K", IT_TEXT, 3}, "VARCHAR(3)", "''", "'a'", u"a"},
        {{u"K", IT_WTEXT, 3}, "VARCHAR(3)", "''", "'a'", u"a"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.type);
        MakeTableOf({c.key.Key()}, "\"K\" " + c.type, {"NULL", "NULL", c.zero, c.zero, c.one});
        EXPECT_EQ(Matches(CTypedValue::Null(HT_INT4), SearchOption::Exact), (Ids{1, 2}));
        ASSERT_TRUE(table->Search(u"K", c.value));
        for (const int64_t id : {4, 3, 2, 1}) EXPECT_EQ(StepFromTheRecord(ReadDirection::Previous), id);
        for (const int64_t id : {2, 3, 4, 5, 0}) EXPECT_EQ(StepFromTheRecord(ReadDirection::Next), id);
    }
}

/// Date-times that other programs wrote, in each database's forms, and those that the driver writes.
class SearchingMoments : public Searching {
protected:
    /// Lines of the direct SQL of `columns` for the current table's rows where `condition` holds, in the order of "Id".
    Lines RowsWhere(const std::string& columns, const std::string& condition) {
        const std::string name = ToUtf8(table->description().pszGetName());
        return RowsOf("SELECT " + columns + " FROM \"" + name + "\" WHERE " + condition + " ORDER BY \"Id\"");
    }

    /// Each of the table's records, numbered from 1 in the order of `values`, is found by every kind of search on the
    /// key, and stands exactly on the bounds of a filter.
    void ExpectFoundByEverySearch(const std::vector<CTypedValue>& values) {
        const auto count = static_cast<int64_t>(values.size());
        const auto range = [](int64_t from, int64_t to) {
            Ids ids;
            for (int64_t id = from; id <= to; ++id) ids.push_back(id);
            return ids;
        };
        EXPECT_EQ(Filtered({}, {}), range(1, count));
        for (int64_t id = 1; id <= count; ++id) {
            SCOPED_TRACE(id);
            const CTypedValue& value = values[id - 1];
            EXPECT_EQ(Matches(value, SearchOption::Exact), Ids{id});
            EXPECT_EQ(Landings(value), (Ids{id, id}));
            EXPECT_EQ(Filtered({value}, {value}), Ids{id});
            EXPECT_EQ(Filtered({value, false}, {}), range(id + 1, count));
            EXPECT_EQ(Filtered({}, {value, false}), range(1, id - 1));
            EXPECT_EQ(Filtered({value}, {}), range(id, count));
            EXPECT_EQ(Filtered({}, {value}), range(1, id));
            table->Search(u"K", value);
            EXPECT_EQ(StepFromTheRecord(ReadDirection::Next), id == count ? 0 : id + 1);
        }
    }

    /// From now on the provider takes no bound parameter, so that the driver writes its values as literals.
    void RefuseBoundParameters() {
        script.Before("Command.CreateInstance", [this] { hasParameters_ = false; });
        script.Before("Parameters.Append", [this] { hasParameters_ = true; });
        script.Before("Recordset.Open(object", [this] {
            if (hasParameters_) throw adostandin::ScriptedFailure(ado::kDbErrorsOccurred);
        });
    }

    adostandin::CCallScript script;

private:
    bool hasParameters_ = false;
};
KV_ON_EVERY_DATABASE(SearchingMoments);

/// Instants in time order: midnight, a whole second, milliseconds, and the next midnight.
const char16_t* const kInstants[] = {u"20240229000000000", u"20240229134530000", u"20240229134530250",
                                     u"20240301000000000"};
const Lines kInstantTexts = {"2024-02-29 00:00:00", "2024-02-29 13:45:30", "2024-02-29 13:45:30.250",
                             "2024-03-01 00:00:00"};

std::vector<CTypedValue> Instants() {
    std::vector<CTypedValue> values;
    for (const char16_t* digits : kInstants) values.push_back(ValueAs(HT_DATETIME, digits));
    return values;
}

TEST_P(SearchingMoments, ThatAnotherProgramWroteAreFoundByEverySearch) {
    Lines literals;
    for (const std::string& text : kInstantTexts) literals.push_back("'" + text + "'");
    MakeTable(Column(u"K", IT_DATETIME), traits().timestampType, literals);
    table->First(u"K");
    for (const char16_t* digits : kInstants) {
        EXPECT_EQ(ToUtf8(TextOf(table->Get(u"K"))), ToUtf8(TextOf(ValueAs(HT_DATETIME, digits))));
        table->Next(u"K");
    }
    for (const bool bound : {true, false}) {
        SCOPED_TRACE(bound ? "bound" : "as literals");
        if (!bound) RefuseBoundParameters();
        ExpectFoundByEverySearch(Instants());
        EXPECT_EQ(Matches(Ansi("20240229"), SearchOption::Generic), (Ids{1, 2, 3}));
        EXPECT_EQ(Matches(Ansi("2024022913"), SearchOption::Generic), (Ids{2, 3}));
        EXPECT_EQ(Landings(ValueAs(HT_DATETIME, u"20240229134530100")), (Ids{3, 2}));
        EXPECT_EQ(Landings(ValueAs(HT_DATETIME, u"20240229120000000")), (Ids{2, 1}));
    }
}

TEST_P(SearchingMoments, InTheOtherFormsOfSqliteAreTheSameInstants) {
    // With milliseconds always, as SQLite's strftime writes them, and a midnight as its date alone, as this driver
    // wrote it once on SQLite.
    MakeTable(Column(u"K", IT_DATETIME), traits().timestampType,
              {"'2024-02-29'", "'2024-02-29 13:45:30.000'", "'2024-02-29 13:45:30.250'", "'2024-03-01 00:00:00.000'"});
    if (!traits().isServer) {
        EXPECT_EQ(RowsWhere("\"K\"", "1 = 1"), (Lines{"2024-02-29", "2024-02-29 13:45:30.000",
                                                      "2024-02-29 13:45:30.250", "2024-03-01 00:00:00.000"}));
    }
    for (const bool bound : {true, false}) {
        SCOPED_TRACE(bound ? "bound" : "as literals");
        if (!bound) RefuseBoundParameters();
        ExpectFoundByEverySearch(Instants());
    }
}

TEST_P(SearchingMoments, ThatTheDriverWritesAreInTheDatabasesOwnForm) {
    MakeTableOf({Column(u"K", IT_DATETIME).Key(), Column(u"D", IT_DATE), Column(u"T", IT_TIME, 0, 3)},
                "\"K\" " + std::string(traits().timestampType) + ", \"D\" DATE, \"T\" " +
                    (traits().isServer ? "TIME(3)" : "TIME"),
                {});
    const std::vector<CTypedValue> instants = Instants();
    for (int32_t id = 1; id <= std::ssize(instants); ++id) {
        const std::u16string digits = kInstants[id - 1];
        table->AddRecord({{u"Id", id},
                          {u"K", instants[id - 1]},
                          {u"D", ValueAs(HT_DATE_W, digits.substr(0, 8).c_str())},
                          {u"T", ValueAs(HT_TIME_W, digits.substr(8).c_str())}});
    }
    for (size_t i = 0; i < kInstantTexts.size(); ++i) {
        SCOPED_TRACE(kInstantTexts[i]);
        const std::string& text = kInstantTexts[i];
        const std::string condition =
            "\"K\" = '" + text + "' AND \"D\" = '" + text.substr(0, 10) + "' AND \"T\" = '" + text.substr(11) + "'";
        EXPECT_EQ(RowsWhere("\"Id\"", condition), Lines{std::to_string(i + 1)});
    }
    ExpectFoundByEverySearch(instants);

    CSqlSession session(connection);
    const std::u16string select =
        FromUtf8(WithQuotes("SELECT \"Id\" FROM \"T1\" WHERE \"D\" = ? AND \"T\" = ? AND \"K\" >= ?"));
    CSqlResult found =
        session.Execute(select, {ValueAs(HT_DATE_W, u"20240229"), ValueAs(HT_TIME_W, u"134530250"), instants[2]});
    ASSERT_TRUE(found.Fetch());
    EXPECT_EQ(ToUtf8(TextOf(found.Text(1))), "3");
    EXPECT_FALSE(found.Fetch());
}

}  // namespace
}  // namespace korvan::test
