// The wait for a new table on the Access family. The pauses are counted, not slept: the dynamic linker lets this
// program's Sleep take the place of the platform's.
#include <unistd.h>

#include <functional>

#include "platform/win32.h"
#include "scenarios/scenario.h"
#include "standins/ado/scripted/scripted_provider.h"

namespace {

// Stands in for the pause while it is set. When it is empty, Sleep really pauses.
std::function<void(DWORD)> gInPlaceOfSleep;

}  // namespace

// Default visibility puts the symbol among those the program exports. In a build that hides
// symbols by default, the driver library would otherwise find the platform's Sleep.
[[gnu::visibility("default")]] void Sleep(DWORD milliseconds) noexcept {
    if (gInPlaceOfSleep) return gInPlaceOfSleep(milliseconds);
    usleep(milliseconds * 1000);
}

namespace korvan::test {
namespace {

class NewTableWait : public HostTest {
protected:
    // The function a test sets refers to that test's local variables, so it is dropped here, even
    // when the test ends early.
    ~NewTableWait() override { gInPlaceOfSleep = nullptr; }
};

TEST_F(NewTableWait, LastsUntilTheCatalogShowsTheTableAndAMinuteAtMost) {
    // The number in shownAfter is how many lookups of the new table fail. With 59, the lookup
    // after the 59th pause finds it; with 60, the minute is used up and Create fails. SQLOLEDB
    // gets the same 60 failures but does not pause.
    const struct {
        const char* provider;
        int shownAfter;
        size_t pauses;
        bool created;
    } cases[] = {
        {"Microsoft.ACE.OLEDB.12.0", 0, 0, true},
        {"Microsoft.ACE.OLEDB.12.0", 2, 2, true},
        {"Microsoft.Jet.OLEDB.4.0", 59, 59, true},
        {"Microsoft.Jet.OLEDB.4.0", 60, 60, false},
        {"SQLOLEDB", 60, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.provider << ", shown after " << c.shownAfter);
        std::vector<DWORD> pauses;
        gInPlaceOfSleep = [&](DWORD milliseconds) { pauses.push_back(milliseconds); };
        adostandin::CScriptedProvider server(c.provider);
        server.calls.Fail("Tables.get_Item", adostandin::CProviderError(ado::adErrItemNotFound), c.shownAfter);
        CHostConnection connection(host, {.provider = FromUtf8(c.provider), .dataSource = u"sales"});
        CHostTable orders(connection, DeclareTable(u"orders", {Column(u"n", IT_INT4)}));

        if (c.created) {
            orders.Create();
        } else {
            EXPECT_THROW(orders.Create(), DriverError);
        }
        // Round brackets make a list of that many pauses of 1000 ms, so 2 gives {1000, 1000}.
        // Braces would give the two numbers themselves.
        EXPECT_EQ(pauses, std::vector<DWORD>(c.pauses, 1000));
        EXPECT_EQ(server.catalog.tables.size(), c.created ? 1u : 0u);
    }
}

}  // namespace
}  // namespace korvan::test
