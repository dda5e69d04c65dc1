#include "standins/ado/backend/text.h"

#include <algorithm>
#include <bit>
#include <new>

#include "standins/ado/backend/provider_error.h"

namespace korvan::adostandin {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kFirstPaired = 0x10000;
constexpr char32_t kLastCharacter = 0x10FFFF;

// Objects rather than functions, so that the scans that take them are compiled with the test inside.
constexpr auto bIsAscii = [](char c) { return (c & 0x80) == 0; };
constexpr auto bIsContinuation = [](char c) { return (c & 0xC0) == 0x80; };
bool bIsSurrogate(char32_t c) { return (c & ~0x7FFu) == kHighSurrogates; }
char LowerOf(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// Takes the first character off a text that is not empty.
char32_t TakeCharacter(std::string_view& text) {
    constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, kFirstPaired};
    const auto lead = static_cast<uint8_t>(text.front());
    const int length = std::countl_one(lead);
    text.remove_prefix(1);
    if (length == 0) return lead;
    if (length == 1 || length > 4) return kReplacement;
    char32_t c = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i, text.remove_prefix(1)) {
        if (text.empty() || !bIsContinuation(text.front())) return kReplacement;
        c = c << 6 | (text.front() & 0x3F);
    }
    return c < kSmallestOfLength[length] || c > kLastCharacter || bIsSurrogate(c) ? kReplacement : c;
}

char32_t TakeCharacter(std::u16string_view& text) {
    const char32_t first = text.front();
    text.remove_prefix(1);
    if (!bIsSurrogate(first)) return first;
    if (first >= kLowSurrogates || text.empty() || (text.front() & ~0x3FFu) != kLowSurrogates) {
        throw CProviderError(ado::kDbCannotConvertValue, "The text holds half a surrogate pair.", "22021");
    }
    const char32_t second = text.front();
    text.remove_prefix(1);
    return kFirstPaired + ((first - kHighSurrogates) << 10 | (second - kLowSurrogates));
}

/// Writes the UTF-16 of a character at `out` as units of type `Unit`, and answers where it ends.
template <class Unit, class Out>
Out PutUtf16(char32_t c, Out out) {
    if (c < kFirstPaired) {
        *out++ = static_cast<Unit>(c);
    } else {
        *out++ = static_cast<Unit>(kHighSurrogates + ((c - kFirstPaired) >> 10));
        *out++ = static_cast<Unit>(kLowSurrogates + (c & 0x3FF));
    }
    return out;
}

/// A BSTR of so many units, which are still to be written.
BSTR AllocatedBstr(size_t units) {
    BSTR result = SysAllocStringLen(nullptr, static_cast<UINT>(units));
    if (!result) throw std::bad_alloc();
    return result;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    // The usual text, ASCII, is the same in UTF-8.
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) return {text.begin(), text.end()};
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const char32_t c = TakeCharacter(text);
        int following = c < 0x80 ? 0 : c < 0x800 ? 1 : c < kFirstPaired ? 2 : 3;
        result += static_cast<char>(following ? 0xFF80 >> following | c >> 6 * following : c);
        while (following-- > 0) result += static_cast<char>(0x80 | (c >> 6 * following & 0x3F));
    }
    return result;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string result;
    result.reserve(text.size());
    while (!text.empty()) PutUtf16<char16_t>(TakeCharacter(text), std::back_inserter(result));
    return result;
}

BSTR NewBstr(std::string_view text) {
    // The usual text, ASCII, has a unit for each byte, and is checked as it is copied.
    BSTR result = AllocatedBstr(text.size());
    unsigned char seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        seen |= static_cast<unsigned char>(text[i]);
        result[i] = static_cast<OLECHAR>(static_cast<unsigned char>(text[i]));
    }
    if (bIsAscii(static_cast<char>(seen))) return result;
    // Any other text is measured first, so that it is written once, into a string of its length.
    SysFreeString(result);
    size_t units = 0;
    for (std::string_view rest = text; !rest.empty();) units += TakeCharacter(rest) < kFirstPaired ? 1 : 2;
    result = AllocatedBstr(units);
    OLECHAR* end = result;
    while (!text.empty()) end = PutUtf16<OLECHAR>(TakeCharacter(text), end);
    return result;
}

size_t nCountCharacters(std::string_view text) {
    return text.size() - std::count_if(text.begin(), text.end(), bIsContinuation);
}

bool bEqualsNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return LowerOf(x) == LowerOf(y); });
}

std::string ToLower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = LowerOf(c);
    return result;
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

std::string Quoted(std::string_view text, char quote) {
    std::string result(1, quote);
    for (char c : text) result.append(c == quote ? 2 : 1, c);
    return result += quote;
}

std::string Unquoted(std::string_view text) {
    std::string result;
    for (size_t i = 1; i + 1 < text.size(); i += text[i] == text.back() ? 2 : 1) result += text[i];
    return result;
}

size_t nFindQuotationEnd(std::string_view text, size_t start, char closing) {
    for (size_t i = start + 1; (i = text.find(closing, i)) != text.npos; i += 2) {
        if (i + 1 == text.size() || text[i + 1] != closing) return i + 1;
    }
    return text.npos;
}

}  // namespace korvan::adostandin
