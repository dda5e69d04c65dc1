// The handle through which the driver works with a file. It owns a stream, made at the first open, and forwards to it.
//
// The contracts are those of IXStream (file_stream.h). Without a stream every operation answers failure. Access, share,
// disposition, flags and seek origin are the Windows values of "platform/win32.h".
#pragma once

#include <cstdarg>
#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/files/stream_options.h"
#include "foundation/ref_counted.h"

namespace korvan {

class CXError;
class IXStream;

class CFileObject {
public:
    CFileObject();
    CFileObject(const CFileObject&) = delete;
    CFileObject& operator=(const CFileObject&) = delete;
    ~CFileObject();

    /// After a failure the stream stays, and pGetStreamError tells what went wrong.
    bool bOpen(std::u16string_view path, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
               bool* created = nullptr);
    void Close();
    bool bReopen(uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags);

    bool bWrite(const void* buffer, uint32_t count, uint32_t* written = nullptr);
    bool bWriteAt(uint64_t offset, const void* buffer, uint32_t count, uint32_t* written = nullptr);
    /// Without `read`, getting fewer than `count` bytes is a failure.
    bool bRead(void* buffer, uint32_t count, uint32_t* read = nullptr);
    bool bReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* read = nullptr);

    bool bSeek(int64_t distance, uint32_t origin);
    /// -1 on failure.
    int64_t nGetSize();
    /// The new position, or -1.
    int64_t nSeekToEnd();
    bool bFlush();
    bool bSetEnd(uint64_t offset, EndOrigin origin);
    /// Makes the file `count` bytes longer.
    bool bPreallocate(uint64_t count);

    bool bPrintfWide(const char16_t* format, ...);
    bool bPrintfAnsi(const char* format, ...);
    bool bVPrintfWide(const char16_t* format, va_list arguments);
    bool bVPrintfAnsi(const char* format, va_list arguments);

    bool bReadLineWide(std::span<char16_t> line, bool& truncated, LineEnd lineEnd);
    bool bReadLineWideDefault(std::span<char16_t> line, bool& truncated);
    bool bReadLineAnsi(std::span<char> line, bool& truncated, LineEnd lineEnd);

    /// Copies `count` bytes, or the rest of the file when it is negative.
    bool bCopyTo(CFileObject& destination, int64_t count);

    bool bLockRange(uint64_t offset, uint64_t length);
    bool bUnlockRange(uint64_t offset, uint64_t length);
    bool bLockRangeRaw(uint64_t offset, uint64_t length);
    bool bUnlockRangeRaw(uint64_t offset, uint64_t length);

    /// The full path; null without a stream.
    const char16_t* pGetPath() const;
    uint64_t nGetPosition() const;
    bool bIsOpen() const;
    uint32_t nGetAccess() const;
    /// The outcome of the last operation; null without a stream.
    CXError* pGetStreamError() const;

    static Ref<IXStream> pCreateStream();
    void AttachStream(IXStream* stream);
    void ReleaseStream();

private:
    Ref<IXStream> stream_;
};

}  // namespace korvan
