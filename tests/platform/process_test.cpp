/*
 * Checks the lock, the per-thread last error and the loading of libraries. The first test lets two
 * threads compete for one counter; the second follows a probe library from not loaded, through
 * lookup by name and export, to unloaded again.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "platform/win32.h"

namespace korvan {
namespace {

TEST(CriticalSection, IsRecursiveAndKeepsOtherThreadsOut) {
    CCriticalSection section;
    int count = 0;
    const auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            // Locking twice on one thread would hang if the section were not recursive.
            const std::lock_guard outer(section), inner(section);
            ++count;
        }
        SetLastError(ERROR_DISK_FULL);
    };
    std::thread a(work), b(work);
    SetLastError(ERROR_SUCCESS);
    a.join();
    b.join();
    EXPECT_EQ(count, 40000);
    // The workers set this error on their own threads, so it must not appear here.
    EXPECT_NE(LONG(GetLastError()), ERROR_DISK_FULL);
}

TEST(Modules, AreFoundByNameOnlyWhileLoaded) {
    const std::u16string name = std::u16string(u"kv_probe") + kLibraryExtension;
    EXPECT_EQ(GetModuleHandleW(name.c_str()), nullptr);
    const HMODULE module = LoadLibraryW(u"kv_probe.dll");
    ASSERT_NE(module, nullptr);
    // The lookup ignores case and accepts .dll whatever extension the platform uses.
    EXPECT_EQ(GetModuleHandleW(u"KV_PROBE.DLL"), module);
    EXPECT_EQ(pFindExport<int(int)>(module, "nTwice")(21), 42);
    EXPECT_EQ(GetProcAddress(module, "nThrice"), nullptr);
    char16_t path[MAX_PATH];
    EXPECT_TRUE(std::u16string_view(path, GetModuleFileNameW(module, path, MAX_PATH)).ends_with(kPathSeparator + name));
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleW(name.c_str()), nullptr);

    EXPECT_EQ(LoadLibraryW(u"kv_absent.dll"), nullptr);
    EXPECT_EQ(LONG(GetLastError()), ERROR_MOD_NOT_FOUND);
}

}  // namespace
}  // namespace korvan
