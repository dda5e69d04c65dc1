// Below the COM objects all text is UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation.h"

namespace korvan::adostandin {

/// Throws a CProviderError for half a surrogate pair, which no database could store.
std::string ToUtf8(std::u16string_view text);
inline std::string ToUtf8(BSTR text) { return ToUtf8(BstrView(text)); }

/// Bytes that are not UTF-8 become U+FFFD.
std::u16string ToUtf16(std::string_view text);
/// The same as a new BSTR, which the caller frees.
BSTR NewBstr(std::string_view text);

size_t nCountCharacters(std::string_view text);

/// Ignores the case of the ASCII letters.
bool bEqualsNoCase(std::string_view a, std::string_view b);
std::string ToLower(std::string_view text);

std::string_view Trimmed(std::string_view text);

/// `text` between two `quote`s, with each quote inside it doubled.
std::string Quoted(std::string_view text, char quote);
/// Takes off the first and last character of `text`, and makes one of each doubled closing character.
std::string Unquoted(std::string_view text);
/// The position after the `closing` character that ends the quotation opened at `start`, or npos.
size_t nFindQuotationEnd(std::string_view text, size_t start, char closing);

}  // namespace korvan::adostandin
