// Writing the pattern of a LIKE, and the ESCAPE clause that goes with it. A pattern is always a literal.
#include "foundation/text/code_pages.h"
#include "foundation/text/like_patterns.h"
#include "host/values/value_converter.h"
#include "host/values/value_operations.h"
#include "sql/query/sql_query.h"
#include "sql/query/sql_scanner.h"

namespace korvan {
namespace {

/// The length of the ESCAPE clause that `text` starts with, blanks included; 0 when there is none.
size_t nEscapeClauseLength(std::u16string_view text) {
    constexpr std::u16string_view kKeyword = u"ESCAPE";
    const int keyword = nFindKeywordAfterBlanks(text, kKeyword);
    if (keyword == kNotFound) return 0;
    const std::u16string_view operand = TrimLeftSpacesWide(text.substr(keyword + kKeyword.size()));
    const size_t length = nQuotedLength(operand, kSingleQuotes);
    return length == 0 ? 0 : text.size() - operand.size() + length;
}

/// How SQL Server's LIKE reads an opening bracket, which begins a list of characters there, as itself.
std::u16string_view SqlServerBracket(char16_t escape) {
    // With "[" as the escape character, each "[" of the pattern is already escaped or escapes. A list would end at an
    // escape character "]".
    return escape == u'[' ? u"[" : escape == u']' ? u"][" : u"[[]";
}

/// The pattern with the wildcards of the dialect that stand for themselves in the dialect's own form.
CSqlTextBuffer DialectPattern(const CConnection& connection, std::u16string_view pattern, char16_t escape) {
    CSqlTextBuffer text;
    if (connection.nGetDialect() == SQLD_ACCESS) {
        const LikeTexts& like = connection.GetLikeTexts();
        // The brackets of a host's pattern keep Access's meaning, but an escaped "[" must not begin a list.
        text.Assign(TranslateLikeEscapes(pattern, {like.escapePercentPrefix, like.percent, like.escapePercentSuffix},
                                         {like.escapeUnderscorePrefix, like.underscore, like.escapeUnderscoreSuffix},
                                         escape, escape == u'[' ? u"[[]" : u""));
    } else {
        text.Assign(pattern);
        if (connection.nGetDialect() == SQLD_SQLSERVER) text.ReplaceCharWithText(u'[', SqlServerBracket(escape));
    }
    return text;
}

}  // namespace

CWideString CSqlQuery::bBuildLikePattern(std::u16string_view text) {
    return EscapePatternWide(UpToZero(text), u'\\', kEscapeEverything);
}

bool CSqlQuery::bWritePatternParameter(const CSqlParameter& parameter, ColumnTypes types, size_t& copied,
                                       CErrorState* error) {
    const char16_t escape = parameter.wGetEscapeCharacter();
    CTypedValue value;
    if (parameter.pGetValue() && !parameter.pGetValue()->bGetAsTypedValue(value)) return false;
    if (value.bIsNullOrUntyped()) {
        output_.AppendWideText(u" NULL");
        bAppendEscapeClause(escape, {}, copied);
        return true;
    }
    if (!bIsPlainTextKind(value.nGetType())) {
        if (const uint32_t result = ConvertValueType(value, HT_ANSI_STRING); bValueFailed(result)) {
            AddRuntimeError(error, result, value.nGetType(), HT_ANSI_STRING, {ErrorSource::Query, 6},
                            connection_.get());
            return false;
        }
    }

    // Escaping works on UTF-16, where no part of a character can be taken for a backslash.
    const bool wide = bIsWideTextKind(value.nGetType());
    const uint32_t codePage = connection_->nGetCodePage();
    CWideTextBuffer text =
        wide ? CWideTextBuffer(UpToZero(value.wideText())) : CodePageToWide(codePage, UpToZero(value.ansiText()));
    UnescapeQuotes(text);

    const eItemType column = types.source != IT_NONE ? types.source : types.declared;
    const bool unicode = (column == IT_NONE ? wide : bIsUnicodeTextType(column)) || !bFitsCodePage(text, codePage);
    bWritePatternText(EscapePatternWide(text, escape), escape, unicode, copied);
    return true;
}

void CSqlQuery::bWritePatternText(std::u16string_view pattern, char16_t escape, bool unicode, size_t& copied) {
    // Quoting comes last, so that no rewriting can undo it.
    CSqlTextBuffer literal = connection_->NewTextBuffer();
    const CSqlTextBuffer written = DialectPattern(*connection_, pattern, escape);
    connection_->AppendQuotedText(literal, written.pGetWideText(), unicode);
    output_.AppendLiteral(literal);
    bAppendEscapeClause(escape, written.pGetWideText(), copied);
}

void CSqlQuery::bAppendEscapeClause(char16_t escape, std::u16string_view pattern, size_t& copied) {
    const std::u16string_view rest = source_.pGetWideText().substr(copied);
    const eSqlDialect dialect = connection_->nGetDialect();
    if (dialect == SQLD_ACCESS) {
        // Access knows no such clause, so the host's is left out too.
        copied += nEscapeClauseLength(rest);
        return;
    }
    const bool isDefault = dialect == SQLD_MYSQL && escape == u'\\';
    // Without a clause, MySQL and PostgreSQL would read a backslash as an escape character.
    const bool escapes = pattern.find(escape) != pattern.npos || pattern.find(u'\\') != pattern.npos;
    if (isDefault || !escapes || bFindEscapeKeyword(rest)) return;
    output_.AppendWideText(u" ESCAPE ");
    connection_->AppendQuotedText(output_, {&escape, 1}, /*unicode=*/false);
}

}  // namespace korvan
