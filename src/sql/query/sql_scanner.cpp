/*
 * Splits SQL text into tokens by the quoting and comment rules of a connection's dialect, and
 * answers questions about keywords. ScanSqlTokens drives the work: it skips blanks and comments,
 * lets CTokenRules measure each token, and tracks the parenthesis depth. The two searches for a
 * last keyword share nFindLastToken, which runs that scan over the whole text. The checks that
 * take no connection read the raw characters and know nothing of quotes or comments.
 */
#include "sql/query/sql_scanner.h"

#include <algorithm>

#include "sql/connection/connection.h"

namespace korvan {
namespace {

constexpr std::u16string_view kBlanks = u" \t\n\r";
constexpr std::u16string_view kSeparators = u" \t\n\r!%()*+,-/=";
constexpr std::u16string_view kBlockCommentOpen = u"/*", kBlockCommentClose = u"*/", kLineCommentOpen = u"--";

// When nothing else is left the search answers npos; the minimum turns that into the end of the
// text, as substr throws for a start beyond it.
std::u16string_view SkipAny(std::u16string_view text, std::u16string_view characters) {
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::u16string_view SkipUntil(std::u16string_view text, std::u16string_view characters) {
    return text.substr(std::min(text.find_first_of(characters), text.size()));
}

// A literal keeps its quotes in its token, so '(' is three characters long there and does not
// count as a parenthesis.
bool bIsChar(std::u16string_view token, char16_t character) { return token.size() == 1 && token[0] == character; }

/// The quoting rules of a connection's dialect, read once for a whole text. Each length measures what the text starts
/// with, and is 0 when that is something else. What is never closed takes the rest of the text.
class CTokenRules {
public:
    explicit CTokenRules(const CConnection& connection) : CTokenRules(connection, connection.nGetDialect()) {}

    size_t nCommentLength(std::u16string_view text) const {
        if (text.starts_with(kBlockCommentOpen)) {
            const size_t close = text.find(kBlockCommentClose, kBlockCommentOpen.size());
            return close == text.npos ? text.size() : close + kBlockCommentClose.size();
        }
        // For MySQL, "1--2" is a subtraction.
        const size_t afterDashes = kLineCommentOpen.size();
        const bool dashes = text.starts_with(kLineCommentOpen) &&
                            (!mySql_ || text.size() == afterDashes || bIsBlankChar(text[afterDashes]));
        return dashes || (mySql_ && text.starts_with(u'#')) ? std::min(text.find(u'\n'), text.size()) : 0;
    }

    size_t nTokenLength(std::u16string_view text) const {
        // Name quotes are tried first: where the connection quotes names with a double quote, such
        // a text is a name and not a string.
        if (const size_t length = nQuotedNameLength(text)) return length;
        for (char16_t quote : {u'\'', u'"'}) {
            if (const size_t length = nStringLength(text, quote)) return length;
        }
        // At least one character, so that an operator or a comma becomes a token and the scan
        // moves on.
        return std::max<size_t>(nWordLength(text), 1);
    }

private:
    CTokenRules(const CConnection& connection, eSqlDialect dialect)
        : mySql_(dialect == SQLD_MYSQL),
          backslashEscapes_(connection.bBackslashEscapes()),
          nameQuotes_{connection.GetQuotes(),
                      dialect == SQLD_SQLSERVER || dialect == SQLD_ACCESS ? kBrackets : IdentifierQuotes{},
                      dialect == SQLD_MYSQL || dialect == SQLD_ACCESS ? kBackticks : IdentifierQuotes{}} {}

    size_t nQuotedNameLength(std::u16string_view text) const {
        for (IdentifierQuotes quotes : nameQuotes_) {
            if (quotes.opening.empty() || !text.starts_with(quotes.opening)) continue;
            const size_t length = nQuotedLength(text, quotes);
            return length != 0 ? length : text.size();
        }
        return 0;
    }

    // A doubled quote is stepped over as a pair: in 'it''s' the quote at 3 has another behind it,
    // so the loop goes on at 5 and ends at 6 with length 7. A backslash takes the next character
    // with it in the same way.
    size_t nStringLength(std::u16string_view text, char16_t quote) const {
        if (!text.starts_with(quote)) return 0;
        for (size_t at = 1; at < text.size(); ++at) {
            if (text[at] == quote && !text.substr(at + 1).starts_with(quote)) return at + 1;
            if (text[at] == quote || (backslashEscapes_ && text[at] == u'\\')) ++at;
        }
        return text.size();
    }

    static size_t nWordLength(std::u16string_view text) {
        const auto inWord = [](char16_t c) { return bIsNameCharacter(c) || c == u'.' || c == u'@'; };
        return std::find_if_not(text.begin(), text.end(), inWord) - text.begin();
    }

    bool mySql_;
    bool backslashEscapes_;
    IdentifierQuotes nameQuotes_[3];
};

// Scans forward even though the last match is wanted, since only a scan from the start can tell
// what lies in quotes.
template <class Predicate>
int nFindLastToken(const CConnection& connection, std::u16string_view text, Predicate matches) {
    const std::vector<SqlToken> tokens = ScanSqlTokens(connection, text);
    const auto found = std::find_if(tokens.rbegin(), tokens.rend(), matches);
    return found == tokens.rend() ? kNotFound : static_cast<int>(found->start);
}

}  // namespace

bool bIsBlankChar(char16_t character) { return kBlanks.find(character) != kBlanks.npos; }

bool bIsSeparator(char16_t character) { return kSeparators.find(character) != kSeparators.npos; }

// The tokens are views into `text`, which must outlive them.
std::vector<SqlToken> ScanSqlTokens(const CConnection& connection, std::u16string_view text, size_t maxTokens) {
    const CTokenRules rules(connection);
    std::vector<SqlToken> tokens;
    // Most tokens are a few characters long, with a blank or a comma between them. A long text, which may be one
    // long literal, grows its list from the room of a usual statement.
    constexpr size_t kUsualTokenCount = 256;
    tokens.reserve(std::min({maxTokens, text.size() / 3 + 1, kUsualTokenCount}));
    int depth = 0;
    for (std::u16string_view rest = SkipAny(text, kBlanks); !rest.empty() && tokens.size() < maxTokens;
         rest = SkipAny(rest, kBlanks)) {
        if (const size_t comment = rules.nCommentLength(rest)) {
            rest.remove_prefix(comment);
            continue;
        }
        const std::u16string_view token = rest.substr(0, rules.nTokenLength(rest));
        // Closing before the token is stored and opening after it gives both parentheses the outer
        // depth: "a (b)" yields 0, 0, 1, 0. A ")" without a partner leaves the depth at 0, so that
        // what follows still counts as top level.
        if (bIsChar(token, u')') && depth > 0) --depth;
        tokens.push_back({token, text.size() - rest.size(), depth});
        if (bIsChar(token, u'(')) ++depth;
        rest.remove_prefix(token.size());
    }
    return tokens;
}

int nFindKeywordBackwards(const CConnection& connection, std::u16string_view text, std::u16string_view keyword,
                          size_t start) {
    return nFindLastToken(connection, text, [&](const SqlToken& token) {
        // Needs a character on both sides, so a keyword at the very start or end of the text is
        // not found.
        return token.start <= start && token.bIs(keyword) && token.start > 0 && bIsSeparator(text[token.start - 1]) &&
               token.end() < text.size() && bIsSeparator(text[token.end()]);
    });
}

int nFindTopLevelKeyword(const CConnection& connection, std::u16string_view text, std::u16string_view keyword) {
    return nFindLastToken(connection, text,
                          [&](const SqlToken& token) { return token.depth == 0 && token.bIs(keyword); });
}

int nFindKeywordAfterBlanks(std::u16string_view text, std::u16string_view keyword) {
    const std::u16string_view rest = SkipAny(text, kBlanks);
    return bStartsWithAsciiNoCase(rest, keyword) ? static_cast<int>(text.size() - rest.size()) : kNotFound;
}

bool bIsSelectWithLimit(const CConnection& connection, std::u16string_view text) {
    return bStartsWithAsciiNoCase(text, u"SELECT") && nFindKeywordBackwards(connection, text, u"LIMIT") != kNotFound;
}

bool bEndsWithLimitZero(std::u16string_view text) {
    constexpr std::u16string_view kClause = u"LIMIT 0";
    // For a text of separators alone the search gives npos, and adding 1 wraps to 0, which leaves
    // nothing.
    text = text.substr(0, text.find_last_not_of(kSeparators) + 1);
    // Something must stand before the separator in front of the clause: "x LIMIT 0" with its 9
    // characters is the shortest match.
    return text.size() > kClause.size() + 1 && bEndsWithAsciiNoCase(text, kClause) &&
           bIsSeparator(text[text.size() - kClause.size() - 1]);
}

bool bIsSetStatement(std::u16string_view text) {
    constexpr std::u16string_view kSet = u"SET";
    text = SkipAny(text, kBlanks);
    if (!bStartsWithAsciiNoCase(text, kSet)) return false;
    // A "=" ends the name but belongs to the value: "SET x=1" leaves "=1", then nothing. "SET a b
    // c" still has "c" at the end and is refused.
    const std::u16string_view afterName = SkipUntil(SkipAny(text.substr(kSet.size()), kBlanks), u" \t\n\r=");
    const std::u16string_view afterValue = SkipUntil(SkipAny(afterName, kBlanks), kBlanks);
    return SkipAny(afterValue, u" \t\n\r;").empty();
}

bool bIsStarList(std::u16string_view text) {
    text = SkipAny(text, kBlanks);
    return text.starts_with(u'*') && (text.size() == 1 || bIsSeparator(text[1]));
}

}  // namespace korvan
