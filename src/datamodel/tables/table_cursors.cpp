// A table's key cursors, their filters, and the current record.
#include <new>

#include "datamodel/descriptions/description_access.h"
#include "datamodel/indexes/indexed_view.h"
#include "datamodel/items/record_layout.h"
#include "datamodel/queries/max_value_query.h"
#include "datamodel/tables/table.h"
#include "host/driver/driver.h"
#include "sql/connection/connection.h"
#include "sql/statement/sql_statement.h"

namespace korvan {

// Looks up, creates and selects the cursors through which a table is read, one per key name in
// cursors_, with currentCursor_ pointing at the selected one. Lookup leaves the selection alone,
// while pSelectKeyCursor moves it, and filters and key changes build on that selection. filter_
// remembers the filter last set, so it can be switched on again later. The record methods work on
// the layout's two records, the current one and the saved one, and need an open table before they
// touch the layout.
CSqlStatement* CTable::pFindKeyCursor(std::u16string_view name) {
    return currentCursor_ && currentCursor_->pGetKeyName() == name ? currentCursor_ : cursors_.pFind(name);
}

CSqlStatement& CTable::pCreateKeyCursor(std::u16string_view name) {
    // The local reference ends with this method. The entry made by RenameKeyCursor has to keep the
    // cursor alive for the returned reference to stay valid.
    const Ref<CSqlStatement> cursor = gDriver->pCreateStatement(*this);
    RenameKeyCursor(name, *cursor);
    return *cursor;
}

void CTable::RenameKeyCursor(std::u16string_view name, CSqlStatement& cursor) {
    cursor.SetKeyName(name);
    if (!cursors_.bInsert(name, &cursor)) throw std::bad_alloc();
}

// The new cursor is not entered in cursors_, so the loops over that map do not reach it and it
// lives as long as the caller's reference. bDescribeQueryResult later files such a cursor under a
// key name.
Ref<CSqlStatement> CTable::pGetWorkCursor() { return gDriver->pCreateStatement(*this); }

// A cursor that already exists is returned without checking that the table is open. Creating one
// needs an open table and a known key, except that an empty name skips the key check. The
// selection does not change.
CSqlStatement* CTable::pGetKeyCursor(std::u16string_view name, CErrorState* error) {
    if (CSqlStatement* cursor = pFindKeyCursor(name)) return cursor;
    if (!bCheckOpen(error) || (!name.empty() && !pGetKeyOrFail(name, error))) return nullptr;
    return &pCreateKeyCursor(name);
}

CSqlStatement* CTable::pSelectKeyCursor(std::u16string_view name, ReadOptions options, CErrorState* error) {
    CSqlStatement* cursor = pGetKeyCursor(name, error);
    if (!cursor) return nullptr;
    // The filter comes from the outgoing cursor, so it must be handed over before currentCursor_
    // is replaced below.
    if (options.has(ReadOption::CarryFilter) && currentCursor_ && currentCursor_->bHasActiveFilter()) {
        cursor->SetFilter(currentCursor_->pGetFilter());
    }
    return currentCursor_ = cursor;
}

CSqlStatement* CTable::pGetCurrentKeyCursor(CErrorState* error) {
    if (currentCursor_ || !bCheckOpen(error)) return currentCursor_;
    return pSelectKeyCursor(pGetDefaultKeyName(), {}, error);
}

Ref<IColumnDesc> CTable::pGetOrderKey(const CSqlStatement& cursor) const {
    // In query order the identifying column of the query gives the order, whatever key the cursor
    // is filed under. A name that matches no key falls back to the default key.
    const bool inQueryOrder = structure_ && cursor.nGetReadOptions().has(ReadOption::QueryOrder);
    const Ref<IColumnDesc> key = pFindKeyDesc(inQueryOrder ? pGetIdentifyingColumnName().view() : cursor.pGetKeyName());
    return key ? key : pDefaultKeyOf(*declared_);
}

void CTable::ReleaseAllKeyCursors() {
    // Rows that cannot be asked for again are all that is left of their query.
    const bool keepsView = view_ && !bCanRunQueryAgain() && view_->pGetRecordCache(nullptr);
    // When the view is kept, the cursors are not closed either. The largest-value query and the
    // pending position are dropped in both cases.
    if (!keepsView) {
        bReleaseViewResults();
        for (const auto& [name, cursor] : cursors_) cursor->Close();
    }
    maxValueQuery_ = nullptr;
    positionPending_ = false;
    // A rollback may bring the row back.
    if (recordAsRead_ == RecordAsRead::Deleted) recordAsRead_ = RecordAsRead::Present;
}

bool CTable::bGetOutFlag(std::u16string_view keyName, bool& out, CErrorState* error) {
    // Only looks the cursor up. A key without a cursor raises KeyNotRead rather than getting a new
    // one, and the output is left as it was.
    const CSqlStatement* cursor = pFindKeyCursor(keyName);
    if (!cursor) return bRaise(ErrorId::KeyNotRead, 17, {keyName}, error, keyName);
    out = cursor->GetOutOfData();
    return true;
}

bool CTable::bGetFoundFlags(std::u16string_view keyName, bool& found, bool& inside, CErrorState* error) {
    const CSqlStatement* cursor = pFindKeyCursor(keyName);
    if (!cursor) return bRaise(ErrorId::KeyNotRead, 18, {keyName}, error, keyName);
    found = cursor->bIsFound();
    inside = !cursor->GetOutOfData();
    return true;
}

void CTable::bEndKeySearch(std::optional<std::u16string_view> keyName) {
    // No name at all means the current cursor, while an empty name is looked up like any other.
    // Without a cursor nothing happens.
    if (CSqlStatement* cursor = keyName ? pFindKeyCursor(*keyName) : currentCursor_) cursor->ExhaustKeySearch();
}

bool CTable::bChangeKey(std::u16string_view keyName, ReadOptions options, CErrorState* error) {
    // Taken before pSelectKeyCursor overwrites currentCursor_, or the test for an unchanged cursor
    // below would always succeed.
    const CSqlStatement* previous = currentCursor_;
    CSqlStatement* cursor = pSelectKeyCursor(keyName, options, error);
    if (!cursor) return false;
    // With no record read there is no row to carry over, so selecting the cursor is enough.
    if (recordAsRead_ == RecordAsRead::None) return true;
    if (cursor == previous && cursor->bIsOnRowOf(layout_->savedRecord())) return true;

    // The cursor's old result and search value belong to another place. They are cleared before
    // the saved record is given to it as the row to stand on.
    cursor->Reset();
    cursor->ClearSearchValue();
    cursor->SetReadOptions(options);
    return cursor->SetLockedRecord(layout_->savedRecord(), error);
}

// Filters.

bool CTable::bSetFilter(std::u16string_view keyName, const FilterRequest& request, CErrorState* error) {
    // The cursor becomes current here and stays so even if building the filter fails below.
    CSqlStatement* cursor = pSelectKeyCursor(keyName, {}, error);
    if (!cursor) return false;
    const Ref<IColumnDesc> key = keyName.empty() ? pDefaultKeyOf(*declared_) : pFindKeyDesc(keyName);
    if (!cursor->bBuildStatementFilter(*key, request, {}, error)) return false;
    // This call sets filter_, which the next line uses to switch the new filter on.
    SetFilterObject(cursor->pGetFilter());
    filter_->SetFilterActive(true);
    return true;
}

void CTable::SetFilterObject(CFilterKeySearch* filter) {
    for (const auto& [name, cursor] : cursors_) {
        // Filters are compared by address, so a cursor holding this very object keeps it active.
        // Every other filed cursor has its filter deactivated.
        if (cursor->pGetFilter() != filter) cursor->DeactivateFilter();
    }
    filter_ = filter;
}

void CTable::bReactivateFilter() {
    if (filter_) filter_->SetFilterActive(true);
}

void CTable::bDisableFilter(std::u16string_view keyName) {
    // filter_ is left as it is, so bReactivateFilter still has the last filter to switch on.
    if (CSqlStatement* cursor = pFindKeyCursor(keyName)) cursor->DeactivateFilter();
}

// The current record.

bool CTable::bKeepAsOriginal(CErrorState* error) {
    layout_->currentRecord().SetState(RecordState::Live);
    return layout_->bSaveCurrentRecord(error);
}

bool CTable::bRestoreCurrentFromOriginal(CErrorState* error) {
    layout_->savedRecord().SetState(RecordState::Live);
    // Callers such as bMakeCurrent load the saved record directly, so the layout must be told that
    // it has one before restoring from it.
    layout_->SetHasSavedRecord();
    return layout_->bRestoreCurrentRecord(error);
}

CPinnedRecord CTable::PinRecord(const CRecord& record, CErrorState* error) { return {*recordPool_, record, error}; }

bool CTable::bGetCurrentRecord(IRecordBuffer*& record, CErrorState* error) {
    // Cleared first, so a closed table leaves the caller with null.
    record = nullptr;
    if (!bCheckOpen(error)) return false;
    // The temporary takes its own reference and pDetach passes it on, so the caller has to release
    // the record.
    record = Ref<CRecordBuffer>(layout_->pGetCurrentBuffer()).pDetach();
    return true;
}

bool CTable::bSetCurrentRecord(IRecordBuffer* record, CErrorState* error) {
    // Only the driver makes record buffers.
    return bCheckOpen(error) && record && layout_->bLoadCurrentBuffer(static_cast<CRecordBuffer&>(*record), error);
}

bool CTable::bGetRecordState(int64_t recordNumber, uint32_t& state, CErrorState* error) {
    if (!bCheckNoRecordNumber(recordNumber, error) || !bCheckOpen(error)) return false;
    state = static_cast<uint32_t>(layout_->currentRecord().nGetState());
    return true;
}

CRecordItem* CTable::pGetItemOrFail(uint32_t item, CErrorState* error) const {
    if (!bCheckOpen(error)) return nullptr;
    // Items count from 0: with 5 items, 0 to 4 are accepted, and item 5 raises an error carrying
    // both 5 and the count 5.
    if (item < layout_->nGetItemCount()) return layout_->pGetItem(item);
    bFail(error,
          {ErrorId::ColumnIndexOutOfRange,
           {ErrorSource::ResultCursor, 1},
           {item, layout_->nGetItemCount()},
           pGetTableName()},
          connection_.get());
    return nullptr;
}

bool CTable::bReadItemValue(uint32_t item, CTypedValue& value, CErrorState* error) {
    // Without a layout the value is null and the call succeeds. This must come before
    // pGetItemOrFail, which fails on a table that is not open.
    if (!layout_) {
        value.MarkNull();
        return true;
    }
    CRecordItem* found = pGetItemOrFail(item, error);
    return found && found->bGetValueDefault(value, error);
}

bool CTable::bAttachMemoToItem(uint32_t item, std::u16string_view path, CErrorState* error) {
    CRecordItem* memo = pGetMemoOrFail(item, error);
    return memo && memo->bAttachMemoFile(path);
}

bool CTable::bExtractMemoOfItem(uint32_t item, std::u16string_view path, CErrorState* error) {
    CRecordItem* memo = pGetMemoOrFail(item, error);
    if (!memo) return false;
    // The memo is read through the cursor only if it has no record cache, the memo is unchanged
    // and the cursor stands on the current record. Otherwise the record's own item supplies it, so
    // a changed memo is written out with its new content.
    const bool isOnRow = currentCursor_ && !currentCursor_->pGetRecordCache() && !memo->bIsModified(0) &&
                         currentCursor_->bIsOnRowOf(layout_->currentRecord());
    return isOnRow ? currentCursor_->bExtractMemo(*memo, path, error) : memo->bExtractMemo(path, error);
}

CRecordItem* CTable::pGetMemoOrFail(uint32_t item, CErrorState* error) const {
    CRecordItem* found = pGetItemOrFail(item, error);
    // A null item passes straight through, because pGetItemOrFail has already reported the error.
    if (!found || found->bIsMemo()) return found;
    bRaise(ErrorId::NotSupported, 16, {pGetTableName()}, error, found->pGetColumnName());
    return nullptr;
}

}  // namespace korvan
