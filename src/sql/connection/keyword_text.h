// Texts of the form key=value;key=value: extended information and connection strings.
//
// A keyword is found wherever its letters, in any case, are followed by blanks and "=", also at the end of a longer
// word.
#pragma once

#include <optional>
#include <string_view>

#include "foundation/text/wide_string.h"

namespace korvan {

bool bFindKeyword(std::u16string_view text, std::u16string_view keyword);

/// The value up to the next ";", without blanks around it; nothing when the keyword is absent.
std::optional<CWideString> nGetKeywordValue(std::u16string_view text, std::u16string_view keyword);

/// The same, and takes the keyword and its value out of `text`.
std::optional<CWideString> TakeKeywordValue(CWideString& text, std::u16string_view keyword);

/// The text as it may be shown: "###" stands for the value of every keyword that ends in Password or PWD.
CWideString MaskPasswords(std::u16string_view text);

}  // namespace korvan
