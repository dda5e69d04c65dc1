// Times the driver against bare ODBC on each database, then measures on SQLite how its time and memory grow.
// scripts/bench runs it. The arguments name the jobs and the databases of the lines to print:
//   kv_driver_bench [browse] [fetch] [seek] [add] [memory] [scale] [sqlite] [mariadb] [postgresql]
// Without a job, it runs all of them; without a database, those of KV_DATABASES.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <span>
#include <string_view>
#include <vector>

#include "bench/bare_jobs.h"
#include "bench/driver_jobs.h"
#include "bench/timing.h"

namespace korvan::bench {
namespace {

constexpr int32_t kManyRows = 1'000'000;
constexpr int32_t kManySearches = 100'000;
constexpr int32_t kManyRounds = 10'000;
/// Enough work to fill the caches, SQLite's among them, before growth is measured.
constexpr int32_t kWarmUp = 2'000;
constexpr double kKibibyte = 1024;
constexpr double kNanosecondsInMillisecond = 1e6;

/// Free memory is first given back, or growth could hide in it.
double ResidentBytes() {
    malloc_trim(0);
    double allPages = 0, residentPages = 0;
    std::ifstream("/proc/self/statm") >> allPages >> residentPages;
    return residentPages * sysconf(_SC_PAGESIZE);
}

/// By how many bytes `count` searches, done by `work(count)`, grow the resident memory.
template <class Work>
double GrowthOver(int32_t count, Work work) {
    const auto run = [&](int32_t searches) { RunChecked([&] { return work(searches); }, SumOfSought(searches)); };
    run(kWarmUp);
    const double before = ResidentBytes();
    run(count);
    return ResidentBytes() - before;
}

void MeasureMemory(CDriverJobs& driver) {
    driver.table().Open();
    const double searching = GrowthOver(kManySearches, [&](int32_t count) { return driver.SeekInOpenTable(count); });
    driver.table().Close();
    const double reopening = GrowthOver(kManyRounds, [&](int32_t count) { return driver.Reopen(count); });
    std::printf("memory  %+.0f KiB after %d searches, %+.0f KiB after %d rounds of open, read and close\n",
                searching / kKibibyte, kManySearches, reopening / kKibibyte, kManyRounds);
}

double NanosecondsToBrowseARow(CDriverJobs& driver, int32_t rows) {
    const double expected = SumOfRows(rows);
    double best = HUGE_VAL;
    for (int run = 0; run < kRuns; ++run) {
        best = std::min(best, MillisecondsOf([&] { return driver.Browse(); }, expected));
    }
    return best * kNanosecondsInMillisecond / rows;
}

/// What is held at the end of a browse, by the driver and everything beneath it.
double BytesHeldForARow(CDriverJobs& driver, int32_t rows) {
    const double before = ResidentBytes();
    driver.table().Open();
    RunChecked([&] { return driver.BrowseOpenTable(); }, SumOfRows(rows));
    const double held = ResidentBytes() - before;
    driver.table().Close();
    return held / rows;
}

/// Leaves the table large.
void MeasureScale(CBareJobs& bare, CDriverJobs& driver) {
    const double few = NanosecondsToBrowseARow(driver, kRows);
    bare.GrowTo(kManyRows);
    const double bytes = BytesHeldForARow(driver, kManyRows);
    const double many = NanosecondsToBrowseARow(driver, kManyRows);
    std::printf("scale   a row of %d holds %.0f bytes and takes %.0f ns, a row of %d takes %.0f ns   %.2fx\n",
                kManyRows, bytes, many, kRows, few, many / few);
}

/// The arguments name jobs and databases. Where they name none of a kind, they ask for all of it.
class CRequest {
public:
    explicit CRequest(std::span<char*> arguments) {
        for (std::string_view argument : arguments) {
            const auto named = std::ranges::find(test::kDatabases, argument, &DatabaseTraits::name);
            if (named == std::end(test::kDatabases)) {
                jobs_.push_back(argument);
            } else {
                databases_.push_back(*named);
            }
        }
        if (databases_.empty()) databases_ = test::AskedDatabases();
    }

    const std::vector<DatabaseTraits>& databases() const { return databases_; }
    bool bWants(std::string_view job) const { return jobs_.empty() || std::ranges::count(jobs_, job) > 0; }

private:
    std::vector<std::string_view> jobs_;
    std::vector<DatabaseTraits> databases_;
};

/// Memory and scale are measured on SQLite alone.
void RunOn(const DatabaseTraits& database, const CRequest& request) {
    CBareJobs bare(database);
    CDriverJobs driver(database);
    const Comparison comparisons[] = {
        {"browse", SumOfRows(kRows), [&] { return bare.Browse(); }, [&] { return driver.Browse(); }},
        {"fetch", SumOfRowTexts(kRows), [&] { return bare.Fetch(); }, [&] { return driver.Fetch(); }},
        {"seek", SumOfSought(kOperations), [&] { return bare.Seek(); }, [&] { return driver.Seek(); }},
        {"add", SumOfAdded(), [&] { return bare.Add(); }, [&] { return driver.Add(); }, [&] { bare.RemoveAdded(); }},
    };
    for (const Comparison& comparison : comparisons) {
        if (request.bWants(comparison.name)) Compare(comparison, database.name, "driver");
    }
    if (std::string_view(database.name) != test::kSqlite.name) return;
    if (request.bWants("memory")) MeasureMemory(driver);
    if (request.bWants("scale")) MeasureScale(bare, driver);
}

void Run(std::span<char*> arguments) {
    const CRequest request(arguments);
    for (const DatabaseTraits& database : request.databases()) RunOn(database, request);
}

}  // namespace
}  // namespace korvan::bench

int main(int argc, char** argv) {
    return korvan::bench::nRunProgram([&] { korvan::bench::Run({argv + 1, argv + argc}); });
}
