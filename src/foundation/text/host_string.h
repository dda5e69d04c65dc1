// The string that the driver shares with the host runtime: UTF-16 text, 8-bit text or raw bytes in a counted buffer.
//
// Both sides count references on the same buffer, and the runtime's memory service makes and frees it. A buffer that
// has another holder is never written: the string takes a copy first. Operations answer 0, one of the two codes of
// the class, or the memory service's error number. An argument may be part of the string's own buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/text/format.h"

namespace korvan {

/// One pointer, to the content of the buffer; null is the empty string. A copy shares the buffer. The holder knows
/// whether the content is characters or bytes.
class CHostString {
public:
    static constexpr int kConversionFailed = 105;
    static constexpr int kSizeOutOfRange = 108;
    /// The most characters of a text, and the most bytes of a byte string.
    static constexpr size_t kMaxLength = 0x7ffffeff;

    CHostString() noexcept = default;
    /// Stays null when the text is empty or cannot be stored.
    explicit CHostString(std::u16string_view text) { nAssign(text); }
    explicit CHostString(std::string_view bytes) { nAssignText(bytes); }
    CHostString(const CHostString& other) noexcept : CHostString(Share(other.content_)) {}
    CHostString(CHostString&& other) noexcept : content_(other.pDetach()) {}
    ~CHostString() { Release(); }

    CHostString& operator=(CHostString other) noexcept {
        std::swap(content_, other.content_);
        return *this;
    }

    /// Adds a reference to a buffer that the host holds. `content` may be null.
    static CHostString Share(const void* content) noexcept;
    /// Takes over a reference that was already added for the caller.
    static CHostString Adopt(void* content) noexcept {
        CHostString string;
        string.content_ = content;
        return string;
    }
    /// Gives the reference to the caller.
    [[nodiscard]] void* pDetach() noexcept { return std::exchange(content_, nullptr); }
    /// Drops the reference and leaves the string null.
    void Release() noexcept;

    bool bIsNull() const noexcept { return !content_; }
    bool empty() const noexcept { return nGetByteLength() == 0; }
    size_t nGetByteLength() const noexcept;
    size_t nGetLength() const noexcept { return nGetByteLength() / sizeof(char16_t); }
    std::u16string_view view() const noexcept { return {pGetText(), nGetLength()}; }
    std::string_view bytes() const noexcept { return {reinterpret_cast<const char*>(pGetText()), nGetByteLength()}; }
    /// Never null.
    const char16_t* pGetText() const noexcept { return content_ ? static_cast<const char16_t*>(content_) : u""; }
    /// The pointer itself. Write through it only after reserving.
    void* pGetBuffer() const noexcept { return content_; }

    /// An empty text leaves the string null.
    int nAssign(std::u16string_view text);
    /// The same for 8-bit text or raw bytes, which are followed by two zero bytes.
    int nAssignText(std::string_view bytes);
    int nAppend(std::u16string_view text);

    /// Replaces the text; see format.h.
    template <class... Args>
    int nFormat(std::u16string_view format, const Args&... arguments) {
        return nAssignNew(FormatTextV(format, {CFormatArgument(arguments)...}));
    }

    /// Replaces the buffer by a new one with room for `capacity` characters, or bytes, that starts with as much of the
    /// content given as fits. A capacity of 0 leaves the string null.
    int nAllocCopy(size_t capacity, std::u16string_view text);
    int nAllocCopyBytes(size_t capacity, std::string_view bytes);

    /// Makes the string the only holder of a buffer with room for `capacity` characters, or bytes. Leaving a shared
    /// buffer cuts the content to that room; when there is none, or the copy fails, the string becomes null.
    int nReserve(size_t capacity);
    int nReserveBytes(size_t capacity);

    /// These three write into room that the caller has reserved, and end the content with a terminator.
    void SetCharsAt(std::u16string_view text, size_t position) noexcept;
    void SetBytes(std::string_view bytes) noexcept;
    /// A length of 0 releases the buffer.
    void SetLength(size_t length) noexcept;

    /// Position of `pattern` at or after `start`, or -1. An empty pattern is never found.
    int nFind(std::u16string_view pattern, size_t start = 0) const noexcept;

private:
    friend int nSetHostLength(CHostString& string, size_t byteLength);

    int nAssignNew(std::u16string_view text);
    int nAllocate(size_t capacityBytes, std::string_view content);
    int nEnlarge(size_t capacityBytes);
    int nMakeRoom(size_t capacity, size_t unitSize);
    int nStore(std::string_view content, size_t unitSize);
    void EndContentAt(size_t byteLength) noexcept;
    bool bIsOnlyHolder() const noexcept;

    void* content_ = nullptr;
};

static_assert(sizeof(CHostString) == sizeof(void*));

/// Appends `source`; an empty target shares the source's buffer instead.
bool bAppendHostString(CHostString& target, const CHostString& source);

/// From a zero-terminated text; null empties the string.
void SetHostStringFromText(CHostString& string, const char16_t* text);

/// Puts a point for every comma, in a new buffer. A text without a comma keeps its buffer.
int ReplaceCommasWithPoints(CHostString& string);

/// Stores raw bytes; a size of 0 leaves the string null.
int nSetHostBytes(CHostString& string, const void* bytes, size_t size);

/// Stores 32 copies of `byte`.
int nSetHostBytes32(CHostString& string, uint8_t byte);

/// Makes the string the only holder of `byteLength` bytes, for the caller to fill. Content that fits is kept.
int nSetHostLength(CHostString& string, size_t byteLength);

/// These four store the text in a new buffer; an empty text leaves the string null.
int nSetHostWideText(CHostString& string, std::u16string_view text);
int nSetHostAnsiFromWide(CHostString& string, std::u16string_view text, uint32_t codePage);
int nSetHostWideFromAnsi(CHostString& string, std::string_view text, uint32_t codePage);
int nSetHostAnsiFromUtf8(CHostString& string, std::string_view text, uint32_t codePage);

}  // namespace korvan
