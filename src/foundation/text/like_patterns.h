// Rewriting of SQL LIKE patterns. The host puts its escape character only before "%", "_" and itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "korvan/flags.h"

namespace korvan {

enum class PatternEscape : uint32_t {
    DoubleQuotes = 0x01,
    /// Counts only when the backslash is not the escape character.
    DoubleBackslashes = 0x02,
    EscapePercent = 0x04,
    EscapeUnderscore = 0x08,
    /// An escape character before that wildcard is plain text, and so is doubled.
    EscapeEscapedPercent = 0x10,
    EscapeEscapedUnderscore = 0x20,
    DoubleEscapePairs = 0x40,
};

/// Every option: turns a plain text into a pattern that matches just that text, ready to stand between quotes.
inline constexpr Flags<PatternEscape> kEscapeEverything{0x7Fu};

/// Doubles each escape character that escapes nothing, so that an ESCAPE clause reads it literally, and does what the
/// options ask besides.
std::u16string EscapePatternWide(std::u16string_view pattern, char16_t escape, Flags<PatternEscape> options = {});
std::string EscapePatternAnsi(std::string_view pattern, char escape);

/// Turns each doubled quote, and each backslash and quote, into one quote.
template <class Char>
void UnescapeQuotes(std::basic_string<Char>& text);

/// How a dialect writes a wildcard that stands for itself, such as "[", "%", "]".
struct LiteralWildcard {
    std::u16string_view prefix, text, suffix;
};

/// Replaces the escaped wildcards by a dialect's forms, and each doubled escape character by one, or by `escaped` when
/// that is given.
std::u16string TranslateLikeEscapes(std::u16string_view pattern, const LiteralWildcard& percent,
                                    const LiteralWildcard& underscore, char16_t escape,
                                    std::u16string_view escaped = {});

}  // namespace korvan
