// The Win32 calls in use, under their Windows names, with char16_t texts on every platform.
//
// linux/win32_api.h lists them; windows/win32_api.h adds the char16_t forms to the toolchain's own headers. DWORD,
// LONG and ULONG have 32 bits everywhere but are `long` on Windows, so a variable passed by address needs that type.
#pragma once

#include "win32_api.h"

namespace korvan {

/// The function that `module` exports under `name`, or null: `pFindExport<int32_t(int32_t)>(module, "Name")`.
template <class Function>
Function* pFindExport(HMODULE module, const char* name) {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

/// A recursive lock, for use with std::lock_guard.
class CCriticalSection {
public:
    CCriticalSection() noexcept { InitializeCriticalSection(&section_); }
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;
    ~CCriticalSection() { DeleteCriticalSection(&section_); }

    void lock() noexcept { EnterCriticalSection(&section_); }
    void unlock() noexcept { LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

}  // namespace korvan
