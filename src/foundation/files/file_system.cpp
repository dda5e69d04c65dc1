#include "foundation/files/file_system.h"

#include "foundation/files/file_path.h"
#include "foundation/text/plain_text.h"
#include "platform/win32.h"

namespace korvan {

CQuietFileErrors::CQuietFileErrors() noexcept
    : previousMode_(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}

CQuietFileErrors::~CQuietFileErrors() {
    const DWORD error = GetLastError();
    SetErrorMode(previousMode_);
    SetLastError(error);
}

bool bDeleteFile(std::u16string_view path) {
    CFilePath full;
    full.bSetPath(path);
    const CQuietFileErrors quiet;
    return DeleteFileW(full.pGetText());
}

uint32_t nGetDriveType(std::u16string_view root) {
    std::u16string path(TrimRightSpacesWide(root.substr(0, MAX_PATH)));
    AppendBackslash(path);
    const CQuietFileErrors quiet;
    return GetDriveTypeW(path.c_str());
}

void AppendBackslash(std::u16string& path) {
    if (!path.empty() && path.back() != u'\\') path += u'\\';
}

bool bIsUncPath(std::u16string_view path) { return path.starts_with(uR"(\\)") && path.find(u'\\', 2) != path.npos; }

}  // namespace korvan
