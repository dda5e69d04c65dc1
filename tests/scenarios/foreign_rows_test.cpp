// Values at the edges of their types, written by another program or by the driver: what the driver reads, finds and
// writes is what the database holds, to the last bit, or else it fails.
#include <climits>

#include "scenarios/scenario.h"

namespace korvan::test {
namespace {

using namespace std::literals;

class ForeignRows : public Scenario {
protected:
    std::optional<CHostTable> table;
};
KV_ON_EVERY_DATABASE(ForeignRows);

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
