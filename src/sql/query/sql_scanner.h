// Reading SQL text just far enough to find its keywords. Case never matters.
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

#include "foundation/text/plain_text.h"

namespace korvan {

class CConnection;

/// A word or number, a literal or quoted name with its quotes, or one other character.
struct SqlToken {
    std::u16string_view text;
    size_t start;
    /// The parentheses open around it. A parenthesis itself counts as outside.
    int depth;

    size_t end() const { return start + text.size(); }
    bool bIs(std::u16string_view word) const { return bEqualsAsciiNoCase(text, word); }
};

/// The tokens of `text` by the quoting rules of the connection's dialect, without blanks and comments; at most
/// `maxTokens` of them, from the start. A dotted name of words is one token, so that no column is taken for a keyword.
std::vector<SqlToken> ScanSqlTokens(const CConnection& connection, std::u16string_view text,
                                    size_t maxTokens = std::numeric_limits<size_t>::max());

/// Tab, line feed, carriage return and blank.
bool bIsBlankChar(char16_t character);
/// A blank character, or one of ! % ( ) * + , - / =
bool bIsSeparator(char16_t character);

/// The position of the last `keyword` that starts at or before `start` and stands between separators, outside quotes
/// and comments; else kNotFound.
int nFindKeywordBackwards(const CConnection& connection, std::u16string_view text, std::u16string_view keyword,
                          size_t start = std::u16string_view::npos);
/// The position of the last `keyword` outside quotes, comments and parentheses; else kNotFound.
int nFindTopLevelKeyword(const CConnection& connection, std::u16string_view text, std::u16string_view keyword);
/// The position behind the leading blanks when `keyword` follows there; else kNotFound.
int nFindKeywordAfterBlanks(std::u16string_view text, std::u16string_view keyword);
inline bool bFindEscapeKeyword(std::u16string_view text) {
    return nFindKeywordAfterBlanks(text, u"ESCAPE") != kNotFound;
}

/// Whether the text starts with SELECT and has a LIMIT anywhere.
bool bIsSelectWithLimit(const CConnection& connection, std::u16string_view text);
bool bEndsWithLimitZero(std::u16string_view text);
/// Whether the text is SET and at most two words: "SET NOCOUNT ON;", "SET x=1".
bool bIsSetStatement(std::u16string_view text);
/// Whether the text that follows SELECT starts with a lone "*".
bool bIsStarList(std::u16string_view text);

}  // namespace korvan
