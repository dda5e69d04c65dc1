// Values at the edges of their types, written by another program or by the driver: what the driver reads, finds and
// writes is what the database holds, to the last bit, or else it fails.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "scenarios/scenario.h"

namespace korvan::test {
namespace {

using namespace std::literals;

class ForeignRows : public Scenario {
protected:
    /// Makes and opens a table of "Id" and a key "K" of `type`, whose rows are written as SQL on the second connection.
    void MakeTable(eItemType type, const Lines& rows) {
        table.reset();
        name_ = "T" + std::to_string(++tables_);
        RunSql("CREATE TABLE \"" + name_ + "\" (\"Id\" INTEGER PRIMARY KEY, \"K\" DOUBLE PRECISION)");
        for (size_t id = 1; id <= rows.size(); ++id) {
            RunSql("INSERT INTO \"" + name_ + "\" VALUES (" + std::to_string(id) + ", " + rows[id - 1] + ")");
        }
        table.emplace(connection,
                      DeclareTable(FromUtf8(name_), {Column(u"Id", IT_INT4).Primary(), Column(u"K", type).Key()}));
        table->Open();
    }

    /// The rows where `condition` holds, by direct SQL.
    Lines IdsWhere(const std::string& condition) {
        return RowsOf("SELECT \"Id\" FROM \"" + name_ + "\" WHERE " + condition + " ORDER BY \"Id\"");
    }

    std::optional<CHostTable> table;

private:
    std::string name_;
    int tables_ = 0;
};
KV_ON_EVERY_DATABASE(ForeignRows);

/// Reals at their edges, with the literal that each database reads as exactly that double.
struct EdgeReal {
    double number;
    const char* literal;
    /// The shortest text that reads back as the number.
    const char* text;
};
const EdgeReal kEdgeReals[] = {
    {1.0 / 3, "0.3333333333333333", "0.3333333333333333"},
    {123456789.12345679, "123456789.12345679", "123456789.12345679"},
    {DBL_MIN, "2.2250738585072014e-308", "2.2250738585072014e-308"},
    {DBL_MAX, "1.7976931348623157e308", "1.7976931348623157e+308"},
    {4.9406564584124654e-324, "4.9406564584124654e-324", "5e-324"},
    {-0.1, "-0.1", "-0.1"},
    {-1.0 / 3, "-0.3333333333333333", "-0.3333333333333333"},
    // Decimals of at most six places below 1e9, which SQLite's own text tells exactly, and neighbours of them.
    {12.34, "12.34", "12.34"},
    {-999999999.999999, "-999999999.999999", "-999999999.999999"},
    {0.123456, "0.123456", "0.123456"},
    {0.1234567, "0.1234567", "0.1234567"},
    {1000000000.5, "1000000000.5", "1000000000.5"},
    {123456789012.12346, "123456789012.12346", "123456789012.12346"},
    {0.1 + 0.2, "0.30000000000000004", "0.30000000000000004"},
};

uint64_t BitsOf(double number) {
    uint64_t bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    return bits;
}

TEST_P(ForeignRows, RealsAtTheirEdgesCrossBitForBitBothWays) {
    Lines literals;
    for (const EdgeReal& real : kEdgeReals) literals.push_back(real.literal);
    literals.back() = "0.1";
    MakeTable(IT_REAL8, literals);
    // The database adds the doubles; a sum of literals would be one of decimals elsewhere.
    RunSql("UPDATE \"T1\" SET \"K\" = \"K\" + 0.2 WHERE \"Id\" = " + std::to_string(std::size(kEdgeReals)));
    CSqlSession session(connection);
    CSqlResult read = session.Execute(FromUtf8(WithQuotes("SELECT \"K\" FROM \"T1\" ORDER BY \"Id\"")));
    for (const EdgeReal& real : kEdgeReals) {
        SCOPED_TRACE(real.literal);
        ASSERT_TRUE(table->Search(u"K", real.number));
        EXPECT_EQ(BitsOf(RealOf(table->Get(u"K"))), BitsOf(real.number));
        ASSERT_TRUE(read.Fetch());
        EXPECT_EQ(ToUtf8(TextOf(read.Text(1))), real.text);
    }
    CSqlResult computed = session.Execute(
        FromUtf8(WithQuotes("SELECT \"K\" - 0.2 + 0.2, \"K\" - \"K\" + ?, \"K\" * ? FROM \"T1\" WHERE \"Id\" = 6")),
        {1.0 / 3, DBL_MAX});
    ASSERT_TRUE(computed.Fetch());
    EXPECT_EQ(ToUtf8(TextOf(computed.Text(1))), "-0.10000000000000003");
    EXPECT_EQ(ToUtf8(TextOf(computed.Text(2))), "0.3333333333333333");
    EXPECT_EQ(ToUtf8(TextOf(computed.Text(3))), "-1.7976931348623158e+307");

    MakeTable(IT_REAL8, {});
    int32_t id = 0;
    for (const EdgeReal& real : kEdgeReals) table->AddRecord({{u"Id", ++id}, {u"K", real.number}});
    id = 0;
    for (const EdgeReal& real : kEdgeReals) {
        SCOPED_TRACE(real.literal);
        EXPECT_EQ(IdsWhere("\"K\" = " + std::string(real.literal)), Lines{std::to_string(++id)});
    }
}

TEST_P(ForeignRows, IntegersKeepTheirExtremesAndNoneBecomesAnotherNumber) {
    // The host's types, and whether the database holds an unsigned number of 64 bits beyond the signed range.
    const bool holdsLargest = traits().hasUnsignedIntegers || traits().hasExactDecimals;
    const char* const largest = holdsLargest ? "18446744073709551615" : "9223372036854775807";
    const struct {
        Column column;
        CTypedValue least, most;
        std::string shown;
    } cases[] = {
        {Column(u"i1", IT_INT1), -128, 127, "-128|127"},
        {Column(u"i2", IT_INT2), -32768, 32767, "-32768|32767"},
        {Column(u"i4", IT_INT4), INT32_MIN, INT32_MAX, "-2147483648|2147483647"},
        {Column(u"i8", IT_INT8), INT64_MIN, INT64_MAX, "-9223372036854775808|9223372036854775807"},
        {Column(u"u1", IT_UINT1), 0, 255, "0|255"},
        {Column(u"u2", IT_UINT2), 0, 65535, "0|65535"},
        {Column(u"u4", IT_UINT4), 0, ValueAs(HT_UINT4, u"4294967295"), "0|4294967295"},
        {Column(u"u8", IT_UINT8), 0, ValueAs(HT_UINT8, FromUtf8(largest).c_str()), "0|"s + largest},
    };
    std::vector<Column> columns{Column(u"Id", IT_INT4).Primary()};
    for (const auto& c : cases) columns.push_back(c.column);
    table.emplace(connection, DeclareTable(u"every", columns));
    table->Create();
    for (const int32_t id : {1, 2}) {
        table->Clear();
        table->Set({{u"Id", id}});
        for (const auto& c : cases) table->Set({{c.column.name.c_str(), id == 1 ? c.least : c.most}});
        table->Add();
    }
    for (const auto& c : cases) {
        const std::string name = ToUtf8(c.column.name);
        SCOPED_TRACE(name);
        EXPECT_EQ(RowsOf("SELECT \"" + name + "\" FROM every ORDER BY \"Id\""),
                  (Lines{c.shown.substr(0, c.shown.find('|')), c.shown.substr(c.shown.find('|') + 1)}));
        ASSERT_TRUE(table->Search(u"Id", 2));
        EXPECT_EQ(ToUtf8(TextOf(table->Get(c.column.name.c_str()))), c.shown.substr(c.shown.find('|') + 1));
    }
    if (holdsLargest) return;

    // SQLite would keep these as doubles, the first as 9223372036854775808 and the second as 18446744073709551616.
    for (const char16_t* beyond : {u"9223372036854775808", u"18446744073709551615"}) {
        SCOPED_TRACE(ToUtf8(beyond));
        const DriverError error = FailureOf([&] {
            table->AddRecord({{u"Id", 3}, {u"u8", ValueAs(HT_UINT8, beyond)}});
        });
        // The record cannot be written; the query cannot be run.
        EXPECT_EQ(error.code, 170147u);
        CSqlSession session(connection);
        const DriverError refused = FailureOf(
            [&] { session.Execute(u"INSERT INTO every (\"Id\", \"u8\") VALUES (4, ?)", {ValueAs(HT_UINT8, beyond)}); });
        EXPECT_EQ(refused.code, 170129u);
        EXPECT_EQ(RowsOf("SELECT COUNT(*) FROM every"), Lines{"2"});
    }
}

}  // namespace
}  // namespace korvan::test
