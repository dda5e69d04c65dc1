// Times the driver against bare ODBC, then measures how its time and memory grow. scripts/bench runs it. The arguments
// name the lines to print; without any, all are.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <span>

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

void Run(std::span<char*> names) {
    const auto isWanted = [&](std::string_view name) { return names.empty() || std::ranges::count(names, name) > 0; };
    CBareJobs bare;
    CDriverJobs driver;
    const Comparison comparisons[] = {
        {"browse", SumOfRows(kRows), [&] { return bare.Browse(); }, [&] { return driver.Browse(); }},
        {"fetch", SumOfRowTexts(kRows), [&] { return bare.Fetch(); }, [&] { return driver.Fetch(); }},
        {"seek", SumOfSought(kOperations), [&] { return bare.Seek(); }, [&] { return driver.Seek(); }},
        {"add", SumOfAdded(), [&] { return bare.Add(); }, [&] { return driver.Add(); }, [&] { bare.RemoveAdded(); }},
    };
    for (const Comparison& comparison : comparisons) {
        if (isWanted(comparison.name)) Compare(comparison, "driver");
    }
    if (isWanted("memory")) MeasureMemory(driver);
    if (isWanted("scale")) MeasureScale(bare, driver);
}

}  // namespace
}  // namespace korvan::bench

int main(int argc, char** argv) {
    return korvan::bench::nRunProgram([&] { korvan::bench::Run({argv + 1, argv + argc}); });
}
