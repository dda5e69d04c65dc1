/*
 * Moves through an ADO recordset while stepping over deleted rows, and keeps a list of bookmarks
 * for returning to rows later. The moves by one row build on two private steps, which stop beyond
 * the first or last row when they find none; the public moves then step back where they can.
 * positioned_ decides whether a next or previous is the first move since the last close. Positions
 * come from the provider or, failing that, from a search by bookmarks.
 */
#include "oledb/recordset/recordset_cursor.h"

#include <algorithm>

#include "datamodel/items/record_layout.h"

namespace korvan {

namespace {

constexpr ErrorPosition At(uint32_t site) { return {ErrorSource::RecordsetCursor, site}; }

}  // namespace

CAdoRecordsetCursor::~CAdoRecordsetCursor() { CloseQuietly(); }

void CAdoRecordsetCursor::CloseIfOpen() {
    // Reset before the base closes, so that no bookmark of the old result is left even if closing
    // raises.
    positioned_ = false;
    rememberBookmarks_ = false;
    bookmarks_.clear();
    CAdoRecordset::CloseIfOpen();
}

void CAdoRecordsetCursor::BindFields(const CRecordLayout& layout) {
    for (const auto& item : layout.items()) {
        if (item->bIsCompositeKey()) break;
        fields_.push_back(pNewField(item->nGetColumnIndex()));
    }
}

bool CAdoRecordsetCursor::bStepForwards() {
    // Tested before the move, because ADO raises an error for a MoveNext at the end. From before
    // the first row, this reaches the first one.
    while (!bIsEof()) {
        MoveNext();
        if (!bIsEof() && !bIsCurrentRowDeleted()) return true;
    }
    return false;
}

bool CAdoRecordsetCursor::bStepBackwards() {
    if (bIsBof()) return false;
    do {
        MovePrevious();
        if (bIsBof()) return false;
    } while (bIsCurrentRowDeleted());
    return true;
}

void CAdoRecordsetCursor::RememberIfAsked() {
    if (rememberBookmarks_ && bSupportsBookmarks()) RememberBookmark();
}

bool CAdoRecordsetCursor::bMoveFirstRow() {
    if (bHasNoCurrentRow()) return false;
    positioned_ = true;
    // A fresh result stands there already, and a forward-only cursor would run its statement again to get there.
    if (!bIsAsOpened()) {
        MoveFirst();
        if (!bHasCurrentRow() || (bIsCurrentRowDeleted() && !bStepForwards())) return false;
    }
    // Going back to the first row later must not add it a second time, which would shift the
    // numbers of the rows after it.
    if (bookmarks_.empty()) RememberIfAsked();
    return true;
}

bool CAdoRecordsetCursor::bMoveLastRow() {
    if (bHasNoCurrentRow()) return false;
    MoveLast();
    positioned_ = true;
    return bHasCurrentRow() && (!bIsCurrentRowDeleted() || bStepBackwards());
}

bool CAdoRecordsetCursor::bMoveNextSkippingDeleted() {
    if (!positioned_) return bMoveFirstRow();
    if (bIsEof()) return false;
    if (bStepForwards()) {
        RememberIfAsked();
        return true;
    }
    // Goes back to the last row so that there is a current one again; a forward-only cursor cannot
    // and stays at the end. The answer is false either way.
    if ((nGetRecordsetCapabilities() & ado::adMovePrevious) != 0) bStepBackwards();
    return false;
}

bool CAdoRecordsetCursor::bMovePreviousSkippingDeleted() {
    if (!positioned_) return bMoveLastRow();
    if (bStepBackwards()) return true;
    bStepForwards();
    return false;
}

bool CAdoRecordsetCursor::bMoveRows(int64_t count, int64_t* moved) {
    positioned_ = true;
    const int64_t possible = std::clamp<int64_t>(count, INT32_MIN, INT32_MAX);
    if (moved) *moved = possible;
    if (count != possible) {
        ThrowError({ErrorId::CountOutOfRange, At(8), {count, possible, pszGetRecordsetName()}, pszGetRecordsetName()});
    }
    if (bHasNoCurrentRow()) {
        if (moved) *moved = 0;
        return false;
    }

    const CVariant start = moved && bHasCurrentRow() ? GetBookmark() : CVariant();
    MoveBy(static_cast<int32_t>(count));
    if (bHasCurrentRow()) return true;

    if (bIsBof()) {
        bStepForwards();
    } else {
        bStepBackwards();
    }
    if (moved) {
        // From row 3 of 10, a count of 20 ends on row 10 and yields 7, and a count of -5 ends on
        // row 1 and yields -2. The edge has to be read before the bookmark takes the cursor away
        // from it.
        const int64_t edge = nGetPosition();
        RestoreBookmark(start);
        *moved = edge - nGetPosition();
    }
    return false;
}

int64_t CAdoRecordsetCursor::nGetPosition() {
    if (!bIsRecordsetOpen() || !bHasCurrentRow()) return -1;
    int64_t position = ado::adPosUnknown;
    const auto bRead = [&] {
        try {
            return SUCCEEDED(recordset_->get_AbsolutePosition(&position));
        } catch (const _com_error&) {
            return false;
        }
    };
    const bool known = GuardAdo(&GetConnection(), bRead, [&] {
        return AdoFailure{.id = ErrorId::UnexpectedFailure, .position = At(21), .table = pszGetRecordsetName()};
    });
    return known && position >= 0 ? position : nComputePosition();
}

int64_t CAdoRecordsetCursor::nComputePosition() {
    const CVariant start = GetBookmark();
    const int64_t count = nGetRecordCount();
    const auto bHasNeighbour = [&](void (CAdoRecordset::*move)()) {
        (this->*move)();
        const bool found = bHasCurrentRow();
        SetBookmark(start);
        return found;
    };
    // Without a way back the search would leave the cursor on another row.
    if (start.vt == VT_EMPTY) SetBookmark(start);
    if (!bHasNeighbour(&CAdoRecordset::MoveNext)) return count;
    if (!bHasNeighbour(&CAdoRecordset::MovePrevious)) return 1;

    // Counts the rows behind this one in halving steps.
    int64_t rowsAfter = 0;
    // Halves are rounded up, so that the steps together can span the rows; 1 would stay 1 and is
    // turned into 0 to end the loop. On row 4 of 10 the steps are 5, 3, 2 and 1: 5 fits, 3 and 2
    // run off the end and are undone, 1 fits. So 6 rows follow, and the position is 4.
    for (int64_t step = std::min<int64_t>(count / 2, INT32_MAX); step > 0; step = step == 1 ? 0 : step - step / 2) {
        const CVariant reached = GetBookmark();
        MoveBy(static_cast<int32_t>(step));
        if (bHasCurrentRow()) {
            rowsAfter += step;
        } else {
            SetBookmark(reached);
        }
    }
    SetBookmark(start);
    return count - rowsAfter;
}

bool CAdoRecordsetCursor::bUpdateAndRemember(bool remember) {
    if (!bUpdateRow()) return false;
    // Taken after the write has succeeded, so that a row that failed gets no number.
    if (remember) RememberBookmark();
    return true;
}

void CAdoRecordsetCursor::GotoRememberedRow(int64_t index) {
    const std::u16string_view name = pszGetRecordsetName();
    if (!bSupportsBookmarks()) ThrowError({ErrorId::BookmarksNotSupported, At(26), {}, name});
    // The cast makes a negative index huge, so one comparison refuses it together with an index
    // past the end.
    if (static_cast<uint64_t>(index) >= bookmarks_.size()) ThrowError({ErrorId::BookmarkWrite, At(27), {name}, name});
    SetBookmark(bookmarks_[index]);
}

void CAdoRecordsetCursor::DeleteRememberedRow(int64_t index) {
    const CVariant former = GetBookmark();
    try {
        GotoRememberedRow(index);
        bDeleteCurrentRow();
    } catch (const _CXErrorModule17&) {
        RestoreBookmark(former);
        throw;
    }
    RestoreBookmark(former);
}

}  // namespace korvan
