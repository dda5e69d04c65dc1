// A host's day from connecting to committing, with one provider call failing: the first, then the second, and so on
// until a run meets none. Each run either answers right or fails with an error, and leaves nothing held.
#include <future>

#include "scenarios/sales.h"
#include "standins/ado/scripted/call_script.h"

namespace korvan::test {
namespace {

using namespace std::chrono_literals;

const Lines kAdded{"1|nut|5", "2|bolt|3", "3|gear|8"};
const Lines kFinal{"1|nut|5", "2|bolt|9", "3|gear|8"};

class ProviderFaults : public Scenario {
protected:
    /// What the test needs to know of a run that failed: how far it came.
    enum class Reached { Start, Commit, End };

    /// Connects, creates, adds, browses, modifies, queries and commits; then reads the rows back through the SQL
    /// functions. Every answer on the way is checked.
    void RunDay(CHost& dayHost, Reached& reached) {
        CHostConnection shop(dayHost, Definition());
        shop.Connect();
        const Ref<ITableDesc> declared = DeclareTable(
            u"stock", {Column(u"id", IT_INT4).Primary(), Column(u"name", IT_TEXT, 10), Column(u"qty", IT_INT4)});
        CHostTable stock(shop, declared);
        stock.Create();

        shop.Begin();
        for (const auto& [id, name, qty] : {std::tuple{1, u"nut", 5}, {2, u"bolt", 3}, {3, u"gear", 8}}) {
            stock.AddRecord({{u"id", id}, {u"name", name}, {u"qty", qty}});
        }
        EXPECT_EQ(Browse(stock, u"id"), kAdded);
        ASSERT_TRUE(stock.Search(u"id", 2));
        stock.Set({{u"qty", 9}});
        stock.Modify();
        EXPECT_EQ(Browse(stock, u"id"), kFinal);

        const CQueryAnalyser analyser({declared});
        CHostTable plenty(shop, analyser.Query(u"SELECT name FROM stock WHERE qty > 6 ORDER BY name"));
        EXPECT_EQ(BrowseInQueryOrder(plenty), (Lines{"bolt", "gear"}));
        reached = Reached::Commit;
        shop.Commit();
        reached = Reached::End;

        CSqlSession sql(shop);
        CSqlResult rows = sql.Execute(u"SELECT id, name, qty FROM stock ORDER BY id");
        Lines lines;
        while (rows.Fetch()) lines.push_back(ToUtf8(rows.RowText()));
        EXPECT_EQ(lines, kFinal);
    }

    /// Another thread can still reach the driver: the library's lock is free.
    static void ExpectDriverFree(CHostConnection& other) {
        auto answer = std::async(std::launch::async, [&] { other.Disconnect(); });
        if (answer.wait_for(30s) == std::future_status::ready) return;
        ADD_FAILURE() << "The driver's lock is still held";
        std::fflush(stdout);
        std::abort();  // The waiting thread cannot be ended.
    }

    /// The rows that a second connection finds, or none when the table is missing.
    std::optional<Lines> StoredRows() {
        try {
            return RowsOf("SELECT id, name, qty FROM stock ORDER BY id");
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
};
KV_ON_EVERY_DATABASE(ProviderFaults);

TEST_P(ProviderFaults, NeverEndInACrashALeakAHeldLockOrAFalseSuccess) {
    int failures = 0;
    for (int n = 1;; ++n) {
        Reached reached = Reached::Start;
        bool hasFailed = false;
        bool finished = false;
        {
            const CLeftoverCheck leftovers;
            CHost dayHost;
            adostandin::CCallScript calls;
            calls.FailNth(n);
            try {
                RunDay(dayHost, reached);
                finished = true;
            } catch (const DriverError& error) {
                EXPECT_NE(error.code, 0u) << n;
                EXPECT_FALSE(error.message.empty()) << n;
            }
            hasFailed = calls.bNthHasFailed();
            calls.ForgetRules();
            EXPECT_TRUE(finished || hasFailed) << "run " << n << " failed by itself";
            CHostConnection other(dayHost, Definition(u"Other"));
            ExpectDriverFree(other);
        }
        if (HasFailure()) FAIL() << "in run " << n;

        // What was committed is there whole, and nothing that was not. The table is free to be dropped.
        const std::optional<Lines> stored = StoredRows();
        if (reached == Reached::End) {
            EXPECT_EQ(stored, kFinal) << n;
        } else if (reached == Reached::Commit) {
            EXPECT_TRUE(!stored || stored->empty() || *stored == kFinal) << n;
        } else {
            EXPECT_TRUE(!stored || stored->empty()) << n;
        }
        RunSql("DROP TABLE IF EXISTS stock");
        if (HasFailure()) FAIL() << "in run " << n;
        if (!hasFailed) break;
        ++failures;
    }
    EXPECT_GT(failures, 100);
}

}  // namespace
}  // namespace korvan::test
