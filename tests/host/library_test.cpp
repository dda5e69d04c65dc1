#include "host/library.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/com.h"

namespace korvan {
namespace {

TEST(LibraryLock, IsRecursiveKeepsThreadsApartAndOutlivesARestart) {
    gHostInterfaceVersion = 40;
    AddLibraryUser();
    RemoveLibraryUser();
    EXPECT_EQ(gHostInterfaceVersion, 40u);
    RemoveLibraryUser();
    AddLibraryUser();
    EXPECT_EQ(gHostInterfaceVersion, 0u);

    int count = 0;
    const auto work = [&] {
        for (int i = 0; i < 200; ++i) {
            const CLibraryLock outer;
            const int seen = count;
            { const CLibraryLock inner; }
            std::this_thread::yield();
            count = seen + 1;
        }
    };
    std::thread other(work);
    work();
    other.join();
    EXPECT_EQ(count, 400);
}

TEST(Library, InitialisesComAgainWithoutComplaint) {
    int32_t result = E_FAIL;
    EXPECT_TRUE(bCoInitialize());
    EXPECT_TRUE(bCoInitialize(&result));
    EXPECT_EQ(result, S_FALSE);
}

}  // namespace
}  // namespace korvan
