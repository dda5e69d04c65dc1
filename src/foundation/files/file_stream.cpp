// Opening, reading, writing, sizing and locking.
#include "foundation/files/file_stream.h"

#include <new>
#include <utility>

#include "foundation/files/file_system.h"
#include "foundation/text/plain_text.h"
#include "platform/file_identity.h"

namespace korvan {
namespace {

constexpr uint8_t kZeroByte = 0;

DWORD Low(uint64_t value) { return static_cast<DWORD>(value); }
DWORD High(uint64_t value) { return static_cast<DWORD>(value >> 32); }

MessageId OpenMessageOf(uint32_t disposition) {
    switch (disposition) {
        case CREATE_ALWAYS: return MessageId::FileCreate;
        case OPEN_EXISTING: return MessageId::FileOpen;
        case OPEN_ALWAYS: return MessageId::FileOpenOrCreate;
        default: return MessageId::None;
    }
}

bool bIsStillPending(DWORD error) { return error == ERROR_IO_PENDING || error == ERROR_SIGNAL_PENDING; }

}  // namespace

void IXStream::BeginFailure(DWORD systemError) noexcept {
    error_->SetState(ErrorLevel::Fatal);
    error_->SetModuleInfo(/*force=*/true);
    error_->SetSystemError(systemError);
    error_->AddInfoFormat(u"##(IXStream)-Handle=<%p>##", handle_);
}

bool IXStream::bEndFailure(MessageId message, int32_t lockOffset, uint32_t lockLength) noexcept {
    const std::u16string_view path = displayPath_ ? *displayPath_ : path_.view();
    if (message != MessageId::None) error_->PrependMessage(message, {path, lockOffset, lockLength});
    error_->SetItem(EIT_SRCFILE, path);
    return false;
}

bool IXStream::bFail(MessageId message, int32_t lockOffset, uint32_t lockLength) noexcept {
    const DWORD systemError = GetLastError();
    BeginFailure(systemError);
    bEndFailure(message, lockOffset, lockLength);
    SetLastError(systemError);
    return false;
}

bool IXStream::bFailLike(const IXStream& helper) noexcept {
    if (!helper.error_->bIsClear()) error_->CopyFrom(*helper.error_);
    return false;
}

bool IXStream::bOpen(std::u16string_view path, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
                     bool* created) {
    error_->Clear();
    if (!path.empty() && path != path_.view()) path_.SetFullPath(path, /*directory=*/false);
    if (bIsOpen()) CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
    access_ = access;
    offset_ = 0;
    bool isNew = false;
    OpenHandle(share, disposition, flags, isNew);
    if (created) *created = isNew;
    return bIsOpen() || bFail(OpenMessageOf(disposition));
}

void IXStream::OpenHandle(uint32_t share, uint32_t disposition, uint32_t flags, bool& created) {
    const CQuietFileErrors quiet;
    const auto open = [&](uint32_t how) {
        handle_ = CreateFileW(path_.pGetText(), access_, share, nullptr, how, flags, nullptr);
        return bIsOpen();
    };
    if (disposition == OPEN_ALWAYS && open(OPEN_EXISTING)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return;
    }
    created = open(disposition) && (disposition == OPEN_ALWAYS || disposition == CREATE_ALWAYS);
}

void IXStream::Close() noexcept {
    if (!bIsOpen() || !CloseHandle(handle_)) return;
    handle_ = INVALID_HANDLE_VALUE;
    offset_ = 0;
    access_ = 0;
    displayPath_.reset();
}

bool IXStream::bReopen(uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags) {
    Close();
    return bOpen({}, access, share, disposition, flags);
}

bool IXStream::bWrite(const void* buffer, uint32_t count, uint32_t* written) {
    error_->Clear();
    DWORD done = 0;
    const bool succeeded = count == 0 || WriteFile(handle_, buffer, count, &done, nullptr);
    offset_ += done;
    if (written) *written = done;
    if (succeeded) return true;

    BeginFailure(GetLastError());
    error_->AddInfoFormat(u"##(IXStream)-Access=<%x>##", access_);
    return bEndFailure(MessageId::FileWrite);
}

bool IXStream::bWriteAt(uint64_t offset, const void* buffer, uint32_t count, uint32_t* written) {
    if (written) *written = 0;
    return bMoveTo(offset) && bWrite(buffer, count, written);
}

bool IXStream::bRead(void* buffer, uint32_t count, uint32_t* read) {
    error_->Clear();
    uint32_t total = 0;
    bool succeeded = false;
    do {
        DWORD done = 0;
        succeeded = ReadFile(handle_, static_cast<uint8_t*>(buffer) + total, count - total, &done, nullptr);
        total += done;
    } while (!succeeded && total < count && bIsStillPending(GetLastError()));

    const uint64_t start = std::exchange(offset_, offset_ + total);
    const bool exact = !read;
    if (read) *read = total;
    if (succeeded && (!exact || total == count)) return true;

    BeginFailure(succeeded ? 0 : GetLastError());
    error_->AddInfoFormat(u"##(IXStream)-bExact=<%d>##", exact);
    error_->AddInfoFormat(u"##(IXStream)-A lire=<%u>, lu=<%u>##", count, total);
    error_->AddInfoFormat(u"##(IXStream)-Offset=<%I64u>##", start);
    return bEndFailure(MessageId::FileRead);
}

bool IXStream::bReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* read) {
    if (read) *read = 0;
    return bMoveTo(offset) && bRead(buffer, count, read);
}

bool IXStream::bSeek(int64_t distance, uint32_t origin) {
    error_->Clear();
    LONG high = High(distance);
    // The answer for a failure is also the low half of some positions.
    SetLastError(ERROR_SUCCESS);
    const DWORD low = SetFilePointer(handle_, Low(distance), &high, origin);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) return bFail(MessageId::FileSeek);
    offset_ = static_cast<uint64_t>(high) << 32 | low;
    return true;
}

int64_t IXStream::nGetSize() {
    const uint64_t position = offset_;
    const int64_t size = nSeekToEnd();
    return size >= 0 && bMoveTo(position) ? size : -1;
}

int64_t IXStream::nSeekToEnd() { return bSeek(0, FILE_END) ? static_cast<int64_t>(offset_) : -1; }

bool IXStream::bFlush() {
    error_->Clear();
    return FlushFileBuffers(handle_) || bFail(MessageId::FileFlush);
}

bool IXStream::bSetEnd(uint64_t offset, EndOrigin origin) {
    if (!bSeek(offset, origin == EndOrigin::Beginning ? FILE_BEGIN : FILE_END)) return false;
    return SetEndOfFile(handle_) || bFail(MessageId::FileSetEnd);
}

bool IXStream::bExtendBy(uint64_t count) {
    if (count == 0) return bSeek(0, FILE_END);
    // As a distance, such a count would lead back into the file.
    if (count > INT64_MAX) {
        error_->Clear();
        SetLastError(ERROR_INVALID_PARAMETER);
        return bFail(MessageId::FileSeek);
    }
    return bSeek(count - 1, FILE_END) && bWrite(&kZeroByte, 1);
}

bool IXStream::bPreallocate(uint64_t size) {
    error_->Clear();
    if (size == 0) return false;
    const int64_t oldSize = nGetSize();
    if (oldSize < 0 || !bSetEnd(size, EndOrigin::Beginning)) return false;
    if (size <= static_cast<uint64_t>(oldSize)) return true;
    SetFileValidData(handle_, size);
    return bWriteAt(size - 1, &kZeroByte, 1);
}

bool IXStream::bLockRange(uint64_t offset, uint64_t length) {
    error_->Clear();
    return bLockRangeRaw(offset, length) || bFail(MessageId::FileLock, Low(offset), Low(length));
}

bool IXStream::bUnlockRange(uint64_t offset, uint64_t length) {
    error_->Clear();
    return bUnlockRangeRaw(offset, length) || bFail(MessageId::FileUnlock, Low(offset), Low(length));
}

bool IXStream::bLockRangeRaw(uint64_t offset, uint64_t length) noexcept {
    return LockFile(handle_, Low(offset), High(offset), Low(length), High(length));
}

bool IXStream::bUnlockRangeRaw(uint64_t offset, uint64_t length) noexcept {
    return UnlockFile(handle_, Low(offset), High(offset), Low(length), High(length));
}

bool IXStream::bSetFileLock(bool lock, bool exclusive) {
    OVERLAPPED start{};
    const DWORD length = exclusive ? 2 : 1;
    if (!lock) {
        UnlockFileEx(handle_, 0, length, 0, &start);
        return true;
    }
    return LockFileEx(handle_, exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0, 0, length, 0, &start) ||
           bFail(MessageId::FileLock, 0, 1);
}

bool IXStream::bSetDisplayPath(const char16_t* path) noexcept {
    try {
        displayPath_ = path ? std::optional<std::u16string>(path) : std::nullopt;
        return true;
    } catch (const std::bad_alloc&) {
        displayPath_.reset();
        return false;
    }
}

bool IXStream::bGetFileIdentity(std::span<char16_t, MAX_PATH> identity) {
    error_->Clear();
    if (bIsUncPath(path_.view())) return false;
    const CQuietFileErrors quiet;
    const std::optional<std::u16string> canonical = FindCanonicalPath(handle_);
    if (canonical) nCopyWideText(identity, *canonical);
    return canonical.has_value();
}

}  // namespace korvan
