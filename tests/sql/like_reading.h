// LIKE patterns read as the host means them, and as each database reads the text that it is sent. Written from the
// databases' documented rules, not from the driver's code, so that a test can compare the two meanings.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sql/dialects/sql_dialect.h"

namespace korvan::test {

struct LikeToken {
    enum class Kind { Character, AnyRun, AnyOne, List } kind;
    char16_t character = 0;
    /// A List matches one of these characters, or with `negated` one that is not among them.
    std::u16string list = {};
    bool negated = false;
};
using LikeTokens = std::vector<LikeToken>;

inline bool bMatches(std::span<const LikeToken> pattern, std::u16string_view text) {
    if (pattern.empty()) return text.empty();
    const LikeToken& token = pattern.front();
    switch (token.kind) {
        case LikeToken::Kind::AnyRun:
            for (size_t skipped = 0; skipped <= text.size(); ++skipped) {
                if (bMatches(pattern.subspan(1), text.substr(skipped))) return true;
            }
            return false;
        case LikeToken::Kind::AnyOne: return !text.empty() && bMatches(pattern.subspan(1), text.substr(1));
        case LikeToken::Kind::Character:
            return !text.empty() && text.front() == token.character && bMatches(pattern.subspan(1), text.substr(1));
        case LikeToken::Kind::List:
            return !text.empty() && (token.list.find(text.front()) != std::u16string::npos) != token.negated &&
                   bMatches(pattern.subspan(1), text.substr(1));
    }
    return false;
}

/// The host's pattern: its escape character makes the "%", "_" or escape character after it plain, and is plain
/// itself before anything else.
inline LikeTokens HostPattern(std::u16string_view pattern, char16_t escape) {
    LikeTokens tokens;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        const bool escapes = c == escape && i + 1 < pattern.size() &&
                             (pattern[i + 1] == u'%' || pattern[i + 1] == u'_' || pattern[i + 1] == escape);
        if (escapes) {
            tokens.push_back({LikeToken::Kind::Character, pattern[++i]});
        } else if (c == u'%' || c == u'_') {
            tokens.push_back({c == u'%' ? LikeToken::Kind::AnyRun : LikeToken::Kind::AnyOne});
        } else {
            tokens.push_back({LikeToken::Kind::Character, c});
        }
    }
    return tokens;
}

/// A string literal at the start of `text`, taken off it: quotes doubled inside and, where a backslash escapes in
/// literals (MySQL, DFSQL), its escapes, of which "\%" and "\_" keep the backslash. Null when there is none.
inline std::optional<std::u16string> TakeLiteral(std::u16string_view& text, eSqlDialect dialect) {
    const bool backslashEscapes = dialect == SQLD_MYSQL || dialect == SQLD_DFSQL;
    if (text.starts_with(u'N') && dialect != SQLD_MYSQL) text.remove_prefix(1);
    if (!text.starts_with(u'\'')) return std::nullopt;
    std::u16string value;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] == u'\'' && i + 1 < text.size() && text[i + 1] == u'\'') {
            value += text[++i];
        } else if (text[i] == u'\'') {
            text.remove_prefix(i + 1);
            return value;
        } else if (backslashEscapes && text[i] == u'\\' && i + 1 < text.size()) {
            const char16_t next = text[++i];
            if (next == u'%' || next == u'_') value += u'\\';
            value += next;
        } else {
            value += text[i];
        }
    }
    return std::nullopt;
}

/// The pattern as the database reads it with `escape`, that of its ESCAPE clause or the one it takes without, or null
/// when the database would refuse it. Access knows no escape character.
inline std::optional<LikeTokens> DatabasePattern(eSqlDialect dialect, std::u16string_view pattern,
                                                 std::optional<char16_t> escape) {
    LikeTokens tokens;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        if (escape && c == *escape && dialect != SQLD_ACCESS) {
            if (i + 1 == pattern.size()) return std::nullopt;
            const char16_t next = pattern[++i];
            // Oracle refuses an escape character before anything else.
            if (dialect == SQLD_ORACLE && next != u'%' && next != u'_' && next != c) return std::nullopt;
            tokens.push_back({LikeToken::Kind::Character, next});
        } else if (c == u'%' || c == u'_') {
            tokens.push_back({c == u'%' ? LikeToken::Kind::AnyRun : LikeToken::Kind::AnyOne});
        } else if (c == u'[' && (dialect == SQLD_SQLSERVER || dialect == SQLD_ACCESS)) {
            const size_t end = pattern.find(u']', i + 1);
            if (end == pattern.npos) return std::nullopt;
            LikeToken list{LikeToken::Kind::List, 0, std::u16string(pattern.substr(i + 1, end - i - 1))};
            const char16_t negation = dialect == SQLD_ACCESS ? u'!' : u'^';
            if (list.list.size() > 1 && list.list.front() == negation) {
                list.negated = true;
                list.list.erase(0, 1);
            }
            tokens.push_back(list);
            i = end;
        } else {
            tokens.push_back({LikeToken::Kind::Character, c});
        }
    }
    return tokens;
}

}  // namespace korvan::test
