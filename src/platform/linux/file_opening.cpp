// Opening, closing and deleting files under Windows' sharing rules, and the calls on paths.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/file_identity.h"
#include "platform/linux/open_file.h"

using namespace korvan::native;

namespace {

/// The open files of the process.
class CShareTable {
public:
    /// It is never destroyed: static objects of other libraries may close their files after ours are gone.
    static CShareTable& Instance() {
        static auto* table = new CShareTable;
        return *table;
    }

    bool bAdd(OpenFile& file) {
        const std::lock_guard lock(mutex_);
        const auto conflicts = [&](const OpenFile* other) {
            const bool same = other->device == file.device && other->inode == file.inode;
            return same && file.uses && other->uses && ((file.uses & ~other->shares) || (other->uses & ~file.shares));
        };
        if (std::any_of(files_.begin(), files_.end(), conflicts)) return false;
        files_.push_back(&file);
        return true;
    }

    bool bRemove(const void* file) {
        const std::lock_guard lock(mutex_);
        return std::erase(files_, file) != 0;
    }

    bool bAllowsDeleting(const struct stat& status) {
        const std::lock_guard lock(mutex_);
        return std::none_of(files_.begin(), files_.end(), [&](const OpenFile* file) {
            return file->device == status.st_dev && file->inode == status.st_ino && !(file->shares & FILE_SHARE_DELETE);
        });
    }

private:
    std::mutex mutex_;
    std::vector<const OpenFile*> files_;
};

/// Windows tells a missing folder from a missing file.
DWORD nErrorOfPath(const std::string& path) {
    if (errno != ENOENT) return nErrorOfErrno();
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    return !path.empty() && (folder.empty() || access(folder.c_str(), F_OK) == 0) ? ERROR_FILE_NOT_FOUND
                                                                                  : ERROR_PATH_NOT_FOUND;
}

bool bTruncates(DWORD disposition) { return disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING; }

/// Does not truncate: that must wait until the sharing rules have let the handle in.
int nOpenDescriptor(const std::string& path, DWORD uses, DWORD disposition, bool& existed) {
    constexpr mode_t kPermissions = 0666;
    const bool writes = (uses & FILE_SHARE_WRITE) || bTruncates(disposition);
    const int flags = O_CLOEXEC | (!writes ? O_RDONLY : uses & FILE_SHARE_READ ? O_RDWR : O_WRONLY);
    existed = true;
    if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) return open(path.c_str(), flags);

    const int created = open(path.c_str(), flags | O_CREAT | O_EXCL, kPermissions);
    existed = created < 0 && errno == EEXIST;
    return existed && disposition != CREATE_NEW ? open(path.c_str(), flags | O_CREAT, kPermissions) : created;
}

HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
    auto file = std::make_unique<OpenFile>();
    file->uses = (access & GENERIC_READ ? FILE_SHARE_READ : 0) | (access & GENERIC_WRITE ? FILE_SHARE_WRITE : 0);
    file->shares = share;
    bool existed = false;
    file->descriptor = nOpenDescriptor(path, file->uses, disposition, existed);
    struct stat status;
    if (file->descriptor < 0 || fstat(file->descriptor, &status) != 0)
        return Fail(nErrorOfPath(path), INVALID_HANDLE_VALUE);
    if (S_ISDIR(status.st_mode)) return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);

    file->device = status.st_dev;
    file->inode = status.st_ino;
    if (!CShareTable::Instance().bAdd(*file)) return Fail(ERROR_SHARING_VIOLATION, INVALID_HANDLE_VALUE);
    if (bTruncates(disposition) && status.st_size != 0 && ftruncate(file->descriptor, 0) != 0) {
        const DWORD error = nErrorOfErrno();
        CShareTable::Instance().bRemove(file.get());
        return Fail(error, INVALID_HANDLE_VALUE);
    }
    const bool mayCreate = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
    SetLastError(mayCreate && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return file.release();
}

/// Empty when there is none.
std::u16string FullPathOf(std::u16string_view path) {
    // A network path and a path with the long prefix are already full.
    if (path.empty() || path.starts_with(uR"(\\)")) return std::u16string(path);
    std::error_code failure;
    return FromUtf8(std::filesystem::absolute(ToNativePath(path), failure).lexically_normal().native());
}

}  // namespace

HANDLE CreateFileW(const char16_t* path, DWORD access, DWORD share, std::nullptr_t, DWORD disposition, DWORD,
                   std::nullptr_t) noexcept {
    if (!path) return Fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
    if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING)
        return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    return FailOnShortMemory(INVALID_HANDLE_VALUE,
                             [&] { return Open(ToNativePath(path), access, share, disposition); });
}

BOOL CloseHandle(HANDLE file) noexcept {
    if (!CShareTable::Instance().bRemove(file)) return Fail(ERROR_INVALID_HANDLE);
    delete static_cast<OpenFile*>(file);
    return TRUE;
}

BOOL DeleteFileW(const char16_t* path) noexcept {
    return FailOnShortMemory(FALSE, [&] {
        const std::string native = ToNativePath(path ? path : u"");
        struct stat status;
        if (lstat(native.c_str(), &status) != 0) return Fail(nErrorOfPath(native));
        if (!CShareTable::Instance().bAllowsDeleting(status)) return Fail(ERROR_SHARING_VIOLATION);
        return unlink(native.c_str()) == 0 ? TRUE : Fail(nErrorOfPath(native));
    });
}

DWORD GetFullPathNameW(const char16_t* path, DWORD capacity, char16_t* out, std::nullptr_t) noexcept {
    return FailOnShortMemory<DWORD>(0, [&]() -> DWORD {
        const std::u16string full = FullPathOf(path ? path : u"");
        if (full.empty()) return Fail(ERROR_INVALID_NAME);
        if (full.size() >= capacity) return full.size() + 1;
        out[full.copy(out, full.size())] = 0;
        return full.size();
    });
}

UINT GetDriveTypeW(const char16_t* root) noexcept {
    return FailOnShortMemory(DRIVE_NO_ROOT_DIR, [&] {
        std::error_code failure;
        return std::filesystem::is_directory(ToNativePath(root ? root : u"."), failure) ? DRIVE_FIXED
                                                                                        : DRIVE_NO_ROOT_DIR;
    });
}

std::optional<std::u16string> korvan::FindCanonicalPath(HANDLE handle) {
    const OpenFile* file = pFileOf(handle);
    if (!file) return std::nullopt;
    std::error_code failure;
    const std::u16string path = FromUtf8(std::filesystem::read_symlink(file->DescriptorPath(), failure).native());
    if (failure || path.size() >= MAX_PATH) return std::nullopt;
    return path;
}
