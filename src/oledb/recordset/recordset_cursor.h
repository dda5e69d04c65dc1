// The recordset through which rows are browsed: its moves step over deleted rows and stop at the ends, and it can
// remember the rows that it passed, so that they are found again for a write.
#pragma once

#include <cstdint>
#include <vector>

#include "oledb/recordset/ado_recordset.h"

namespace korvan {

class CRecordLayout;

class CAdoRecordsetCursor final : public CAdoRecordset {
public:
    /// `name` is what errors call the recordset: the logical name of the table that it reads, if any.
    CAdoRecordsetCursor(std::u16string_view name, CAdoConnection& connection, int64_t cacheSize)
        : CAdoRecordset(name, connection, cacheSize) {}
    ~CAdoRecordsetCursor() override;

    /// Also forgets the bookmarks and stops remembering, as every open therefore does.
    void CloseIfOpen() override;
    /// Binds the fields of the layout's items, in their order, up to the first composite key.
    void BindFields(const CRecordLayout& layout);

    // Each move answers whether it reached a row. One that runs off an end steps back, if the cursor can.

    bool bMoveFirstRow();
    bool bMoveLastRow();
    /// As the first move after an open, these two go to the first and to the last row.
    bool bMoveNextSkippingDeleted();
    bool bMovePreviousSkippingDeleted();
    /// `moved`, if given, receives the signed count of rows that can be moved; when that is less than `count`, the
    /// cursor then returns to where it was.
    bool bMoveRows(int64_t count, int64_t* moved = nullptr);
    /// From 1; -1 without a current row.
    int64_t nGetPosition();

    // Remembered rows, numbered from 0 in the order in which they were read forwards or added.

    void SetRememberBookmarks(bool remember) { rememberBookmarks_ = remember; }
    void RememberBookmark() { bookmarks_.push_back(GetBookmark()); }
    bool bUpdateAndRemember(bool remember);
    /// Raises unless that very row becomes current. A statement that does not cache has remembered nothing and stands
    /// on its row already: it calls neither this nor the next.
    void GotoRememberedRow(int64_t index);
    /// The cursor returns to its row afterwards, if that still exists.
    void DeleteRememberedRow(int64_t index);

private:
    bool bStepForwards();
    bool bStepBackwards();
    void RememberIfAsked();
    int64_t nComputePosition();

    bool positioned_ = false;
    bool rememberBookmarks_ = false;
    std::vector<CVariant> bookmarks_;
};

}  // namespace korvan
