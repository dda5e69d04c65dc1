// The start of every test program that links the driver's archive: the library is started and bound to the stand-in
// runtime, whose settings (see "standins/runtime/runtime.h") are put back after each test.
#include <gtest/gtest.h>

#include "foundation/runtime_services.h"
#include "host/library.h"
#include "standins/runtime/runtime.h"

namespace korvan {
namespace {

class CRuntimeKeeper : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        gMessageCallback = runtime::GetRuntime().pGetMessageCallback();
    }
    void OnTestEnd(const testing::TestInfo&) override { runtime::GetRuntime().ResetSettings(); }
};

}  // namespace
}  // namespace korvan

int main(int argc, char** argv) {
    korvan::runtime::GetRuntime();
    korvan::AddLibraryUser();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new korvan::CRuntimeKeeper);
    const int result = RUN_ALL_TESTS();
    korvan::RemoveLibraryUser();
    return result;
}
