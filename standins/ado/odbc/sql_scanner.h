// Splits SQL into tokens, as far as is needed to see what kind of statement it is and which columns it selects.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "standins/ado/odbc/product.h"

namespace korvan::adostandin {

struct SqlToken {
    enum class Kind {
        End,
        Word,  ///< A keyword, a plain name or digits.
        QuotedName,
        Literal,
        Symbol,
        Unclear,  ///< The rest of a text that cannot be split with certainty.
    };

    Kind kind = Kind::End;
    std::string_view text;

    bool bIs(char symbol) const { return kind == Kind::Symbol && text.front() == symbol; }
    bool bIsOneOf(std::initializer_list<std::string_view> keywords) const;
    bool bIsLast() const { return kind == Kind::End || kind == Kind::Unclear; }
};

class CSqlScanner {
public:
    CSqlScanner(std::string_view sql, Product product) : rest_(sql), product_(product) { Advance(); }

    const SqlToken& token() const { return token_; }
    /// Goes to the next token, over blanks and comments. An unclear token is never left.
    void Advance();

    /// Advances if the token is the symbol, or one of the keywords.
    bool bTake(char symbol);
    bool bTake(std::initializer_list<std::string_view> keywords);

private:
    void SkipBlanksAndComments();
    size_t nFindLiteralEnd() const;
    void Cut(SqlToken::Kind kind, size_t length);

    std::string_view rest_;
    Product product_;
    SqlToken token_;
};

/// Whether the token is a name, quoted or plain, and no keyword that can stand where a name could.
bool bIsSqlName(const SqlToken& token);
/// The name that the token holds, without its quotes.
std::string SqlNameOf(const SqlToken& token);

}  // namespace korvan::adostandin
