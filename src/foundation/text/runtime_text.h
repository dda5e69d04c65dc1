// Comparing and mapping text by the host runtime's rules. All of it needs the runtime's text service to be bound.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "korvan/flags.h"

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

enum class TextMapping : uint32_t {
    FoldCase = 1,
    FoldAccents = 2,
    /// Map in the runtime's own locale instead of the French one.
    RuntimeLocale = 0x10000000,
};

inline constexpr Flags<TextMapping> kFoldCaseAndAccents{TextMapping::FoldCase, TextMapping::FoldAccents};

/// Maps `text` into `out`, which needs room for a terminator too. Answers the characters written before it.
size_t nMapTextInLocale(Flags<TextMapping> mapping, std::span<char16_t> out, std::u16string_view text);

/// The same, as a new text.
std::u16string MapTextInLocale(Flags<TextMapping> mapping, std::u16string_view text);

class ITextComparer;

/// The runtime's comparer, which the runtime owns.
ITextComparer* pGetTextComparer();

/// 0 when the characters differ at most in case and accents.
int nCompareCharsNoCase(ITextComparer& comparer, char16_t a, char16_t b);

/// Names that nCompareNoCase finds equal hash alike.
uint32_t nHashNameNoCase(std::u16string_view name);

}  // namespace korvan
