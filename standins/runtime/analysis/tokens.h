// The words, names, values and signs of a program's SQL.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "korvan/query_structure.h"

namespace korvan::runtime {

enum class TokenKind { Word, QuotedName, Text, Number, Parameter, Sign, End };

struct Token {
    TokenKind kind;
    QueryRange range;
    /// Without quotes or braces.
    std::u16string text;

    /// Whether it is that keyword, in any case, or that sign.
    bool bIs(std::u16string_view wanted) const;
};

/// Leaves out blanks and comments; the last token is the End. A quote that is never closed is a sign.
std::vector<Token> Tokenise(std::u16string_view text);

}  // namespace korvan::runtime
