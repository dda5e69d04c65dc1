// What the driver needs to know about the version of the system.
#pragma once

#include "platform/win32.h"

namespace korvan {

/// Whether the system is of the NT family, version 5.1 or later.
inline bool bIsWindowsXpOrLater() noexcept {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExW(&version) || version.dwPlatformId != VER_PLATFORM_WIN32_NT) return false;
    return version.dwMajorVersion > 5 || (version.dwMajorVersion == 5 && version.dwMinorVersion >= 1);
}

}  // namespace korvan
