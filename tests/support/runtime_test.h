// A fixture for tests that use the strings which host and driver share.
#pragma once

#include <gtest/gtest.h>

#include "standins/runtime/runtime.h"

namespace korvan {

/// Fails a test that leaves one of the runtime's strings or numerics behind.
class RuntimeTest : public testing::Test {
protected:
    ~RuntimeTest() override {
        EXPECT_EQ(nGetLiveStrings(), 0) << "host strings were left behind";
        EXPECT_EQ(runtime_.nGetLiveNumerics(), numericsBefore_) << "numerics were left behind";
    }

    /// The strings made since the test began that are still alive.
    int64_t nGetLiveStrings() const { return runtime_.nGetLiveStrings() - stringsBefore_; }

    runtime::IRuntimeControl& runtime_ = runtime::GetRuntime();

private:
    const int64_t stringsBefore_ = runtime_.nGetLiveStrings();
    const int64_t numericsBefore_ = runtime_.nGetLiveNumerics();
};

}  // namespace korvan
