// A list of owned texts that can be split from one text, sorted, searched and joined again.
#pragma once

#include <string_view>

#include "foundation/containers/dyn_array.h"
#include "foundation/text/wide_string.h"

namespace korvan {

/// Single strings are added, inserted, replaced and removed as in any array.
class CStringList : public CDynArray<CWideString> {
public:
    using CDynArray::CDynArray;

    void AppendList(const CStringList& other);
    void AddRepeated(const CWideString& text, size_t count);

    /// The first position at or after `from` that holds `text`, or kNotFound. Without `exact`, case and accents are
    /// ignored.
    int nFind(std::u16string_view text, bool exact, size_t from = 0) const;

    /// The orders are ordinal; the second folds A-Z, and keeps the order of strings that are then equal.
    void SortAscending();
    void SortAscendingNoCase();
    void SortDescending();

    /// Replaces the content by the tokens of `text`, empty ones included. An empty text has none.
    void Split(std::u16string_view text, std::u16string_view separator);

    /// `out` is left alone when the list is empty, and when memory runs out, which answers false.
    bool bJoin(CWideString& out, std::u16string_view separator) const;
};

/// Sorts the CR LF separated lines of `text` into `out`, folding A-Z. False when memory runs out.
bool bSortLines(CWideString& out, std::u16string_view text);

}  // namespace korvan
