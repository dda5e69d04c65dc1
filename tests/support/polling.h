// Waiting in a test for what another process does a moment later, as a server ending a session.
#pragma once

#include <chrono>
#include <thread>

namespace korvan::test {

/// Asks `read` again, a short pause apart, until `bDone` holds of its answer or `limit` has passed, and answers the
/// last answer, for the test to check.
template <class Read, class Done>
auto PollUntil(Read read, Done bDone, std::chrono::milliseconds limit) {
    constexpr std::chrono::milliseconds kPause{20};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto answer = read();
    while (!bDone(answer) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPause);
        answer = read();
    }
    return answer;
}

}  // namespace korvan::test
