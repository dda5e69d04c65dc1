// Operations on paths, which need no open file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvan {

/// Records no error; GetLastError tells why it failed.
bool bDeleteFile(std::u16string_view path);

/// The Windows drive type (DRIVE_FIXED...) of a root such as "C:", which may lack its backslash.
uint32_t nGetDriveType(std::u16string_view root);

/// Adds a backslash, unless the text is empty or ends with one.
void AppendBackslash(std::u16string& path);

/// Whether the path has the form \\server\...
bool bIsUncPath(std::u16string_view path);

/// While one exists, the system shows no message box for a missing disk or file. Its end keeps the last error.
class CQuietFileErrors {
public:
    CQuietFileErrors() noexcept;
    CQuietFileErrors(const CQuietFileErrors&) = delete;
    CQuietFileErrors& operator=(const CQuietFileErrors&) = delete;
    ~CQuietFileErrors();

private:
    uint32_t previousMode_;
};

}  // namespace korvan
