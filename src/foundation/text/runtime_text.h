// Comparing and mapping text by the host runtime's rules. All of it needs the runtime's text service to be bound.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "korvan/services.h"

namespace korvan {

/// The runtime's character set, for nCodePageOfCharset.
uint32_t nGetRuntimeCharset();

/// The code page of the runtime's 8-bit text.
uint32_t nGetRuntimeCodePage();

/// Converts 8-bit text of the runtime's code page. An empty text succeeds.
bool bAnsiToWideRuntimeCodePage(std::string_view text, std::u16string& out);

/// One character for one.
void ToUpperInPlace(std::span<char16_t> text);

/// 0 when the texts differ at most in case and accents.
int nCompareNoCase(std::u16string_view a, std::u16string_view b);

/// Added to the TextFold bits of a mapping: map in the runtime's own locale instead of the French one.
inline constexpr uint32_t kMapInRuntimeLocale = 0x10000000;

/// Maps `text` into `out`, which needs room for a terminator too. Answers the characters written before it.
size_t nMapTextInLocale(uint32_t folds, std::span<char16_t> out, std::u16string_view text);

/// The same, as a new text.
std::u16string MapTextInLocale(uint32_t folds, std::u16string_view text);

/// The runtime's comparer, which the runtime owns.
ITextComparer* pGetTextComparer();

/// 0 when the characters differ at most in case and accents.
int nCompareCharsNoCase(ITextComparer& comparer, char16_t a, char16_t b);

/// Names that nCompareNoCase finds equal hash alike.
uint32_t nHashNameNoCase(std::u16string_view name);

}  // namespace korvan
