// Copies of a range: to another stream, to and from another file, and into memory.
#include <algorithm>
#include <exception>
#include <memory>
#include <new>

#include "foundation/files/file_stream.h"
#include "foundation/files/file_system.h"

namespace korvan {
namespace {

constexpr uint32_t kBlockSize = 0x10000;
constexpr uint32_t kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

}  // namespace

/// A copy has no way to tell of a write that took only a part.
bool IXStream::bWriteWhole(const void* buffer, uint32_t count) {
    uint32_t written = 0;
    if (!bWrite(buffer, count, &written)) return false;
    if (written == count) return true;
    SetLastError(ERROR_DISK_FULL);
    return bFail(MessageId::FileWrite);
}

bool IXStream::bCopyTo(IXStream& destination, int64_t count) {
    error_->Clear();
    if (count < 0) {
        const int64_t size = nGetSize();
        if (size < 0) return false;
        count = size - static_cast<int64_t>(offset_);
    }
    if (count <= 0) return true;

    const std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kBlockSize]);
    if (!block) return false;
    for (uint32_t read = kBlockSize; count > 0 && read == kBlockSize; count -= read) {
        if (!bRead(block.get(), std::min<int64_t>(count, kBlockSize), &read)) return false;
        if (!destination.bWriteWhole(block.get(), read)) return false;
    }
    return true;
}

bool IXStream::bSaveRangeToFile(std::u16string_view path, uint64_t offset, int64_t count) {
    if (!bSeek(offset, FILE_BEGIN)) return false;
    IXStream target;
    if (!target.bOpen(path, GENERIC_WRITE, kShareAll, CREATE_ALWAYS, FILE_FLAG_RANDOM_ACCESS)) return bFailLike(target);
    if (bCopyTo(target, count)) return true;
    target.Close();
    bDeleteFile(target.pGetPath());
    return bFailLike(target);
}

bool IXStream::bAppendFileRange(std::u16string_view path, uint64_t offset, int64_t count) {
    if (!bSeek(0, FILE_END)) return false;
    IXStream source;
    const bool copied = source.bOpen(path, GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS) &&
                        source.bSeek(offset, FILE_BEGIN) && source.bCopyTo(*this, count);
    return copied || bFailLike(source);
}

std::span<uint8_t> IXStream::ReadRange(uint64_t offset, uint64_t size, std::vector<uint8_t>& buffer) {
    error_->Clear();
    try {
        buffer.resize(size);
    } catch (const std::exception&) {
        return {};
    }
    const uint64_t position = offset_;
    if (!bMoveTo(offset)) return {};
    for (std::span<uint8_t> missing = buffer; !missing.empty();) {
        const uint32_t count = std::min<uint64_t>(missing.size(), UINT32_MAX);
        if (!bRead(missing.data(), count)) return {};
        missing = missing.subspan(count);
    }
    return bMoveTo(position) ? buffer : std::span<uint8_t>();
}

}  // namespace korvan
