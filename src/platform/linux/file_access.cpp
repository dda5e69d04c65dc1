// Reading, writing, seeking and locking in an open file.
#include <fcntl.h>

#include <algorithm>

#include "platform/linux/open_file.h"

using namespace korvan::native;

DWORD korvan::native::nErrorOfErrno() noexcept {
    switch (errno) {
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EMFILE:
        case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
        case EACCES:
        case EPERM:
        case EISDIR: return ERROR_ACCESS_DENIED;
        case EBADF: return ERROR_INVALID_HANDLE;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case EROFS: return ERROR_WRITE_PROTECT;
        case ETXTBSY: return ERROR_SHARING_VIOLATION;
        case EAGAIN: return ERROR_LOCK_VIOLATION;
        case EEXIST: return ERROR_FILE_EXISTS;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return ERROR_DISK_FULL;
        case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
        default: return ERROR_GEN_FAILURE;
    }
}

namespace {

BOOL OutcomeOf(int result) { return result >= 0 ? TRUE : Fail(nErrorOfErrno()); }

/// Repeats `step` until all bytes have moved or the file ends.
template <class Byte, class Step>
BOOL Transfer(const OpenFile* file, Byte* buffer, DWORD count, DWORD* moved, Step step) {
    *moved = 0;
    while (file && *moved < count) {
        const ssize_t result = step(file->descriptor, buffer + *moved, count - *moved);
        if (result == 0) break;
        if (result < 0 && errno != EINTR) return Fail(nErrorOfErrno());
        *moved += std::max<ssize_t>(result, 0);
    }
    return file != nullptr;
}

bool bOverlap(LockedRange a, LockedRange b) {
    return a.offset <= b.offset ? b.offset - a.offset < a.length : a.offset - b.offset < b.length;
}

/// Linux wants a descriptor that may write for an exclusive lock, and one that may read for a shared one.
int nLockDescriptorOf(OpenFile& file) {
    if (file.lockDescriptor < 0) file.lockDescriptor = open(file.DescriptorPath().c_str(), O_RDWR | O_CLOEXEC);
    if (file.lockDescriptor < 0) file.lockDescriptor = fcntl(file.descriptor, F_DUPFD_CLOEXEC, 0);
    return file.lockDescriptor;
}

BOOL SetLock(OpenFile& file, LockedRange range, short type, bool wait) {
    // To Linux a length of 0 means the whole rest of the file, and offsets are signed.
    if (range.length == 0 || range.offset >= INT64_MAX) return TRUE;
    const off_t start = range.offset;
    const off_t length = std::min<uint64_t>(range.length, INT64_MAX - start);
    struct flock lock = {.l_type = type, .l_whence = SEEK_SET, .l_start = start, .l_len = length};
    return OutcomeOf(TEMP_FAILURE_RETRY(fcntl(nLockDescriptorOf(file), wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock)));
}

}  // namespace

BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* done, std::nullptr_t) noexcept {
    return Transfer(pFileOf(file, FILE_SHARE_READ), static_cast<char*>(buffer), count, done, read);
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* done, std::nullptr_t) noexcept {
    return Transfer(pFileOf(file, FILE_SHARE_WRITE), static_cast<const char*>(buffer), count, done, write);
}

DWORD SetFilePointer(HANDLE handle, LONG distanceLow, LONG* distanceHigh, DWORD origin) noexcept {
    static_assert(FILE_BEGIN == SEEK_SET && FILE_CURRENT == SEEK_CUR && FILE_END == SEEK_END);
    const OpenFile* file = pFileOf(handle);
    if (!file) return INVALID_SET_FILE_POINTER;
    if (origin > FILE_END) return Fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
    const off_t distance = distanceHigh ? static_cast<off_t>(nJoin(distanceLow, *distanceHigh)) : distanceLow;
    const off_t position = lseek(file->descriptor, distance, origin);
    if (position < 0) return Fail(distance < 0 ? ERROR_NEGATIVE_SEEK : nErrorOfErrno(), INVALID_SET_FILE_POINTER);
    if (distanceHigh) *distanceHigh = static_cast<LONG>(position >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position);
}

BOOL SetEndOfFile(HANDLE handle) noexcept {
    const OpenFile* file = pFileOf(handle, FILE_SHARE_WRITE);
    return file && OutcomeOf(ftruncate(file->descriptor, lseek(file->descriptor, 0, SEEK_CUR)));
}

// A file that grew has no zeros to be spared: its new part is a hole.
BOOL SetFileValidData(HANDLE handle, LONGLONG) noexcept { return pFileOf(handle, FILE_SHARE_WRITE) != nullptr; }

BOOL FlushFileBuffers(HANDLE handle) noexcept {
    const OpenFile* file = pFileOf(handle, FILE_SHARE_WRITE);
    return file && OutcomeOf(fsync(file->descriptor));
}

BOOL LockFileEx(HANDLE handle, DWORD flags, DWORD, DWORD lengthLow, DWORD lengthHigh, OVERLAPPED* start) noexcept {
    OpenFile* file = pFileOf(handle);
    if (!file) return FALSE;
    const LockedRange range{nJoin(start->Offset, start->OffsetHigh), nJoin(lengthLow, lengthHigh)};
    // Linux would merge the two locks.
    if (std::any_of(file->locks.begin(), file->locks.end(), [&](LockedRange held) { return bOverlap(held, range); })) {
        return Fail(ERROR_LOCK_VIOLATION);
    }
    return FailOnShortMemory(FALSE, [&] {
        file->locks.push_back(range);
        const short type = flags & LOCKFILE_EXCLUSIVE_LOCK ? F_WRLCK : F_RDLCK;
        const BOOL granted = SetLock(*file, range, type, !(flags & LOCKFILE_FAIL_IMMEDIATELY));
        if (!granted) file->locks.pop_back();
        return granted;
    });
}

BOOL UnlockFileEx(HANDLE handle, DWORD, DWORD lengthLow, DWORD lengthHigh, OVERLAPPED* start) noexcept {
    return UnlockFile(handle, start->Offset, start->OffsetHigh, lengthLow, lengthHigh);
}

BOOL LockFile(HANDLE handle, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh) noexcept {
    OVERLAPPED start{offsetLow, offsetHigh};
    return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, lengthLow, lengthHigh, &start);
}

BOOL UnlockFile(HANDLE handle, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh) noexcept {
    OpenFile* file = pFileOf(handle);
    if (!file) return FALSE;
    const LockedRange range{nJoin(offsetLow, offsetHigh), nJoin(lengthLow, lengthHigh)};
    if (std::erase(file->locks, range) == 0) return Fail(ERROR_NOT_LOCKED);
    return SetLock(*file, range, F_UNLCK, /*wait=*/false);
}
