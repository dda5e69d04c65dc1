// Conversions between UTF-16, UTF-32, UTF-8 and the Windows code pages.
//
// A conversion into a caller's buffer answers the units written, and with an empty buffer the units needed. It adds no
// terminator. It answers 0 when it fails, which for a page that Windows converts includes a buffer that is too short.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvan {

inline constexpr uint32_t kCodePageSystem = 0;
inline constexpr uint32_t kCodePageWestern = 1252;
inline constexpr uint32_t kCodePageUtf8 = 65001;
// The driver converts these three itself.
inline constexpr uint32_t kCodePageUtf16 = 1200;
inline constexpr uint32_t kCodePageUtf16BigEndian = 1201;
inline constexpr uint32_t kCodePageUtf32 = 12000;

/// The code page of a Windows character set; kCodePageSystem when it has none of its own.
uint32_t nCodePageOfCharset(uint32_t charset);

size_t nWideToCodePage(uint32_t codePage, std::u16string_view text, std::span<char> out = {});
size_t nCodePageToWide(uint32_t codePage, std::string_view bytes, std::span<char16_t> out = {});

/// The converted text; empty when the conversion fails.
std::string WideToCodePage(uint32_t codePage, std::u16string_view text);
std::u16string CodePageToWide(uint32_t codePage, std::string_view bytes);

/// The same through Windows alone, telling failure (`out` is emptied) from an empty text. `flags` are those of
/// MultiByteToWideChar.
bool bWideToMultiByteAlloc(std::u16string_view text, uint32_t codePage, std::string& out);
bool bMultiByteToWideAlloc(std::string_view bytes, uint32_t codePage, std::u16string& out, uint32_t flags = 0);

/// These two fill the rest of `out` with zeros. A short buffer cuts the text where it is ASCII and fails elsewhere.
/// From UTF-8 to UTF-8 they copy whole characters, and keep the last byte of `out` for a terminator.
size_t nUtf8ToCodePage(uint32_t codePage, std::string_view utf8, std::span<char> out = {});
size_t nCodePageToUtf8(uint32_t codePage, std::string_view bytes, std::span<char> out = {});

/// Whether the unit is the first half of a character beyond U+FFFF.
constexpr bool bIsHighSurrogate(char16_t unit) { return (unit & 0xFC00) == 0xD800; }

/// These two copy an unpaired surrogate as it is, stop when `out` is full, and never write half of a pair.
size_t nUtf16ToUtf32(std::u16string_view text, std::span<char32_t> out = {});
size_t nUtf32ToUtf16(std::u32string_view text, std::span<char16_t> out = {});

/// The unit as it is for kCodePageUtf16, and with its bytes swapped for any other page.
constexpr char16_t wUtf16ByteOrder(uint32_t codePage, char16_t unit) {
    return codePage == kCodePageUtf16 ? unit : static_cast<char16_t>(unit << 8 | unit >> 8);
}

/// One character; `fallback` when the page has no single character for it.
char16_t wAnsiCharToWide(char byte, char16_t fallback, uint32_t codePage);
char nWideCharToAnsi(char16_t unit, char fallback, uint32_t codePage);

/// Windows-1252 by the driver's own table. The five undefined bytes keep their number.
char16_t wCp1252ToUnicode(char byte);
size_t nCp1252ToWide(std::string_view bytes, std::span<char16_t> out = {});

/// Whether the page has every character of the text, without resorting to a look-alike.
bool bFitsCodePage(std::u16string_view text, uint32_t codePage);

}  // namespace korvan
