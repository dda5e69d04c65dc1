#include "foundation/text/like_patterns.h"

namespace korvan {
namespace {

/// How many escape characters go before a wildcard that came with one.
size_t nEscapesBeforeEscaped(bool escapeIsText, bool wildcardIsText) {
    return !escapeIsText ? 1 : wildcardIsText ? 3 : 2;
}

template <class Char>
std::basic_string<Char> EscapePattern(std::basic_string_view<Char> pattern, Char escape, Flags<PatternEscape> options) {
    using enum PatternEscape;
    const auto isText = [&](Char c) {
        return (c == '%' && options.has(EscapePercent)) || (c == '_' && options.has(EscapeUnderscore));
    };

    std::basic_string<Char> out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const Char c = pattern[i];
        const bool isLast = i + 1 == pattern.size();
        const Char next = isLast ? Char() : pattern[i + 1];
        // A quote may be the escape character, and is one before it is a quote.
        if (c == '\'' && c != escape) {
            out.append(options.has(DoubleQuotes) ? 2 : 1, c);
        } else if (c == escape && (next == '%' || next == '_')) {
            const bool escapeIsText = options.has(next == '%' ? EscapeEscapedPercent : EscapeEscapedUnderscore);
            out.append(nEscapesBeforeEscaped(escapeIsText, isText(next)), escape) += pattern[++i];
        } else if (c == escape && !isLast && next == escape) {
            out.append(options.has(DoubleEscapePairs) ? 4 : 2, pattern[++i]);
        } else if (c == escape || (c == '\\' && options.has(DoubleBackslashes))) {
            out.append(2, c);
        } else {
            out.append(isText(c) ? 1 : 0, escape) += c;
        }
    }
    return out;
}

}  // namespace

std::u16string EscapePatternWide(std::u16string_view pattern, char16_t escape, Flags<PatternEscape> options) {
    return EscapePattern(pattern, escape, options);
}

std::string EscapePatternAnsi(std::string_view pattern, char escape) { return EscapePattern(pattern, escape, {}); }

template <class Char>
void UnescapeQuotes(std::basic_string<Char>& text) {
    // Pairs are taken from the end, so the text is packed towards the end too.
    size_t kept = text.size();
    for (size_t unread = text.size(); unread > 0;) {
        const Char c = text[--unread];
        if (c == '\'' && unread > 0 && (text[unread - 1] == '\'' || text[unread - 1] == '\\')) --unread;
        text[--kept] = c;
    }
    text.erase(0, kept);
}

template void UnescapeQuotes(std::string&);
template void UnescapeQuotes(std::u16string&);

std::u16string TranslateLikeEscapes(std::u16string_view pattern, const LiteralWildcard& percent,
                                    const LiteralWildcard& underscore, char16_t escape, std::u16string_view escaped) {
    std::u16string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const bool escapesNext = pattern[i] == escape && i + 1 < pattern.size();
        if (escapesNext && (pattern[i + 1] == u'%' || pattern[i + 1] == u'_')) {
            const LiteralWildcard& literal = pattern[++i] == u'%' ? percent : underscore;
            out.append(literal.prefix).append(literal.text).append(literal.suffix);
            continue;
        }
        if (escapesNext && pattern[i + 1] == escape && !escaped.empty()) {
            out.append(escaped);
            ++i;
            continue;
        }
        if (escapesNext && pattern[i + 1] == escape) ++i;
        out += pattern[i];
    }
    return out;
}

}  // namespace korvan
