// One open file with its position: exact and positioned reads, writes, locks, text lines and block copies.
//
// An operation clears the stream's error object first and describes its failure there. Access, share, disposition,
// flags and seek origin are the Windows values. One thread uses a stream at a time.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/errors/error.h"
#include "foundation/files/file_path.h"
#include "foundation/files/stream_options.h"
#include "foundation/ref_counted.h"
#include "platform/win32.h"

namespace korvan {

class IXStream : public CKVUnknown {
public:
    IXStream() = default;
    IXStream(const IXStream&) = delete;
    IXStream& operator=(const IXStream&) = delete;
    ~IXStream() override { Close(); }

    /// An empty path stands for the one already held. `created` tells whether OPEN_ALWAYS or CREATE_ALWAYS made a new
    /// file. The last error stays set.
    bool bOpen(std::u16string_view path, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
               bool* created = nullptr);
    /// Also forgets the display path.
    void Close() noexcept;
    bool bReopen(uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags);

    bool bWrite(const void* buffer, uint32_t count, uint32_t* written = nullptr);
    bool bWriteAt(uint64_t offset, const void* buffer, uint32_t count, uint32_t* written = nullptr);
    /// Without `read`, getting fewer than `count` bytes is a failure.
    bool bRead(void* buffer, uint32_t count, uint32_t* read = nullptr);
    bool bReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* read = nullptr);
    /// Reads exactly `size` bytes into `buffer` and keeps the position. After a failure the answer is empty and the
    /// position may have moved.
    std::span<uint8_t> ReadRange(uint64_t offset, uint64_t size, std::vector<uint8_t>& buffer);

    bool bSeek(int64_t distance, uint32_t origin);
    /// Keeps the position. -1 on failure.
    int64_t nGetSize();
    /// The new position, or -1.
    int64_t nSeekToEnd();
    bool bFlush();
    bool bSetEnd(uint64_t offset, EndOrigin origin);
    /// Makes the file `count` bytes longer and moves to its end.
    bool bExtendBy(uint64_t count);
    /// Makes the file `size` bytes long and moves to its end. A size of 0 is refused.
    bool bPreallocate(uint64_t size);

    /// Formatted output, cut to 1024 characters, without terminator or byte-order mark.
    bool nPrintf(const char16_t* format, ...);
    bool nVPrintf(const char16_t* format, va_list arguments);
    bool nPrintfA(const char* format, ...);
    bool nVPrintfA(const char* format, va_list arguments);

    /// Reads the next line, without its end and with a terminator; false at the end of the file. Of a line that does
    /// not fit, the next call reads the rest.
    bool bReadLine(std::span<char16_t> line, bool& truncated, LineEnd lineEnd);
    bool bReadLineA(std::span<char> line, bool& truncated, LineEnd lineEnd);

    /// Copies `count` bytes from position to position, or the rest of the file when that is less or `count` is
    /// negative. A failed write is recorded in the destination.
    bool bCopyTo(IXStream& destination, int64_t count);
    /// Copies a range into a new file, which is deleted again when that fails.
    bool bSaveRangeToFile(std::u16string_view path, uint64_t offset, int64_t count);
    /// Copies a range of another file to the end of this one.
    bool bAppendFileRange(std::u16string_view path, uint64_t offset, int64_t count);

    /// Range locks never wait. The raw forms record no error.
    bool bLockRange(uint64_t offset, uint64_t length);
    bool bUnlockRange(uint64_t offset, uint64_t length);
    bool bLockRangeRaw(uint64_t offset, uint64_t length) noexcept;
    bool bUnlockRangeRaw(uint64_t offset, uint64_t length) noexcept;
    /// Takes the lock that stands for the whole file, waiting without limit, or gives it up.
    bool bSetFileLock(bool lock, bool exclusive);

    const char16_t* pGetPath() const noexcept { return path_.pGetText(); }
    uint64_t nGetOffset() const noexcept { return offset_; }
    bool bIsOpen() const noexcept { return handle_ != INVALID_HANDLE_VALUE; }
    CXError* pGetError() const noexcept { return error_.get(); }
    uint32_t nGetAccess() const noexcept { return access_; }
    /// What errors show instead of the path; null for the path itself.
    bool bSetDisplayPath(const char16_t* path) noexcept;
    /// The canonical path of an open file on a fixed drive.
    bool bGetFileIdentity(std::span<char16_t, MAX_PATH> identity);

private:
    void OpenHandle(uint32_t share, uint32_t disposition, uint32_t flags, bool& created);
    bool bMoveTo(uint64_t offset) { return offset == offset_ || bSeek(offset, FILE_BEGIN); }
    bool bWriteWhole(const void* buffer, uint32_t count);

    /// A failure is recorded in two steps, between which an operation adds its own information lines.
    void BeginFailure(DWORD systemError) noexcept;
    bool bEndFailure(MessageId message, int32_t lockOffset = 0, uint32_t lockLength = 0) noexcept;
    /// Both steps, with the last error.
    bool bFail(MessageId message, int32_t lockOffset = 0, uint32_t lockLength = 0) noexcept;
    /// Takes over the failure of a stream that worked for this one, if it had any.
    bool bFailLike(const IXStream& helper) noexcept;

    Ref<CXError> error_ = MakeRef<CXError>();
    CFilePath path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    uint64_t offset_ = 0;
    uint32_t access_ = 0;
    std::optional<std::u16string> displayPath_;
};

}  // namespace korvan
