// The last error, locks, time and facts about the process.
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>

#include "platform/win32.h"

namespace {

constexpr long kNanosecondsPerMillisecond = 1'000'000;

thread_local DWORD gLastError = 0;
std::atomic<UINT> gErrorMode = 0;

}  // namespace

DWORD GetLastError() noexcept { return gLastError; }

void SetLastError(DWORD error) noexcept { gLastError = error; }

UINT SetErrorMode(UINT mode) noexcept { return gErrorMode.exchange(mode); }

// Recursive, because the thread that owns a Windows critical section may enter it again.
void InitializeCriticalSection(CRITICAL_SECTION* section) noexcept {
    *section = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
}

void GetLocalTime(SYSTEMTIME* time) noexcept {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    // tm counts years from 1900 and months from 0. SYSTEMTIME has the day of the week before the
    // day of the month.
    localtime_r(&now.tv_sec, &local);
    *time = {WORD(local.tm_year + 1900), WORD(local.tm_mon + 1),
             WORD(local.tm_wday),        WORD(local.tm_mday),
             WORD(local.tm_hour),        WORD(local.tm_min),
             WORD(local.tm_sec),         WORD(now.tv_nsec / kNanosecondsPerMillisecond)};
}

DWORD GetTickCount() noexcept {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The cast wraps after about 49.7 days, so ticks are to be compared by unsigned subtraction.
    // The monotonic clock does not jump when the time of day is set.
    return static_cast<DWORD>(now.tv_sec * 1000 + now.tv_nsec / kNanosecondsPerMillisecond);
}

void Sleep(DWORD milliseconds) noexcept {
    // 1500 gives 1 s and 500,000,000 ns. nanosleep writes back the time that is left, so a signal
    // does not make the whole wait start again.
    timespec left{milliseconds / 1000, milliseconds % 1000 * kNanosecondsPerMillisecond};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) continue;
}

DWORD GetCurrentProcessId() noexcept { return getpid(); }

DWORD GetCurrentThreadId() noexcept { return gettid(); }

BOOL GetVersionExW(OSVERSIONINFOW* version) noexcept {
    *version = {.dwOSVersionInfoSize = sizeof *version, .dwMajorVersion = 10, .dwPlatformId = VER_PLATFORM_WIN32_NT};
    return TRUE;
}
