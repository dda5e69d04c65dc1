// Reals and decimals at their edges, written by the driver and checked by direct SQL, and written by another program
// and read through the driver. A value that cannot travel exactly fails, and leaves the table as it was.
#include <cfloat>
#include <cstring>

#include "scenarios/scenario.h"
#include "standins/ado/backend/text.h"

namespace korvan::test {
namespace {

using adostandin::ToUtf16;

std::string BytesOf(const CTypedValue& value) {
    return {reinterpret_cast<const char*>(value.bytes().data()), value.bytes().size()};
}

std::string BytesOf(double number) {
    std::string bytes(sizeof number, '\0');
    std::memcpy(bytes.data(), &number, sizeof number);
    return bytes;
}

using Reals = Scenario;
KV_ON_EVERY_DATABASE(Reals);

TEST_P(Reals, OfTheSecondEightByteTypeKeepEveryBitBothWays) {
    const struct {
        double number;
        /// As another program writes it.
        std::string literal;
    } cases[] = {{0.1, "0.1"}, {DBL_MAX, "1.7976931348623157e308"}, {DBL_MIN, "2.2250738585072014e-308"}};
    CHostTable table(connection, DeclareTable(u"r", {Column(u"id", IT_INT4).Primary(), Column(u"v", IT_REAL8_ALT)}));
    table.Create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.literal);
        const int32_t id = static_cast<int32_t>(&c - cases) * 10;
        table.AddRecord({{u"id", id}, {u"v", c.number}});
        CSqlSession session{connection};
        session.Execute(u"INSERT INTO r (id, v) VALUES (?, ?)", {id + 1, c.number});
        RunSql("INSERT INTO r (id, v) VALUES (" + std::to_string(id + 2) + ", " + c.literal + ")");

        const std::string equal = " FROM r WHERE v = " + c.literal;
        EXPECT_EQ(RowsOf("SELECT id" + equal + " ORDER BY id"),
                  (Lines{std::to_string(id), std::to_string(id + 1), std::to_string(id + 2)}));
        for (const int32_t written : {id, id + 1, id + 2}) {
            ASSERT_TRUE(table.Search(u"id", written));
            EXPECT_EQ(table.Get(u"v").As<double>(), c.number) << written;
        }
        CSqlResult result = session.Execute(ToUtf16("SELECT v FROM r WHERE id = " + std::to_string(id + 2)));
        ASSERT_TRUE(result.Fetch());
        EXPECT_EQ(BytesOf(result.Buffer(1)), BytesOf(c.number));
    }
}

/// The largest magnitude that a DECIMAL holds is 2^96 - 1, with at most 28 places.
struct DecimalCase {
    uint32_t integerDigits, decimalDigits;
    /// Without zeros at the end of the fraction, as the driver gives its text.
    std::u16string_view value;
    bool fitsDecimal;
    /// A parameter that no DECIMAL holds goes as a double, which carries up to 15 digits.
    bool fitsParameter = fitsDecimal;
};

constexpr DecimalCase kDecimalCases[] = {
    {28, 0, u"9999999999999999999999999999", true},
    {29, 0, u"-79228162514264337593543950335", true},
    {29, 0, u"79228162514264337593543950336", false},
    {28, 10, u"0.0000000001", true},
    {28, 10, u"-0.0000000001", true},
    {28, 10, u"-1234567890123456789012345678.0123456789", false},
    {1, 29, u"0.0000000000000000000000000001", true},
    {1, 29, u"0.00000000000000000000000000015", false, true},
    {1, 37, u"-0.0000000000000000000000000000000000001", false, true},
    {1, 37, u"0.5", true},
};

/// The text of a number with zeros added to its fraction, as the host writes the value of a column.
std::u16string WithPlaces(std::u16string_view number, uint32_t places) {
    std::u16string text(number);
    if (places == 0) return text;
    if (text.find(u'.') == text.npos) text += u'.';
    text.resize(text.find(u'.') + 1 + places, u'0');
    return text;
}

class Decimals : public Scenario {
protected:
    /// Counts the rows of `table` that hold the value, as the database compares it.
    std::string Holding(const std::string& table, const DecimalCase& c, int32_t id) {
        return sql().Row("SELECT COUNT(*) FROM " + table + " WHERE id = " + std::to_string(id) +
                         " AND v = " + ToUtf8(c.value));
    }

    CSqlSession session{connection};
};
KV_ON_DATABASES_WITH(Decimals, hasExactDecimals);

TEST_P(Decimals, AreWrittenExactlyOrRefused) {
    for (const DecimalCase& c : kDecimalCases) {
        SCOPED_TRACE(ToUtf8(c.value));
        const std::string name = "d" + std::to_string(&c - kDecimalCases);
        CHostTable table(connection,
                         DeclareTable(ToUtf16(name), {Column(u"id", IT_INT4).Primary(),
                                                      Column(u"v", IT_NUMERIC, c.integerDigits, c.decimalDigits)}));
        table.Create();
        const CTypedValue value = ValueAs(HT_NUMERIC, c.value);
        if (c.fitsDecimal) {
            table.AddRecord({{u"id", 1}, {u"v", value}});
            EXPECT_EQ(Holding(name, c, 1), "1");
        } else {
            FailureOf([&] { table.AddRecord({{u"id", 1}, {u"v", value}}); });
            EXPECT_EQ(sql().Row("SELECT COUNT(*) FROM " + name), "0");
        }

        // Written as a literal, a parameter keeps every digit.
        const std::u16string insert = ToUtf16("INSERT INTO " + name + " (id, v) VALUES (?, ?)");
        try {
            session.Execute(insert, {2, value});
            EXPECT_EQ(Holding(name, c, 2), "1");
        } catch (const DriverError&) {
            EXPECT_FALSE(c.fitsParameter);
            EXPECT_EQ(sql().Row("SELECT COUNT(*) FROM " + name + " WHERE id = 2"), "0");
        }
    }
}

TEST_P(Decimals, WrittenByAnotherProgramAreReadExactlyOrRefused) {
    for (const DecimalCase& c : kDecimalCases) {
        SCOPED_TRACE(ToUtf8(c.value));
        const std::string name = "d" + std::to_string(&c - kDecimalCases);
        RunSql("CREATE TABLE " + name + " (id INTEGER PRIMARY KEY, v NUMERIC(" +
               std::to_string(c.integerDigits + c.decimalDigits) + "," + std::to_string(c.decimalDigits) + "))");
        RunSql("INSERT INTO " + name + " VALUES (1, " + ToUtf8(c.value) + ")");
        ASSERT_EQ(Holding(name, c, 1), "1");

        CHostTable table(connection,
                         DeclareTable(ToUtf16(name), {Column(u"id", IT_INT4).Primary(),
                                                      Column(u"v", IT_NUMERIC, c.integerDigits, c.decimalDigits)}));
        table.Open();
        CSqlResult result = session.Execute(ToUtf16("SELECT v FROM " + name));
        if (c.fitsDecimal) {
            ASSERT_TRUE(table.Search(u"id", 1));
            EXPECT_EQ(TextOf(table.Get(u"v")), WithPlaces(c.value, c.decimalDigits));
            ASSERT_TRUE(result.Fetch());
            EXPECT_EQ(TextOf(result.Text(1)), c.value);
        } else {
            EXPECT_EQ(FailureOf([&] { table.Search(u"id", 1) && table.Get(u"v").bIsNull(); }).table, ToUtf16(name));
            FailureOf([&] { result.Fetch() && result.Text(1).bIsNull(); });
        }
    }
}

}  // namespace
}  // namespace korvan::test
