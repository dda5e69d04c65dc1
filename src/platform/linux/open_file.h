// What a file HANDLE points to.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/linux/native.h"

#pragma GCC visibility push(hidden)

namespace korvan::native {

struct LockedRange {
    uint64_t offset, length;

    bool operator==(const LockedRange&) const = default;
};

struct OpenFile {
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (descriptor >= 0) close(descriptor);
        if (lockDescriptor >= 0) close(lockDescriptor);
    }

    /// A path that leads to this file whatever has become of its name.
    std::string DescriptorPath() const { return "/proc/self/fd/" + std::to_string(descriptor); }

    int descriptor = -1;
    dev_t device = 0;
    ino_t inode = 0;
    /// What this handle does with the file, and what it lets others do, both as FILE_SHARE_ bits.
    DWORD uses = 0, shares = 0;
    /// Opened with the first lock.
    int lockDescriptor = -1;
    std::vector<LockedRange> locks;
};

/// Null, with the last error set, for no handle or one that lacks the `needed` use.
inline OpenFile* pFileOf(HANDLE handle, DWORD needed = 0) noexcept {
    if (!handle || handle == INVALID_HANDLE_VALUE) return Fail<OpenFile*>(ERROR_INVALID_HANDLE);
    auto* file = static_cast<OpenFile*>(handle);
    return (file->uses & needed) == needed ? file : Fail<OpenFile*>(ERROR_ACCESS_DENIED);
}

inline uint64_t nJoin(DWORD low, DWORD high) { return uint64_t{high} << 32 | low; }

/// The Windows error for the thread's errno.
DWORD nErrorOfErrno() noexcept;

}  // namespace korvan::native

#pragma GCC visibility pop
