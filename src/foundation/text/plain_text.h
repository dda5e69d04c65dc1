// Operations on borrowed texts and on fixed buffers. None allocates, and none needs the host runtime.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace korvan {

/// What a search answers when there is no match.
inline constexpr int kNotFound = -1;

/// A zero-terminated text as a view; null is the empty text.
template <class Char>
constexpr std::basic_string_view<Char> TextView(const Char* text) {
    return text ? std::basic_string_view<Char>(text) : std::basic_string_view<Char>();
}

/// The length up to the terminator, reading at most `limit` characters. Null is the empty text.
template <class Char>
constexpr size_t nTextLengthMax(const Char* text, size_t limit) {
    size_t length = 0;
    while (text && length < limit && text[length] != 0) ++length;
    return length;
}

/// The text up to its terminator, or its first `limit` characters when it has none among them.
template <class Char>
constexpr std::basic_string_view<Char> TextView(const Char* text, size_t limit) {
    return {text, nTextLengthMax(text, limit)};
}

/// The same for a counted text.
template <class Char>
constexpr std::basic_string_view<Char> UpToZero(std::basic_string_view<Char> text) {
    return text.substr(0, text.find(Char{}));
}

/// Copies as much of `text` as fits before a terminator, and answers that count. An empty `out` receives nothing.
size_t nCopyWideText(std::span<char16_t> out, std::u16string_view text);
size_t nCopyAnsiText(std::span<char> out, std::string_view text);

/// Appends to the zero-terminated text in `buffer`, cut to fit. Answers the characters appended.
size_t nAppendWideText(std::span<char16_t> buffer, std::u16string_view text);

constexpr bool bIsDigit(int character) { return character >= '0' && character <= '9'; }
constexpr int nDigitValue(int character) { return character - '0'; }

/// White space as Unicode has it, not the blank alone.
bool bIsWhiteSpace(char16_t character);

/// The text without its leading, or its trailing, white space.
[[nodiscard]] std::u16string_view TrimLeftSpacesWide(std::u16string_view text);
[[nodiscard]] std::u16string_view TrimRightSpacesWide(std::u16string_view text);

/// Position of the first match at or after `from`, in exact case, or kNotFound. Nothing is found in an empty text.
int nFindTextWide(std::u16string_view text, std::u16string_view wanted, size_t from = 0);
int nFindTextAnsi(std::string_view text, std::string_view wanted, size_t from = 0);
inline int nFindChar(std::u16string_view text, char16_t wanted, size_t from = 0) {
    return nFindTextWide(text, {&wanted, 1}, from);
}
inline int nFindCharAnsi(std::string_view text, char wanted, size_t from = 0) {
    return nFindTextAnsi(text, {&wanted, 1}, from);
}
inline int nFindQuoteWide(std::u16string_view text, size_t from = 0) { return nFindChar(text, u'\'', from); }

/// Token number `index` (from 0) of `text` split at `separator`; false when there are fewer tokens.
bool bFindToken(std::u16string_view text, size_t index, std::u16string_view separator, std::u16string_view& token);
inline bool bFindDotPart(std::u16string_view text, size_t index, std::u16string_view& part) {
    return bFindToken(text, index, u".", part);
}

/// Ordinal comparison with A-Z folded to a-z: negative, 0 or positive.
int nCompareStringsNoCase(std::u16string_view a, std::u16string_view b);

/// Whether two texts differ at most in the case of A-Z, as keywords and provider names may.
inline bool bEqualsAsciiNoCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && nCompareStringsNoCase(a, b) == 0;
}

inline bool bStartsWithAsciiNoCase(std::u16string_view text, std::u16string_view start) {
    return bEqualsAsciiNoCase(text.substr(0, start.size()), start);
}

/// Whether `wanted` occurs anywhere in `text`, with A-Z folded to a-z. An empty `wanted` occurs in every text.
bool bContainsAsciiNoCase(std::u16string_view text, std::u16string_view wanted);

inline bool bEndsWithAsciiNoCase(std::u16string_view text, std::u16string_view end) {
    return text.size() >= end.size() && bEqualsAsciiNoCase(text.substr(text.size() - end.size()), end);
}

}  // namespace korvan
