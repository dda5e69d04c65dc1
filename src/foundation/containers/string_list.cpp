/*
 * Splits one delimited text into a list, searches and sorts the list, and joins it again.
 * bSortLines chains these steps: split at CR LF, sort, join. Split and bJoin build their result in
 * a local and move it into place last, so a failed allocation leaves the old value alone.
 */
#include "foundation/containers/string_list.h"

#include <algorithm>
#include <new>

namespace korvan {

void CStringList::AppendList(const CStringList& other) {
    // By position, since `other` may be this list.
    for (size_t i = 0, count = other.size(); i < count; ++i) nAdd(other[i]);
}

void CStringList::AddRepeated(const CWideString& text, size_t count) {
    // Copied first, since `text` may be one of the list's own elements, which an add can move.
    for (const CWideString copy = text; count > 0; --count) nAdd(copy);
}

int CStringList::nFind(std::u16string_view text, bool exact, size_t from) const {
    for (size_t i = from; i < size(); ++i) {
        if (exact ? (*this)[i].bEquals(text) : (*this)[i].bEqualsNoCase(text)) return static_cast<int>(i);
    }
    return kNotFound;
}

void CStringList::SortAscending() { std::sort(begin(), end()); }

void CStringList::SortAscendingNoCase() {
    std::stable_sort(begin(), end(), [](const auto& a, const auto& b) { return nCompareStringsNoCase(a, b) < 0; });
}

void CStringList::SortDescending() {
    SortAscending();
    std::reverse(begin(), end());
}

void CStringList::Split(std::u16string_view text, std::u16string_view separator) {
    CStringList tokens;
    for (std::u16string_view token; !text.empty() && bFindToken(text, 0, separator, token);) {
        tokens.nAdd(token);
        // A token as long as the rest means that no separator follows, so it was the last one.
        if (token.size() == text.size()) break;
        text.remove_prefix(token.size() + separator.size());
        // A separator at the very end is followed by one more, empty token: `a,,b,` split at
        // commas gives `a`, empty, `b` and empty.
        if (text.empty()) tokens.nAdd({});
    }
    *this = std::move(tokens);
}

bool CStringList::bJoin(CWideString& out, std::u16string_view separator) const try {
    if (empty()) return true;
    CWideString joined = front();
    for (size_t i = 1; i < size(); ++i) (joined += separator) += (*this)[i];
    out = std::move(joined);
    return true;
} catch (const std::bad_alloc&) {
    return false;
}

bool bSortLines(CWideString& out, std::u16string_view text) try {
    constexpr std::u16string_view kLineEnd = u"\r\n";
    CStringList lines;
    lines.Split(text, kLineEnd);
    lines.SortAscendingNoCase();
    // bJoin leaves `out` alone for an empty list, so an earlier value is cleared here.
    if (lines.empty()) out.Empty();
    return lines.bJoin(out, kLineEnd);
} catch (const std::bad_alloc&) {
    return false;
}

}  // namespace korvan
