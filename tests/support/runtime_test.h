// A fixture for tests that use the strings which host and driver share.
#pragma once

#include <gtest/gtest.h>

#include "standins/runtime/runtime.h"

namespace korvan {

/// Fails the test when one of the runtime's strings or numerics that was made during this object's life outlives it.
class CLeftoverCheck {
public:
    ~CLeftoverCheck() {
        EXPECT_EQ(nGetLiveStrings(), 0) << "host strings were left behind";
        EXPECT_EQ(runtime::GetRuntime().nGetLiveNumerics(), numericsBefore_) << "numerics were left behind";
    }

    int64_t nGetLiveStrings() const { return runtime::GetRuntime().nGetLiveStrings() - stringsBefore_; }

private:
    const int64_t stringsBefore_ = runtime::GetRuntime().nGetLiveStrings();
    const int64_t numericsBefore_ = runtime::GetRuntime().nGetLiveNumerics();
};

class RuntimeTest : public testing::Test {
protected:
    /// The strings made since the test began that are still alive.
    int64_t nGetLiveStrings() const { return leftovers_.nGetLiveStrings(); }

    runtime::IRuntimeControl& runtime_ = runtime::GetRuntime();

private:
    CLeftoverCheck leftovers_;
};

}  // namespace korvan
