#include "foundation/text/runtime_text.h"

#include <algorithm>
#include <array>

#include "foundation/runtime_services.h"
#include "foundation/text/code_pages.h"
#include "foundation/text/plain_text.h"

namespace korvan {
namespace {

constexpr int32_t kUpToTerminator = -1;

/// Work space, which is on the stack for texts as short as names are.
class CScratchText {
public:
    explicit CScratchText(size_t size) : onHeap_(size > kStackSize ? size : 0, u'\0') {
        room_ = {size > kStackSize ? onHeap_.data() : onStack_.data(), size};
    }
    /// A zero-terminated copy, which is how the service takes its texts.
    explicit CScratchText(std::u16string_view text) : CScratchText(text.size() + 1) { nCopyWideText(room_, text); }
    CScratchText(const CScratchText&) = delete;

    std::span<char16_t> room() { return room_; }
    const char16_t* data() const { return room_.data(); }

private:
    static constexpr size_t kStackSize = 512;

    std::array<char16_t, kStackSize> onStack_;
    std::u16string onHeap_;
    std::span<char16_t> room_;
};

// Folding may spell a ligature out, and a text that was cut would no longer map as its equals do.
size_t nRoomForMapping(std::u16string_view text) { return 3 * text.size() + 1; }

}  // namespace

uint32_t nGetRuntimeCharset() {
    constexpr uint32_t kUnspecifiedCharset = 127;
    const uint32_t charset = gTextService->nGetCharset();
    return charset == kUnspecifiedCharset ? 0 : charset;
}

uint32_t nGetRuntimeCodePage() { return gTextService->nGetCodePage(); }

bool bAnsiToWideRuntimeCodePage(std::string_view text, std::u16string& out) {
    return bMultiByteToWideAlloc(text, nGetRuntimeCodePage(), out);
}

void ToUpperInPlace(std::span<char16_t> text) {
    for (char16_t& character : text) character = gTextService->nMapChar(CharacterMapping::Upper, character);
}

int nCompareNoCase(std::u16string_view a, std::u16string_view b) {
    return gTextService->nCompare(kLocaleUserDefault, kFoldCaseAndAccents, CScratchText(a).data(), kUpToTerminator,
                                  CScratchText(b).data(), kUpToTerminator);
}

size_t nMapTextInLocale(uint32_t folds, std::span<char16_t> out, std::u16string_view text) {
    if (out.empty()) return 0;
    const uint32_t locale = (folds & kMapInRuntimeLocale) ? gTextService->nGetLocale() : kLocaleFrench;
    const auto capacity = static_cast<int32_t>(std::min<size_t>(out.size(), INT32_MAX));
    const int32_t written = gTextService->nMapText(locale, folds & ~kMapInRuntimeLocale, CScratchText(text).data(),
                                                   kUpToTerminator, out.data(), capacity);
    return std::clamp(written, 0, capacity - 1);
}

std::u16string MapTextInLocale(uint32_t folds, std::u16string_view text) {
    CScratchText mapped(nRoomForMapping(text));
    return {mapped.data(), nMapTextInLocale(folds, mapped.room(), text)};
}

ITextComparer* pGetTextComparer() { return gTextService->pGetComparer(); }

int nCompareCharsNoCase(ITextComparer& comparer, char16_t a, char16_t b) {
    return comparer.nCompareChars(kLocaleUserDefault, kFoldCaseAndAccents, a, b);
}

uint32_t nHashNameNoCase(std::u16string_view name) {
    CScratchText mapped(nRoomForMapping(name));
    const size_t length = nMapTextInLocale(kFoldCaseAndAccents, mapped.room(), name);
    uint32_t hash = 5381;
    for (char16_t character : mapped.room().first(length)) hash = hash * 33 + character;
    return hash;
}

}  // namespace korvan
