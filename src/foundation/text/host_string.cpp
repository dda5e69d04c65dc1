#include "foundation/text/host_string.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>

#include "foundation/runtime_services.h"
#include "foundation/text/code_pages.h"
#include "foundation/text/plain_text.h"

namespace korvan {
namespace {

constexpr size_t kCharSize = sizeof(char16_t);
constexpr size_t kByteSize = 1;

/// The runtime's mark on a buffer, which no longer holds once the driver has appended to the text or cut it.
constexpr uint32_t kUntouchedFlag = 1;

HostStringHeader& HeaderOf(void* content) { return static_cast<HostStringHeader*>(content)[-1]; }

std::atomic_ref<uint32_t> CountOf(void* content) { return std::atomic_ref(HeaderOf(content).count); }

std::string_view BytesOf(std::u16string_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * kCharSize};
}

/// Gives `string` a new buffer with room for `room` units and one more, which `convert` fills. The old buffer lives
/// until then, since the source may be part of it.
template <class Unit, class Convert>
int nStoreConverted(CHostString& string, bool isSourceEmpty, size_t room, Convert convert) {
    const CHostString old = std::move(string);
    if (isSourceEmpty) return 0;
    if (const int result = sizeof(Unit) == kCharSize ? string.nReserve(room + 1) : string.nReserveBytes(room + 1)) {
        return result;
    }
    const size_t written = room == 0 ? 0 : convert(std::span(static_cast<Unit*>(string.pGetBuffer()), room));
    nSetHostLength(string, written * sizeof(Unit));
    return written == 0 ? CHostString::kConversionFailed : 0;
}

}  // namespace

CHostString CHostString::Share(const void* content) noexcept {
    CHostString string = Adopt(const_cast<void*>(content));
    if (content) ++CountOf(string.content_);
    return string;
}

void CHostString::Release() noexcept {
    void* content = pDetach();
    if (content && CountOf(content)-- == 1) gMemoryService->Free(content);
}

size_t CHostString::nGetByteLength() const noexcept { return content_ ? HeaderOf(content_).length : 0; }

bool CHostString::bIsOnlyHolder() const noexcept { return content_ && CountOf(content_) < 2; }

void CHostString::EndContentAt(size_t byteLength) noexcept {
    HeaderOf(content_).length = static_cast<uint32_t>(byteLength);
    std::memset(static_cast<char*>(content_) + byteLength, 0, kCharSize);
}

int CHostString::nAllocate(size_t capacityBytes, std::string_view content) {
    const CHostString old = std::move(*this);
    if (capacityBytes == 0) return 0;
    void* fresh = nullptr;
    if (const int result = gMemoryService->nAllocate(&fresh, static_cast<uint32_t>(capacityBytes), 0)) return result;
    content_ = fresh;
    SetBytes(content.substr(0, capacityBytes));
    return 0;
}

int CHostString::nEnlarge(size_t capacityBytes) {
    if (capacityBytes <= HeaderOf(content_).capacity) return 0;
    return gMemoryService->nEnlarge(&content_, static_cast<uint32_t>(capacityBytes), 0);
}

int CHostString::nAllocCopy(size_t capacity, std::u16string_view text) {
    return capacity > kMaxLength ? kSizeOutOfRange : nAllocate(capacity * kCharSize, BytesOf(text));
}

int CHostString::nAllocCopyBytes(size_t capacity, std::string_view bytes) {
    return capacity > kMaxLength ? kSizeOutOfRange : nAllocate(capacity, bytes);
}

int CHostString::nMakeRoom(size_t capacity, size_t unitSize) {
    if (bIsOnlyHolder()) {
        if (capacity <= HeaderOf(content_).capacity / unitSize) return 0;
        return capacity > kMaxLength ? kSizeOutOfRange : nEnlarge(capacity * unitSize);
    }
    const CHostString old = std::move(*this);
    if (capacity > kMaxLength) return kSizeOutOfRange;
    const bool isText = unitSize == kCharSize;
    const int result = nAllocate(capacity * unitSize, isText ? BytesOf(old.view()) : old.bytes());
    if (isText && content_ && old.content_) HeaderOf(content_).flags = HeaderOf(old.content_).flags;
    return result;
}

int CHostString::nReserve(size_t capacity) { return nMakeRoom(capacity, kCharSize); }

int CHostString::nReserveBytes(size_t capacity) { return nMakeRoom(capacity, kByteSize); }

int CHostString::nStore(std::string_view content, size_t unitSize) {
    if (content.size() / unitSize > kMaxLength) return kSizeOutOfRange;
    if (content.empty() || !bIsOnlyHolder()) return nAllocate(content.size(), content);
    // Content from the buffer itself fits, so the buffer does not move under it.
    if (const int result = nEnlarge(content.size())) return result;
    SetBytes(content);
    return 0;
}

int CHostString::nAssign(std::u16string_view text) {
    return text.size() > kMaxLength ? kSizeOutOfRange : nStore(BytesOf(text), kCharSize);
}

int CHostString::nAssignText(std::string_view bytes) { return nStore(bytes, kByteSize); }

int CHostString::nAssignNew(std::u16string_view text) {
    Release();
    return nAssign(text);
}

int CHostString::nAppend(std::u16string_view text) {
    if (text.empty()) return 0;
    if (!content_) return nAssign(text);
    const size_t length = nGetLength();
    if (text.size() > kMaxLength || length + text.size() > kMaxLength) return kSizeOutOfRange;

    const char16_t* start = pGetText();
    const bool isOwnText = !std::less{}(text.data(), start) && std::less{}(text.data(), start + length);
    const size_t offset = isOwnText ? text.data() - start : 0;

    size_t room = length + text.size();
    if (room > HeaderOf(content_).capacity / kCharSize) room = std::clamp(length + length / 2, room, kMaxLength);
    if (const int result = nReserve(room)) return result;
    HeaderOf(content_).flags &= ~kUntouchedFlag;
    SetCharsAt(isOwnText ? view().substr(offset, text.size()) : text, length);
    return 0;
}

void CHostString::SetCharsAt(std::u16string_view text, size_t position) noexcept {
    if (!content_) return;
    std::char_traits<char16_t>::move(static_cast<char16_t*>(content_) + position, text.data(), text.size());
    EndContentAt((position + text.size()) * kCharSize);
}

void CHostString::SetBytes(std::string_view bytes) noexcept {
    if (!content_) return;
    std::char_traits<char>::move(static_cast<char*>(content_), bytes.data(), bytes.size());
    EndContentAt(bytes.size());
}

void CHostString::SetLength(size_t length) noexcept {
    if (length == 0) Release();
    if (!content_) return;
    if (length < nGetLength()) HeaderOf(content_).flags &= ~kUntouchedFlag;
    EndContentAt(length * kCharSize);
}

int CHostString::nFind(std::u16string_view pattern, size_t start) const noexcept {
    return pattern.empty() ? kNotFound : nFindTextWide(view(), pattern, start);
}

bool bAppendHostString(CHostString& target, const CHostString& source) {
    if (!target.empty()) return target.nAppend(source.view()) == 0;
    target = source;
    return true;
}

void SetHostStringFromText(CHostString& string, const char16_t* text) { string.nAssign(TextView(text)); }

int ReplaceCommasWithPoints(CHostString& string) {
    if (string.nFind(u",") == kNotFound) return 0;
    CHostString replaced;
    if (const int result = replaced.nAssign(string.view())) return result;
    auto* text = static_cast<char16_t*>(replaced.pGetBuffer());
    std::replace(text, text + replaced.nGetLength(), u',', u'.');
    string = std::move(replaced);
    return 0;
}

int nSetHostBytes(CHostString& string, const void* bytes, size_t size) {
    if (size > CHostString::kMaxLength) return CHostString::kSizeOutOfRange;
    return string.nAssignText({static_cast<const char*>(bytes), bytes ? size : 0});
}

int nSetHostBytes32(CHostString& string, uint8_t byte) {
    char bytes[32];
    std::memset(bytes, byte, sizeof bytes);
    return string.nAllocCopyBytes(sizeof bytes, {bytes, sizeof bytes});
}

int nSetHostLength(CHostString& string, size_t byteLength) {
    if (const int result = string.nReserveBytes(byteLength)) return result;
    if (string.content_) string.EndContentAt(byteLength);
    return 0;
}

int nSetHostWideText(CHostString& string, std::u16string_view text) {
    return nStoreConverted<char16_t>(string, text.empty(), text.size(),
                                     [&](std::span<char16_t> out) { return text.copy(out.data(), out.size()); });
}

int nSetHostAnsiFromWide(CHostString& string, std::u16string_view text, uint32_t codePage) {
    return nStoreConverted<char>(string, text.empty(), nWideToCodePage(codePage, text),
                                 [&](std::span<char> out) { return nWideToCodePage(codePage, text, out); });
}

int nSetHostWideFromAnsi(CHostString& string, std::string_view text, uint32_t codePage) {
    return nStoreConverted<char16_t>(string, text.empty(), nCodePageToWide(codePage, text),
                                     [&](std::span<char16_t> out) { return nCodePageToWide(codePage, text, out); });
}

int nSetHostAnsiFromUtf8(CHostString& string, std::string_view text, uint32_t codePage) {
    if (codePage == kCodePageUtf8) return string.nAllocCopyBytes(text.size(), text);
    return nStoreConverted<char>(string, text.empty(), nUtf8ToCodePage(codePage, text),
                                 [&](std::span<char> out) { return nUtf8ToCodePage(codePage, text, out); });
}

}  // namespace korvan
