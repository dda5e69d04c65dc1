// Times jobs, checks their answers and prints the comparison.
#pragma once

#include <functional>

namespace korvan::bench {

inline constexpr int kRuns = 5;

/// Answers a sum over what it has read.
using Job = std::function<double()>;

/// Throws when the job's answer is not `expected`.
void RunChecked(const Job& job, double expected);
/// The same, and answers the time it took.
double MillisecondsOf(const Job& job, double expected);

struct Comparison {
    const char* name;
    double expected;
    Job bare;
    Job ours;
    /// Puts the table back after each run. It is not timed.
    std::function<void()> restore = [] {};
};

/// Runs the two sides by turns, so that a busy machine slows both, and prints a line with the best time of each and
/// their ratio. `database` is where both ran, and `side` what the line calls ours.
void Compare(const Comparison& comparison, const char* database, const char* side);

/// Runs a benchmark as a program: a failure is printed and becomes the exit status.
int nRunProgram(const std::function<void()>& benchmark);

}  // namespace korvan::bench
