#include "foundation/files/file_object.h"

#include "foundation/files/file_stream.h"

namespace korvan {

CFileObject::CFileObject() = default;

CFileObject::~CFileObject() = default;

Ref<IXStream> CFileObject::pCreateStream() { return MakeRef<IXStream>(); }

void CFileObject::AttachStream(IXStream* stream) { stream_ = stream; }

void CFileObject::ReleaseStream() { stream_ = nullptr; }

bool CFileObject::bOpen(std::u16string_view path, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
                        bool* created) {
    if (!stream_) stream_ = pCreateStream();
    return stream_->bOpen(path, access, share, disposition, flags, created);
}

void CFileObject::Close() {
    if (stream_) stream_->Close();
}

bool CFileObject::bReopen(uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags) {
    return stream_ && stream_->bReopen(access, share, disposition, flags);
}

bool CFileObject::bWrite(const void* buffer, uint32_t count, uint32_t* written) {
    return stream_ && stream_->bWrite(buffer, count, written);
}

bool CFileObject::bWriteAt(uint64_t offset, const void* buffer, uint32_t count, uint32_t* written) {
    return stream_ && stream_->bWriteAt(offset, buffer, count, written);
}

bool CFileObject::bRead(void* buffer, uint32_t count, uint32_t* read) {
    return stream_ && stream_->bRead(buffer, count, read);
}

bool CFileObject::bReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* read) {
    return stream_ && stream_->bReadAt(offset, buffer, count, read);
}

bool CFileObject::bSeek(int64_t distance, uint32_t origin) { return stream_ && stream_->bSeek(distance, origin); }

int64_t CFileObject::nGetSize() { return stream_ ? stream_->nGetSize() : -1; }

int64_t CFileObject::nSeekToEnd() { return stream_ ? stream_->nSeekToEnd() : -1; }

bool CFileObject::bFlush() { return stream_ && stream_->bFlush(); }

bool CFileObject::bSetEnd(uint64_t offset, EndOrigin origin) { return stream_ && stream_->bSetEnd(offset, origin); }

bool CFileObject::bPreallocate(uint64_t count) { return stream_ && stream_->bExtendBy(count); }

bool CFileObject::bPrintfWide(const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const bool written = bVPrintfWide(format, arguments);
    va_end(arguments);
    return written;
}

bool CFileObject::bPrintfAnsi(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const bool written = bVPrintfAnsi(format, arguments);
    va_end(arguments);
    return written;
}

bool CFileObject::bVPrintfWide(const char16_t* format, va_list arguments) {
    return stream_ && stream_->nVPrintf(format, arguments);
}

bool CFileObject::bVPrintfAnsi(const char* format, va_list arguments) {
    return stream_ && stream_->nVPrintfA(format, arguments);
}

bool CFileObject::bReadLineWide(std::span<char16_t> line, bool& truncated, LineEnd lineEnd) {
    return stream_ && stream_->bReadLine(line, truncated, lineEnd);
}

bool CFileObject::bReadLineWideDefault(std::span<char16_t> line, bool& truncated) {
    return bReadLineWide(line, truncated, LineEnd::Any);
}

bool CFileObject::bReadLineAnsi(std::span<char> line, bool& truncated, LineEnd lineEnd) {
    return stream_ && stream_->bReadLineA(line, truncated, lineEnd);
}

bool CFileObject::bCopyTo(CFileObject& destination, int64_t count) {
    return stream_ && destination.stream_ && stream_->bCopyTo(*destination.stream_, count);
}

bool CFileObject::bLockRange(uint64_t offset, uint64_t length) {
    return stream_ && stream_->bLockRange(offset, length);
}

bool CFileObject::bUnlockRange(uint64_t offset, uint64_t length) {
    return stream_ && stream_->bUnlockRange(offset, length);
}

bool CFileObject::bLockRangeRaw(uint64_t offset, uint64_t length) {
    return stream_ && stream_->bLockRangeRaw(offset, length);
}

bool CFileObject::bUnlockRangeRaw(uint64_t offset, uint64_t length) {
    return stream_ && stream_->bUnlockRangeRaw(offset, length);
}

const char16_t* CFileObject::pGetPath() const { return stream_ ? stream_->pGetPath() : nullptr; }

uint64_t CFileObject::nGetPosition() const { return stream_ ? stream_->nGetOffset() : 0; }

bool CFileObject::bIsOpen() const { return stream_ && stream_->bIsOpen(); }

uint32_t CFileObject::nGetAccess() const { return stream_ ? stream_->nGetAccess() : 0; }

CXError* CFileObject::pGetStreamError() const { return stream_ ? stream_->pGetError() : nullptr; }

}  // namespace korvan
