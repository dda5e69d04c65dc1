/*
 * Cuts SQL into tokens in one pass from left to right. Tokenise skips blanks and comments, lets
 * Read decide from the first characters what comes next, and moves on by the length that Read
 * reports. That length counts quotes and braces, while the token's text leaves them out, so
 * positions must come from the range and not from the size of the text.
 */
#include "standins/runtime/analysis/tokens.h"

#include <algorithm>

#include "foundation/text/plain_text.h"

namespace korvan::runtime {
namespace {

using Text = std::u16string_view;

bool bIsWordCharacter(char16_t c) {
    // Above ASCII everything but white space counts, so accented letters and both halves of a
    // surrogate pair stay inside a word.
    return bIsDigit(c) || c == u'_' || c == u'$' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           (c > 0x7F && !bIsWhiteSpace(c));
}

template <class Predicate>
size_t nSkipWhile(Text text, size_t at, Predicate holds) {
    while (at < text.size() && holds(text[at])) ++at;
    return at;
}

size_t nSkipBlanksAndComments(Text text, size_t at) {
    for (;;) {
        at = nSkipWhile(text, at, bIsWhiteSpace);
        const bool toLineEnd = text.substr(at).starts_with(u"--");
        if (!toLineEnd && !text.substr(at).starts_with(u"/*")) return at;
        const Text closing = toLineEnd ? u"\n" : u"*/";
        const size_t end = text.find(closing, at + 2);
        at = end == Text::npos ? text.size() : end + closing.size();
    }
}

/// What a text starts with.
struct Lexeme {
    TokenKind kind;
    size_t length;
    std::u16string text;
};

Lexeme AsWritten(TokenKind kind, Text text, size_t length) {
    return {kind, length, std::u16string(text.substr(0, length))};
}

Lexeme ReadQuoted(TokenKind kind, Text text, size_t at, char16_t closing) {
    std::u16string content;
    for (; at < text.size(); ++at) {
        // A doubled closing character stands for one: ++at steps onto the second, which is then
        // added as content. For 'it''s' this gives the content it's and the length 7. A single one
        // ends the token, with at just behind it.
        if (text[at] == closing && !text.substr(++at).starts_with(closing)) return {kind, at, content};
        content += text[at];
    }
    // Without a closing character only the first character is taken, and reading resumes right
    // behind it.
    return AsWritten(TokenKind::Sign, text, 1);
}

Lexeme ReadNumber(Text text) {
    size_t end = nSkipWhile(text, 0, bIsDigit);
    if (text.substr(end).starts_with(u'.')) end = nSkipWhile(text, end + 1, bIsDigit);
    if (bStartsWithAsciiNoCase(text.substr(end), u"E")) {
        const size_t digits = nSkipWhile(text, end + 1, [](char16_t c) { return c == u'+' || c == u'-'; });
        // The E belongs to the number only if a digit follows. 1e+3 is a number, while 1e stops
        // after the 1 and then becomes a sign because a letter is left over.
        if (digits < text.size() && bIsDigit(text[digits])) end = nSkipWhile(text, digits, bIsDigit);
    }
    // Something like 0x1F is left to the database.
    const size_t wordEnd = nSkipWhile(text, end, bIsWordCharacter);
    return AsWritten(wordEnd == end ? TokenKind::Number : TokenKind::Sign, text, wordEnd);
}

// The text must not be empty or start with a blank, which Tokenise sees to. The order of the tests
// matters: N'x' has to be tried before words, or N would become a word of its own.
Lexeme Read(Text text) {
    for (Text opening : {u"'", u"N'", u"utf8'"}) {
        if (text.starts_with(opening)) return ReadQuoted(TokenKind::Text, text, opening.size(), u'\'');
    }
    for (Text quotes : {u"[]", u"\"\"", u"``"}) {
        if (text[0] == quotes[0]) return ReadQuoted(TokenKind::QuotedName, text, 1, quotes[1]);
    }
    if (bIsDigit(text[0]) || (text[0] == u'.' && text.size() > 1 && bIsDigit(text[1]))) return ReadNumber(text);
    if (bIsWordCharacter(text[0])) return AsWritten(TokenKind::Word, text, nSkipWhile(text, 0, bIsWordCharacter));

    const size_t nameEnd = nSkipWhile(text, 1, bIsWordCharacter);
    // At least one word character is needed between the braces, and no blanks. {id} has nameEnd 3,
    // so the length is 4 and the text is id.
    if (text[0] == u'{' && nameEnd > 1 && text.substr(nameEnd).starts_with(u'}')) {
        return {TokenKind::Parameter, nameEnd + 1, std::u16string(text.substr(1, nameEnd - 1))};
    }
    // Longer signs come before the single character, or <= would be read as two signs.
    for (Text sign : {u"<>", u"!=", u"<=", u">=", u"||", u"(+)"}) {
        if (text.starts_with(sign)) return AsWritten(TokenKind::Sign, text, sign.size());
    }
    return AsWritten(TokenKind::Sign, text, 1);
}

}  // namespace

bool Token::bIs(std::u16string_view wanted) const {
    // Quoted names and texts never match, so a column called [Order] is not taken for the keyword.
    return (kind == TokenKind::Word || kind == TokenKind::Sign) && bEqualsAsciiNoCase(text, wanted);
}

std::vector<Token> Tokenise(std::u16string_view text) {
    std::vector<Token> tokens;
    for (size_t at = nSkipBlanksAndComments(text, 0); at < text.size(); at = nSkipBlanksAndComments(text, at)) {
        Lexeme lexeme = Read(text.substr(at));
        // The end is the last character itself: in a = {id} the parameter has the range 4 to 7.
        const QueryRange range{static_cast<int32_t>(at), static_cast<int32_t>(at + lexeme.length - 1)};
        tokens.push_back({lexeme.kind, range, std::move(lexeme.text)});
        at += lexeme.length;
    }
    // Added even for an empty text, so the parser can count on at least one token.
    tokens.push_back({TokenKind::End, {}, {}});
    return tokens;
}

}  // namespace korvan::runtime
