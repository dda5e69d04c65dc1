/*
 * Cuts SQL text into tokens one at a time, by the quoting and comment rules of the given product.
 * Advance skips blanks and comments, picks the token's kind from its first character and lets Cut
 * move that piece from the front of rest_ into token_. Tokens are views into the caller's text,
 * which must outlive them. Text that cannot be split with certainty becomes one final Unclear
 * token.
 */
#include "standins/ado/odbc/sql_scanner.h"

#include <algorithm>

#include "standins/ado/backend/text.h"

namespace korvan::adostandin {
namespace {

using Kind = SqlToken::Kind;

bool bIsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Bytes from 0x80 up count, so a UTF-8 name stays in one piece. A point does not: 1.5 becomes
// three tokens.
bool bIsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           (c & 0x80);
}

}  // namespace

// Only a bare word can match, so a quoted "from" is never taken for the keyword.
bool SqlToken::bIsOneOf(std::initializer_list<std::string_view> keywords) const {
    return kind == Kind::Word && std::any_of(keywords.begin(), keywords.end(), [&](std::string_view keyword) {
               return keyword.size() == text.size() && bEqualsNoCase(keyword, text);
           });
}

void CSqlScanner::Advance() {
    // The unclear token has used up the text, so going on would report End, as if all of it had
    // been split.
    if (token_.kind == Kind::Unclear) return;
    SkipBlanksAndComments();
    if (rest_.empty()) return Cut(Kind::End, 0);
    const char first = rest_.front();
    if (first == '$' || rest_.starts_with("/*")) return Cut(Kind::Unclear, rest_.size());
    if (bIsWordCharacter(first)) {
        return Cut(Kind::Word, std::find_if_not(rest_.begin(), rest_.end(), bIsWordCharacter) - rest_.begin());
    }
    // Must come before the quoted names, since a double quote opens a string in MariaDB but a name
    // elsewhere.
    if (first == '\'' || (first == '"' && product_ == Product::MariaDb)) return Cut(Kind::Literal, nFindLiteralEnd());
    if (first == '"' || (first == '`' && product_ != Product::PostgreSql)) {
        return Cut(Kind::QuotedName, nFindQuotationEnd(rest_, 0, first));
    }
    if (first == '[' && product_ == Product::Sqlite) return Cut(Kind::QuotedName, nFindQuotationEnd(rest_, 0, ']'));
    // Operators come out in single characters: >= is two symbols.
    Cut(Kind::Symbol, 1);
}

bool CSqlScanner::bTake(char symbol) {
    if (!token_.bIs(symbol)) return false;
    Advance();
    return true;
}

bool CSqlScanner::bTake(std::initializer_list<std::string_view> keywords) {
    if (!token_.bIsOneOf(keywords)) return false;
    Advance();
    return true;
}

void CSqlScanner::SkipBlanksAndComments() {
    const bool mariaDb = product_ == Product::MariaDb;
    while (!rest_.empty()) {
        if (bIsBlank(rest_.front())) {
            rest_.remove_prefix(1);
        } else if (mariaDb ? rest_.front() == '#' || (rest_.starts_with("--") && rest_.size() > 2 && bIsBlank(rest_[2]))
                           : rest_.starts_with("--")) {
            // Without a line break, find gives npos and the minimum drops the whole rest.
            rest_.remove_prefix(std::min(rest_.find('\n'), rest_.size()));
        } else if (rest_.starts_with("/*")) {
            // PostgreSQL nests comments and MariaDB runs some of them; those are left, as unclear.
            const size_t end = rest_.find("*/", 2);
            // A closing mark found from offset 2 on proves that rest_[2] exists.
            if (end == rest_.npos || rest_.find("/*", 2) < end || rest_[2] == '!' || rest_.starts_with("/*M!")) return;
            rest_.remove_prefix(end + 2);
        } else {
            return;
        }
    }
}

size_t CSqlScanner::nFindLiteralEnd() const {
    // token_ is still the token before the quote here, because Cut replaces it only once the
    // length is known.
    const bool backslashEscapes =
        product_ == Product::MariaDb || (product_ == Product::PostgreSql && token_.bIsOneOf({"E"}));
    if (!backslashEscapes) return nFindQuotationEnd(rest_, 0, rest_.front());
    for (size_t i = 1; i < rest_.size(); ++i) {
        const bool isQuote = rest_[i] == rest_.front();
        if (isQuote && (i + 1 == rest_.size() || rest_[i + 1] != rest_[i])) return i + 1;
        // Steps over the second character of a pair: in 'a\'b' the backslash at 2 skips the quote
        // at 3, and the quote at 5 gives length 6.
        if (isQuote || rest_[i] == '\\') ++i;
    }
    return rest_.npos;
}

void CSqlScanner::Cut(Kind kind, size_t length) {
    token_ = {length == rest_.npos ? Kind::Unclear : kind, rest_.substr(0, length)};
    // Uses the size of the cut text, as length may be npos.
    rest_.remove_prefix(token_.text.size());
}

bool bIsSqlName(const SqlToken& token) {
    if (token.kind == Kind::QuotedName) return true;
    if (token.kind != Kind::Word || (token.text.front() >= '0' && token.text.front() <= '9')) return false;
    // Without END here, the alias search in a select list would cut it off a CASE expression as
    // its alias.
    return !token.bIsOneOf({"AS",     "AND",          "OR",           "NOT",
                            "IS",     "IN",           "LIKE",         "GLOB",
                            "REGEXP", "MATCH",        "BETWEEN",      "CASE",
                            "WHEN",   "THEN",         "ELSE",         "END",
                            "NULL",   "TRUE",         "FALSE",        "COLLATE",
                            "ESCAPE", "DISTINCT",     "ALL",          "CAST",
                            "EXISTS", "ISNULL",       "NOTNULL",      "SELECT",
                            "FROM",   "WHERE",        "SET",          "VALUES",
                            "ON",     "USING",        "JOIN",         "LEFT",
                            "INNER",  "CROSS",        "OUTER",        "NATURAL",
                            "GROUP",  "ORDER",        "BY",           "HAVING",
                            "LIMIT",  "OFFSET",       "UNION",        "FILTER",
                            "OVER",   "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP"});
}

std::string SqlNameOf(const SqlToken& token) {
    return token.kind == Kind::QuotedName ? Unquoted(token.text) : std::string(token.text);
}

}  // namespace korvan::adostandin
