#include "foundation/text/wide_string.h"

#include "foundation/text/code_pages.h"
#include "foundation/text/runtime_text.h"

namespace korvan {

void CWideString::AssignAnsi(std::string_view ansi) { text_ = CodePageToWide(kCodePageWestern, ansi); }

void CWideString::AppendN(const char16_t* text, size_t count) {
    if (!text || count == 0) return;
    text_.append(text, text[count - 1] == 0 ? count - 1 : count);
}

void CWideString::ToUpper() { ToUpperInPlace(text_); }

CWideString CWideString::Concat(std::u16string_view text) const { return *this + text; }

int CWideString::nFindLastDot() const {
    const size_t position = text_.rfind(u'.');
    return position == text_.npos ? kNotFound : static_cast<int>(position);
}

bool CWideString::bEqualsNoCase(std::u16string_view text) const {
    return bEquals(text) || (!empty() && !text.empty() && nCompareNoCase(text_, text) == 0);
}

bool CWideString::bGetToken(size_t index, std::u16string_view separator, CWideString& token) const {
    std::u16string_view found;
    if (empty() || !bFindToken(text_, index, separator, found)) return false;
    token.Assign(found);
    return true;
}

}  // namespace korvan
