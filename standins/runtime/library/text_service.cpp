#include "standins/runtime/library/text_service.h"

#include <string_view>

#include "korvan/flags.h"

namespace korvan::runtime {
namespace {

/// Every `step`-th character from `first` to `last` is a small letter, whose capital lies `offset` away.
struct CaseRange {
    char16_t first, last;
    int step, offset;
};

constexpr CaseRange kSmallLetters[] = {
    {u'a', u'z', 1, -32},   {0xE0, 0xF6, 1, -32},   {0xF8, 0xFE, 1, -32},   {0xFF, 0xFF, 1, 121},
    {0x101, 0x12F, 2, -1},  {0x133, 0x137, 2, -1},  {0x13A, 0x148, 2, -1},  {0x14B, 0x177, 2, -1},
    {0x17A, 0x17E, 2, -1},  {0x3AC, 0x3AC, 1, -38}, {0x3AD, 0x3AF, 1, -37}, {0x3B1, 0x3C1, 1, -32},
    {0x3C2, 0x3C2, 1, -31}, {0x3C3, 0x3CB, 1, -32}, {0x3CC, 0x3CC, 1, -64}, {0x3CD, 0x3CE, 1, -63},
    {0x430, 0x44F, 1, -32}, {0x450, 0x45F, 1, -80},
};

/// The letter without its accent for each character from `first` on; a point for one that has no accent.
struct AccentBlock {
    char16_t first;
    std::u16string_view bases;
};

constexpr AccentBlock kAccentedLetters[] = {
    {0xC0,
     u"AAAAAA.CEEEEIIII.NOOOOO..UUUUY..aaaaaa.ceeeeiiii.nooooo..uuuuy.y"
     u"AaAaAaCcCcCcCcDd..EeEeEeEeEeGgGgGgGgHh..IiIiIiIiI...JjKk.LlLlLl."
     u"...NnNnNn...OoOoOo..RrRrRrSsSsSsSsTtTt..UuUuUuUuUuUuWwYyYZzZzZz"},
    {0x386,
     u"Α.ΕΗΙ.Ο.ΥΩι.........................ΙΥαεηιυ....................."
     u"....ιυουω"},
};

constexpr char16_t kFirstCombiningMark = 0x300, kLastCombiningMark = 0x36F;
constexpr char16_t kFirstNonAscii = 0x80;

char16_t nToUpper(char16_t c) {
    for (const CaseRange& range : kSmallLetters) {
        if (c < range.first) break;
        if (c <= range.last && (c - range.first) % range.step == 0) return static_cast<char16_t>(c + range.offset);
    }
    return c;
}

char16_t nWithoutAccent(char16_t c) {
    for (const auto& [first, bases] : kAccentedLetters) {
        const size_t index = c - first;
        if (index < bases.size() && bases[index] != u'.') return bases[index];
    }
    return c;
}

/// Reads a text as it is after folding. Comparing and mapping both go through it, which keeps them in agreement.
class CFoldedReader {
public:
    static constexpr int32_t kEnd = -1;

    CFoldedReader(const char16_t* text, int32_t length, uint32_t folds) : folds_(folds) {
        if (text) rest_ = length < 0 ? std::u16string_view(text) : std::u16string_view(text, length);
    }

    int32_t nNext() {
        while (!rest_.empty()) {
            char16_t c = rest_.front();
            rest_.remove_prefix(1);
            // ASCII has no accents, and only its small letters change case.
            if (c < kFirstNonAscii) return folds_.has(TextFold::Case) && c >= u'a' && c <= u'z' ? c - 32 : c;
            if (folds_.has(TextFold::Accents)) {
                if (c >= kFirstCombiningMark && c <= kLastCombiningMark) continue;
                c = nWithoutAccent(c);
            }
            return folds_.has(TextFold::Case) ? nToUpper(c) : c;
        }
        return kEnd;
    }

private:
    std::u16string_view rest_;
    Flags<TextFold> folds_;
};

}  // namespace

int32_t CTextService::nCompare(uint32_t, uint32_t folds, const char16_t* a, int32_t lengthA, const char16_t* b,
                               int32_t lengthB) {
    CFoldedReader readerA(a, lengthA, folds), readerB(b, lengthB, folds);
    for (;;) {
        const int32_t charA = readerA.nNext(), charB = readerB.nNext();
        if (charA != charB) return charA < charB ? -1 : 1;
        if (charA == CFoldedReader::kEnd) return 0;
    }
}

char16_t CTextService::nMapChar(CharacterMapping mapping, char16_t character) {
    return mapping == CharacterMapping::Upper ? nToUpper(character) : character;
}

int32_t CTextService::nMapText(uint32_t, uint32_t folds, const char16_t* text, int32_t length, char16_t* out,
                               int32_t capacity) {
    if (capacity < 1) return 0;
    CFoldedReader reader(text, length, folds);
    int32_t written = 0;
    for (int32_t c = reader.nNext(); c != CFoldedReader::kEnd && written < capacity - 1; c = reader.nNext()) {
        out[written++] = static_cast<char16_t>(c);
    }
    out[written] = 0;
    return written;
}

int32_t CTextService::nCompareChars(uint32_t locale, uint32_t folds, char16_t a, char16_t b) {
    return nCompare(locale, folds, &a, 1, &b, 1);
}

}  // namespace korvan::runtime
