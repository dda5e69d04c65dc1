/*
 * Runs each job under a steady clock, compares its answer with the expected sum and keeps the best
 * time of each side. A wrong answer travels as an exception up to nRunProgram, which ends the
 * program with a failure status.
 */
#include "bench/timing.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace korvan::bench {

void RunChecked(const Job& job, double expected) {
    const double answer = job();
    // Exact comparison works because the summed values are multiples of 0.25, which doubles add
    // without rounding at this size.
    if (answer != expected) {
        throw std::runtime_error("A job answered " + std::to_string(answer) + ", not " + std::to_string(expected));
    }
}

double MillisecondsOf(const Job& job, double expected) {
    const auto start = std::chrono::steady_clock::now();
    RunChecked(job, expected);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Compare(const Comparison& comparison, const char* database, const char* side) {
    const auto time = [&](const Job& job, double& best) {
        best = std::min(best, MillisecondsOf(job, comparison.expected));
        // Runs after either side, once the clock has stopped, so both start from the same table.
        comparison.restore();
    };
    double bare = HUGE_VAL, ours = HUGE_VAL;
    for (int run = 0; run < kRuns; ++run) {
        time(comparison.bare, bare);
        time(comparison.ours, ours);
    }
    std::printf("%-6s %-10s  bare ODBC %6.1f ms   %s %6.1f ms   %.2fx\n", comparison.name, database, bare, side, ours,
                ours / bare);
}

int nRunProgram(const std::function<void()>& benchmark) {
    // Without buffering, each result line appears as soon as it is measured, even in a pipe.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    try {
        benchmark();
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return EXIT_FAILURE;
    }
}

}  // namespace korvan::bench
