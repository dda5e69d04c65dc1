/*
 * Loading reads the whole file into a host string of its own and hands that to the value as the
 * last step, so an earlier failure never reaches the value. Saving takes the address of the
 * value's data and writes the bytes in one call. Failures of the file itself pass through one
 * helper, which puts the path, the system's reason and the place of the failure into the error
 * state.
 */
#include "host/values/value_file.h"

#include <algorithm>

#include "foundation/errors/raise.h"
#include "foundation/files/file_object.h"
#include "foundation/text/host_string.h"
#include "platform/win32.h"

namespace korvan {
namespace {

constexpr size_t kReadBlockSize = 16384;

enum FileSite : uint32_t { kSiteOpenToLoad = 1, kSiteRead = 2, kSiteOpenToSave = 3, kSiteWrite = 4 };

// The result is that of bFail, so callers return it directly as their own failure. Without a
// stream error the reason is an empty text.
bool bFailOnFile(const CFileObject& file, std::u16string_view path, FileSite site, CErrorState* error) {
    const CXError* cause = file.pGetStreamError();
    const char16_t* reason = cause ? cause->pGetSystemErrorText() : u"";
    return bFail(error, {ErrorId::CannotOpen, {ErrorSource::HostValue, site}, {path, reason}});
}

/// Reads until `content` is full or the file ends, and cuts `content` to what was read.
bool bReadBlocks(CFileObject& file, std::span<char>& content) {
    size_t filled = 0;
    while (filled < content.size()) {
        const auto wanted = static_cast<uint32_t>(std::min(kReadBlockSize, content.size() - filled));
        uint32_t read = 0;
        if (!file.bRead(&content[filled], wanted, &read)) return false;
        // A read of zero bytes is the end of the file. If 20000 bytes were expected and the file
        // has shrunk to 18000, the reads give 16384, 1616 and 0, and `content` is cut to 18000.
        if (read == 0) break;
        filled += read;
    }
    content = content.first(filled);
    return true;
}

}  // namespace

bool bLoadValueFromFile(CTypedValue& value, std::u16string_view path, bool asBuffer, CErrorState* error) {
    CFileObject file;
    // Sharing for writing lets a file load while another program has it open to write, so its size
    // may change between nGetSize and the last read.
    if (!file.bOpen(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS)) {
        return bFailOnFile(file, path, kSiteOpenToLoad, error);
    }
    const int64_t size = file.nGetSize();
    if (size < 0) return bFailOnFile(file, path, kSiteRead, error);

    CHostString bytes;
    if (nSetHostLength(bytes, size) != 0) return bFailOutOfMemory(error);
    std::span content(static_cast<char*>(bytes.pGetBuffer()), size);
    if (!bReadBlocks(file, content)) return bFailOnFile(file, path, kSiteRead, error);
    // The second call cuts the string to the bytes that were read, so that no unfilled tail gets
    // into the value.
    if (nSetHostLength(bytes, content.size()) != 0) return bFailOutOfMemory(error);

    ChangeValueType(value, asBuffer ? HT_BUFFER : HT_ANSI_STRING);
    value.holder().nSetValue(&bytes);
    return true;
}

bool bSaveValueToFile(const CTypedValue& value, std::u16string_view path, CErrorState* error) {
    const void* data = nullptr;
    // This must come before the file is opened: CREATE_ALWAYS empties an existing file, and a
    // value without data would otherwise cost the old content.
    if (bValueFailed(value.holder().nGetDataAddress(data))) return false;

    CFileObject file;
    if (!file.bOpen(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, FILE_FLAG_RANDOM_ACCESS)) {
        return bFailOnFile(file, path, kSiteOpenToSave, error);
    }
    const auto size = static_cast<uint32_t>(value.bytes().size());
    return size == 0 || file.bWrite(data, size) || bFailOnFile(file, path, kSiteWrite, error);
}

}  // namespace korvan
