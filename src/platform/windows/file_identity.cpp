/*
 * Finds a drive-letter path for an open file handle. FindPathOnVolume gives the path below the
 * volume's root, and FindDriveOfVolume gives the letter of a fixed drive with the same serial
 * number. FindCanonicalPath joins the two, and returns nothing when either is missing or the
 * result reaches MAX_PATH.
 */
#include "platform/file_identity.h"

#include "platform/windows/system_library.h"

namespace korvan {
namespace {

constexpr int kFileNameInformation = 9;

/// The path from the root of the file's volume.
std::optional<std::u16string> FindPathOnVolume(HANDLE file) {
    const CSystemLibrary library(u"NTDLL.dll");
    const auto query = library.pFind<LONG(HANDLE, void*, void*, ULONG, int)>("NtQueryInformationFile");
    ULONG_PTR ioStatus[2] = {};
    struct {
        ULONG size;
        char16_t text[MAX_PATH];
    } name{};
    if (!query || query(file, ioStatus, &name, sizeof name, kFileNameInformation) < 0) return std::nullopt;
    if (name.size > sizeof name.text) return std::nullopt;
    // The size is in bytes: 24 bytes make 12 characters.
    return std::u16string(name.text, name.size / sizeof(char16_t));
}

/// The letter of the first fixed drive with this volume, or 0.
char16_t FindDriveOfVolume(DWORD serialNumber) {
    wchar_t roots[2 * MAX_PATH] = {};
    // A buffer that is too small makes the call return the size it needs. A failed call returns 0
    // and leaves the list empty, so the loop finds nothing.
    if (GetLogicalDriveStringsW(std::size(roots) - 1, roots) >= std::size(roots)) return 0;
    for (const wchar_t* root = roots; *root; root += wcslen(root) + 1) {
        const bool floppy = *root == L'A' || *root == L'B';
        DWORD serial = 0;
        if (!floppy && GetDriveTypeW(root) == DRIVE_FIXED &&
            GetVolumeInformationW(root, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0) && serial == serialNumber) {
            return *root;
        }
    }
    return 0;
}

}  // namespace

std::optional<std::u16string> FindCanonicalPath(HANDLE file) {
    std::optional<std::u16string> path = FindPathOnVolume(file);
    BY_HANDLE_FILE_INFORMATION information;
    if (!path || !GetFileInformationByHandle(file, &information)) return std::nullopt;
    const char16_t drive = FindDriveOfVolume(information.dwVolumeSerialNumber);
    // The path begins with a backslash, so \dir\a.txt on drive C becomes C:\dir\a.txt. Without a
    // drive this puts in a null character, but the next line then drops the path.
    path->insert(0, {drive, u':'});
    return drive && path->size() < MAX_PATH ? path : std::nullopt;
}

}  // namespace korvan
