// The two converters between UTF-16 and a code page.
#include <climits>
#include <cstring>

#include "platform/linux/code_page_table.h"
#include "platform/linux/native.h"

using namespace korvan::native;

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kBroken = 0xFFFFFFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char16_t kHighSurrogates = 0xD800, kLowSurrogates = 0xDC00, kAfterSurrogates = 0xE000;
constexpr char kDefaultChar = '?';

/// Stores the units that fit, and counts all of them.
template <class Unit>
class COutput {
public:
    COutput(Unit* out, int capacity) : out_(out), capacity_(capacity) {}

    void Put(uint32_t unit) {
        if (length_ < capacity_) out_[length_] = static_cast<Unit>(unit);
        ++length_;
    }

    /// Takes whole blocks of ASCII from the front of the input, in a form that the compiler vectorises.
    template <class From>
    void CopyAscii(const From*& in, const From* end) {
        constexpr size_t kBlock = 8;
        while (size_t(end - in) >= kBlock) {
            From block[kBlock], bits = 0;
            std::memcpy(block, in, sizeof block);
            for (From unit : block) bits |= unit;
            if (bits >= 0x80) return;
            if (length_ + kBlock <= capacity_) {
                for (size_t i = 0; i < kBlock; ++i) out_[length_ + i] = static_cast<Unit>(block[i]);
            } else if (length_ < capacity_) {
                return;
            }
            in += kBlock;
            length_ += kBlock;
        }
    }

    int nFinish() const {
        const size_t limit = capacity_ ? capacity_ : INT_MAX;
        return length_ <= limit ? static_cast<int>(length_) : Fail(ERROR_INSUFFICIENT_BUFFER);
    }

private:
    Unit* out_;
    size_t capacity_;
    size_t length_ = 0;
};

/// Reads what follows a byte that is not ASCII. A broken sequence is taken as far as it was well formed.
char32_t ReadUtf8Sequence(uint8_t first, const uint8_t*& in, const uint8_t* end) {
    if (first < 0xC2 || first > 0xF4) return kBroken;
    const int following = first < 0xE0 ? 1 : first < 0xF0 ? 2 : 3;
    // The range of the second byte keeps out overlong forms, surrogates and what lies beyond U+10FFFF.
    uint8_t low = first == 0xE0 ? 0xA0 : first == 0xF0 ? 0x90 : 0x80;
    uint8_t high = first == 0xED ? 0x9F : first == 0xF4 ? 0x8F : 0xBF;
    char32_t point = first & (0x3F >> following);
    for (int i = 0; i < following; ++i, low = 0x80, high = 0xBF) {
        if (in == end || *in < low || *in > high) return kBroken;
        point = point << 6 | (*in++ & 0x3F);
    }
    return point;
}

/// Answers whether all of the input was valid.
bool bDecodeUtf8(const uint8_t* in, const uint8_t* end, COutput<char16_t>& out) {
    bool valid = true;
    while (out.CopyAscii(in, end), in != end) {
        for (; in != end && *in < 0x80; ++in) out.Put(*in);
        while (in != end && *in >= 0x80) {
            const uint8_t first = *in++;
            const char32_t point = ReadUtf8Sequence(first, in, end);
            if (point < kFirstSupplementary) {
                out.Put(point);
            } else if (point == kBroken) {
                valid = false;
                out.Put(kReplacement);
            } else {
                out.Put(kHighSurrogates + ((point - kFirstSupplementary) >> 10));
                out.Put(kLowSurrogates + (point & 0x3FF));
            }
        }
    }
    return valid;
}

bool bDecode(const CodePageTable& table, const uint8_t* in, const uint8_t* end, COutput<char16_t>& out) {
    bool valid = true;
    while (in != end) {
        uint16_t code = *in++;
        if (table.isLeadByte[code] && in != end && *in != 0) code = code << 8 | *in++;
        const bool mapped = table.unitOfCode[code] != CodePageTable::kUnmapped;
        out.Put(mapped ? table.unitOfCode[code] : kDefaultChar);
        valid &= mapped;
    }
    return valid;
}

char32_t ReadCodePoint(const char16_t*& in, const char16_t* end) {
    const char16_t unit = *in++;
    if (unit < kHighSurrogates || unit >= kAfterSurrogates) return unit;
    if (unit >= kLowSurrogates || in == end || *in < kLowSurrogates || *in >= kAfterSurrogates) return kReplacement;
    return kFirstSupplementary + ((unit - kHighSurrogates) << 10) + (*in++ - kLowSurrogates);
}

void EncodeUtf8(const char16_t* in, const char16_t* end, COutput<char>& out) {
    while (out.CopyAscii(in, end), in != end) {
        for (; in != end && *in < 0x80; ++in) out.Put(*in);
        while (in != end && *in >= 0x80) {
            const char32_t point = ReadCodePoint(in, end);
            int following = point < 0x800 ? 1 : point < kFirstSupplementary ? 2 : 3;
            out.Put(0xFF80 >> following | point >> 6 * following);
            while (following--) out.Put(0x80 | (point >> 6 * following & 0x3F));
        }
    }
}

/// The best fit of a Latin letter is the letter without its accent.
uint16_t nBestFitOf(char16_t unit) {
    constexpr char16_t kFirstLetter = 0xC0;
    constexpr std::string_view kPlainLetters =
        "AAAAAAACEEEEIIII?NOOOOO?OUUUUY??aaaaaaaceeeeiiii?nooooo?ouuuuy?y"
        "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKk?LlLlLl?"
        "?LlNnNnNn???OoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZz?";
    const size_t index = unit - kFirstLetter;
    return index < kPlainLetters.size() && kPlainLetters[index] != '?' ? kPlainLetters[index]
                                                                       : CodePageTable::kUnmapped;
}

/// Answers whether the default character was used.
bool bEncode(const CodePageTable& table, std::u16string_view text, bool bestFit, char defaultChar, COutput<char>& out) {
    bool usedDefault = false;
    for (const char16_t unit : text) {
        uint16_t code = table.codeOfUnit[unit];
        if (code == CodePageTable::kUnmapped && bestFit) code = nBestFitOf(unit);
        if (code == CodePageTable::kUnmapped) {
            code = static_cast<uint8_t>(defaultChar);
            usedDefault = true;
        }
        if (code > 0xFF) out.Put(code >> 8);
        out.Put(code);
    }
    return usedDefault;
}

/// The input of a converter; a negative length takes in the terminator. Empty when the arguments are not valid.
template <class Unit>
std::basic_string_view<Unit> InputOf(const Unit* text, int length, const void* out, int capacity) {
    if (!text || capacity < 0 || (capacity > 0 && !out)) return {};
    return {text, length < 0 ? std::char_traits<Unit>::length(text) + 1 : length};
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* bytes, int length, char16_t* out,
                        int capacity) noexcept {
    const std::string_view input = InputOf(bytes, length, out, capacity);
    const CodePageTable* table = codePage == CP_UTF8 ? nullptr : pFindCodePage(codePage);
    if (input.empty() || (!table && codePage != CP_UTF8)) return Fail(ERROR_INVALID_PARAMETER);

    const auto* in = reinterpret_cast<const uint8_t*>(input.data());
    const uint8_t* end = in + input.size();
    COutput output(out, capacity);
    const bool valid = table ? bDecode(*table, in, end, output) : bDecodeUtf8(in, end, output);
    return valid || !(flags & MB_ERR_INVALID_CHARS) ? output.nFinish() : Fail(ERROR_NO_UNICODE_TRANSLATION);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* text, int length, char* out, int capacity,
                        const char* defaultChar, BOOL* usedDefault) noexcept {
    const std::u16string_view input = InputOf(text, length, out, capacity);
    const CodePageTable* table = codePage == CP_UTF8 ? nullptr : pFindCodePage(codePage);
    if (input.empty() || (!table && codePage != CP_UTF8)) return Fail(ERROR_INVALID_PARAMETER);

    COutput output(out, capacity);
    bool replaced = false;
    if (table) {
        const bool bestFit = !(flags & WC_NO_BEST_FIT_CHARS);
        replaced = bEncode(*table, input, bestFit, defaultChar ? *defaultChar : kDefaultChar, output);
    } else {
        EncodeUtf8(input.data(), input.data() + input.size(), output);
    }
    if (usedDefault) *usedDefault = replaced;
    return output.nFinish();
}
