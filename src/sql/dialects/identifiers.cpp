/*
 * Splits names into quoted and plain parts, decides whether a name can stand in SQL as it is, and
 * puts quotes around one that cannot. bIsWellFormedName does the splitting, and the two tests for
 * quoting build on it. QuotedName doubles a closing quote inside a name and nQuotedLength reads
 * the doubled one as part of it, so the two must change together.
 */
#include "sql/dialects/identifiers.h"

#include <algorithm>
#include <utility>

namespace korvan {
namespace {

/// Beyond ASCII, all but these count as letters: spaces, punctuation and symbols, some of which a code page turns into
/// quotes or operators.
constexpr std::pair<char16_t, char16_t> kNonLetters[] = {
    {0x0080, 0x00A9}, {0x00AB, 0x00B4}, {0x00B6, 0x00B9}, {0x00BB, 0x00BF}, {0x00D7, 0x00D7},
    {0x00F7, 0x00F7}, {0x02B9, 0x02FF}, {0x037E, 0x037E}, {0x1680, 0x1680}, {0x2000, 0x2BFF},
    {0x2E00, 0x2E7F}, {0x3000, 0x3004}, {0x3008, 0x3020}, {0xFE10, 0xFE6F}, {0xFEFF, 0xFF0F},
    {0xFF1A, 0xFF20}, {0xFF3B, 0xFF3E}, {0xFF40, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFE0, 0xFFFF},
};

size_t nQuotedPartLength(std::u16string_view name, IdentifierQuotes quotes) {
    if (!quotes.empty()) return nQuotedLength(name, quotes);
    // The three styles open with different characters, so at most one length is not 0 and the
    // maximum picks it.
    return std::max(
        {nQuotedLength(name, kDoubleQuotes), nQuotedLength(name, kBrackets), nQuotedLength(name, kBackticks)});
}

// Stops at the first character that needs quotes, and also at a "." or "@"; 0 means that no plain
// part starts here.
size_t nPlainPartLength(std::u16string_view name, IdentifierQuotes quotes) {
    // Where names are quoted with backticks, "#" starts a comment (MySQL) or a date (Access).
    const bool hashIsPlain = quotes.opening != kBackticks.opening;
    const auto isPlain = [&](char16_t c) { return bIsNameCharacter(c) || (c == u'#' && hashIsPlain); };
    return std::find_if_not(name.begin(), name.end(), isPlain) - name.begin();
}

}  // namespace

bool bIsNameCharacter(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || bIsDigit(c) || c == u'_' || c == u'$';
    // Both ends of a range count: é (U+00E9) lies in none and is a letter, × (U+00D7) has a range
    // of its own and is not.
    return std::none_of(std::begin(kNonLetters), std::end(kNonLetters),
                        [c](auto range) { return c >= range.first && c <= range.second; });
}

// The length with both quotes, or 0 when the text does not open with one or never closes it. For
// [a]]b].c in brackets it is 6: the "]]" is stepped over as a character of the name.
size_t nQuotedLength(std::u16string_view text, IdentifierQuotes quotes) {
    if (quotes.opening.empty() || quotes.closing.empty() || !text.starts_with(quotes.opening)) return 0;
    for (size_t at = quotes.opening.size();; at += quotes.closing.size()) {
        at = text.find(quotes.closing, at);
        if (at == text.npos) return 0;
        at += quotes.closing.size();
        if (!text.substr(at).starts_with(quotes.closing)) return at;
    }
}

bool bIsWellFormedName(std::u16string_view name, IdentifierQuotes quotes, bool allowLink) {
    name = UpToZero(name);
    for (;;) {
        size_t length = nQuotedPartLength(name, quotes);
        if (length == 0) length = nPlainPartLength(name, quotes);
        // Refuses an empty name and an empty part, as in "table." or "a...b", and a character that
        // neither kind of part accepts.
        if (length == 0) return false;
        name.remove_prefix(length);
        if (name.empty()) return true;
        // With `allowLink`, Oracle's "table@link" counts as two parts.
        if (name.front() != u'.' && !(allowLink && name.front() == u'@')) return false;
        // "database..table" leaves the schema out.
        name.remove_prefix(name.starts_with(u"..") ? 2 : 1);
    }
}

// Oracle's rule: true for a name that is malformed as it stands, and for some well-formed ones
// that Oracle would still refuse.
bool bNameNeedsQuoting(std::u16string_view name) {
    name = UpToZero(name);
    if (name.empty()) return false;
    // Oracle knows neither brackets nor backticks.
    if (!bIsWellFormedName(name, kDoubleQuotes, /*allowLink=*/true)) return true;
    if (name.front() == u'"') return false;
    // Oracle's plain names start with a letter, so "_x" needs quotes although bIsNameCharacter
    // takes the underscore. The reserved words are compared with the whole name.
    return name.front() == u'_' || name.find_first_of(u" \u00B0-") != name.npos || bEqualsAsciiNoCase(name, u"GROUP") ||
           bEqualsAsciiNoCase(name, u"OPTION");
}

// The first part must be quoted, while later ones may be plain: with double quotes "a".b passes,
// and "a"b fails for want of a dot.
bool bIsAlreadyQuoted(std::u16string_view name, IdentifierQuotes quotes) {
    return !quotes.opening.empty() && name.starts_with(quotes.opening) &&
           bIsWellFormedName(name, quotes, /*allowLink=*/false);
}

// Treats the name as a single part: a dot in it ends up inside the quotes.
CWideString QuotedName(std::u16string_view name, IdentifierQuotes quotes) {
    if (quotes.opening.empty()) quotes = kDoubleQuotes;
    if (quotes.closing.empty()) quotes.closing = quotes.opening;
    name = UpToZero(name);

    CWideString quoted = quotes.opening;
    // Copies up to and including each closing quote, adds a second one and goes on behind it, so
    // the added quote is not found again: a]b in brackets becomes [a]]b].
    for (size_t at; (at = name.find(quotes.closing)) != name.npos; name.remove_prefix(at + quotes.closing.size())) {
        quoted += name.substr(0, at + quotes.closing.size());
        quoted += quotes.closing;
    }
    quoted += name;
    quoted += quotes.closing;
    return quoted;
}

}  // namespace korvan
