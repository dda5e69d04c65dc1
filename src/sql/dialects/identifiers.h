// Quoting of table and column names, such that no name can be read as anything but a name.
//
// CConnection::bQuoteIdentifier is the everyday form. A name ends at its first zero character.
#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/text/wide_string.h"

namespace korvan {

/// A provider's quote texts. Both are empty when it reports none.
struct IdentifierQuotes {
    std::u16string_view opening, closing;

    bool empty() const { return opening.empty() && closing.empty(); }
};

inline constexpr IdentifierQuotes kDoubleQuotes{u"\"", u"\""};
inline constexpr IdentifierQuotes kSingleQuotes{u"'", u"'"};
inline constexpr IdentifierQuotes kBrackets{u"[", u"]"};
inline constexpr IdentifierQuotes kBackticks{u"`", u"`"};

/// A letter of any script, a digit, "_" or "$".
bool bIsNameCharacter(char16_t character);

/// The length of the quoted stretch that `text` starts with, in which a doubled closing quote stands for itself. 0 when
/// the text starts otherwise, or the quote is never closed.
size_t nQuotedLength(std::u16string_view text, IdentifierQuotes quotes);

/// Whether each dotted part of `name` is either plain (letters of any script, digits, "_", "$", "#") or well quoted
/// with `quotes`; with any of the usual quotes when there are none. `allowLink` admits Oracle's "@link".
bool bIsWellFormedName(std::u16string_view name, IdentifierQuotes quotes, bool allowLink);

/// The rule for Oracle, where quoting makes a name case-sensitive: only names that cannot stand bare are quoted.
bool bNameNeedsQuoting(std::u16string_view name);

/// The rule for the other providers that have quotes: every name is quoted, unless it comes well quoted.
bool bIsAlreadyQuoted(std::u16string_view name, IdentifierQuotes quotes);

/// The name between `quotes`, or double quotes when there are none, with each closing quote in it doubled.
CWideString QuotedName(std::u16string_view name, IdentifierQuotes quotes = {});

}  // namespace korvan
