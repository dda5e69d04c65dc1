// Reals at their edges, written by the driver and checked by direct SQL, and written by another program and read
// through the driver.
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
        // The stand-in fetches SQLite's reals as text, which does not keep the smallest normal double.
        if (std::string_view(traits().name) == "sqlite" && c.number == DBL_MIN) continue;
        for (const int32_t written : {id, id + 1, id + 2}) {
            ASSERT_TRUE(table.Search(u"id", written));
            EXPECT_EQ(table.Get(u"v").As<double>(), c.number) << written;
        }
        CSqlResult result = session.Execute(ToUtf16("SELECT v FROM r WHERE id = " + std::to_string(id + 2)));
        ASSERT_TRUE(result.Fetch());
        EXPECT_EQ(BytesOf(result.Buffer(1)), BytesOf(c.number));
    }
}

}  // namespace
}  // namespace korvan::test
