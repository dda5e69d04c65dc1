/*
 * Finds key=value pairs in a text by scanning it, and reads, removes or masks their values.
 * FindKeyword gives the offsets of a pair, ValueAt cuts the value out with them, and
 * TakeKeywordValue uses the same offsets to delete the pair. MaskPasswords walks from one "=" to
 * the next by itself, since it has to reach later passwords too and not just the first match.
 */
#include "sql/connection/keyword_text.h"

#include <algorithm>

#include "sql/dialects/identifiers.h"

namespace korvan {
namespace {

// Offsets into the searched text, which hold until that text changes. `valueEnd` is where the ";"
// stands, or the end of the text.
struct KeywordPlace {
    size_t keyword;
    size_t valueStart, valueEnd;
};

/// The first position from `from` on that holds none of `characters`, or the end.
size_t nSkip(std::u16string_view text, size_t from, std::u16string_view characters) {
    return std::min(text.find_first_not_of(characters, from), text.size());
}

size_t nFindPairEnd(std::u16string_view text, size_t from) { return std::min(text.find(u';', from), text.size()); }

std::optional<KeywordPlace> FindKeyword(std::u16string_view text, std::u16string_view keyword) {
    for (size_t at = 0; at < text.size(); ++at) {
        if (!bStartsWithAsciiNoCase(text.substr(at), keyword)) continue;
        const size_t sign = nSkip(text, at + keyword.size(), u" ");
        // A match without "=" behind it is passed over and the search goes on: for PWD in
        // "PWDX=1;PWD=2" the one at 0 fails and the one at 7 counts.
        if (!text.substr(sign).starts_with(u'=')) continue;
        const size_t value = nSkip(text, sign + 1, u" ");
        return KeywordPlace{at, value, nFindPairEnd(text, value)};
    }
    return {};
}

CWideString ValueAt(std::u16string_view text, const KeywordPlace& place) {
    CWideString value = text.substr(place.valueStart, place.valueEnd - place.valueStart);
    value.TrimRight();
    return value;
}

/// The length of the value that `text` starts with. When in doubt it is the whole text, so that nothing of it shows.
size_t nSecretLength(std::u16string_view text) {
    constexpr IdentifierQuotes kValueQuotes[] = {kDoubleQuotes, kSingleQuotes, {u"{", u"}"}};
    for (IdentifierQuotes quotes : kValueQuotes) {
        if (!text.starts_with(quotes.opening)) continue;
        // A quoted value may hold ";": for "a;b" in double quotes this gives 5, so the whole
        // quoted part is hidden. A quote that is not closed gives 0, and the rest of the text is
        // hidden.
        const size_t quoted = nQuotedLength(text, quotes);
        const size_t next = nSkip(text, quoted, u" ");
        // Inside another quoted value the quotes are doubled, and so seem to close at once.
        return quoted != 0 && text.substr(next).starts_with(u';') ? next : text.size();
    }
    return nFindPairEnd(text, 0);
}

}  // namespace

bool bFindKeyword(std::u16string_view text, std::u16string_view keyword) {
    return FindKeyword(text, keyword).has_value();
}

std::optional<CWideString> nGetKeywordValue(std::u16string_view text, std::u16string_view keyword) {
    const auto place = FindKeyword(text, keyword);
    return place ? std::optional(ValueAt(text, *place)) : std::nullopt;
}

std::optional<CWideString> TakeKeywordValue(CWideString& text, std::u16string_view keyword) {
    const auto place = FindKeyword(text, keyword);
    if (!place) return {};
    CWideString value = ValueAt(text, *place);

    // With nothing but blanks in front, npos + 1 wraps to 0. For PWD in "A=1; PWD=x; B=2" the
    // start is 4 and 8 characters go, which leaves "A=1;B=2".
    const size_t start = text.view().substr(0, place->keyword).find_last_not_of(u' ') + 1;
    text.Delete(start, nSkip(text, place->valueEnd, u" ;") - start);
    text.Delete(0, nSkip(text, 0, u" ;"));
    return value;
}

CWideString MaskPasswords(std::u16string_view text) {
    CWideString shown;
    for (size_t sign; (sign = text.find(u'=')) != text.npos;) {
        // This also holds the value before it, as "a;PWD" in "UID=a;PWD=b", so just its end is
        // compared.
        const std::u16string_view keyword = TrimRightSpacesWide(text.substr(0, sign));
        shown += text.substr(0, sign + 1);
        text.remove_prefix(sign + 1);
        if (bEndsWithAsciiNoCase(keyword, u"Password") || bEndsWithAsciiNoCase(keyword, u"PWD")) {
            shown += u"###";
            text = TrimLeftSpacesWide(text);
            // The secret is skipped unsearched, so that an "=" inside a password starts no new
            // keyword.
            text.remove_prefix(nSecretLength(text));
        }
    }
    return shown + text;
}

}  // namespace korvan
