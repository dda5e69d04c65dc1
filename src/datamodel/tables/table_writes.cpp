// Adding, modifying and deleting a table's current record.
#include <array>

#include "datamodel/indexes/indexed_view.h"
#include "datamodel/items/record_layout.h"
#include "datamodel/queries/max_value_query.h"
#include "datamodel/tables/table.h"
#include "foundation/crypto/guid_text.h"
#include "foundation/crypto/random_bytes.h"
#include "host/driver/driver.h"
#include "sql/connection/connection.h"
#include "sql/statement/sql_statement.h"

namespace korvan {
namespace {

/// Nothing for an item whose value the driver does not generate.
std::optional<CTypedValue> GenerateValue(const CSqlItem& item) {
    if (item.nGetTypeCode() == IT_AUTO_GUID) {
        std::array<uint8_t, kGuidSize> guid;
        MakeRandomGuid(guid);
        return CTypedValue::Of(HT_GUID, guid);
    }
    if (item.nGetTypeCode() == IT_AUTO_BLOCK32) {
        std::array<uint8_t, 32> block;
        FillRandom32(block);
        return CTypedValue::Of(HT_BLOCK32, block);
    }
    return std::nullopt;
}

}  // namespace

bool CTable::bAddRecord(WriteOptions options, LockKind lockKind, CErrorState* error) {
    CSqlStatement* cursor = pGetWriteCursor(error);
    if (!cursor || !bCheckItemsBeforeWrite(error)) return false;
    if (!options.has(kKeepsOwnIdentifier) && !bFillGeneratedUuids(error)) return false;

    cursor->SetLockRequest(lockKind);
    if (!cursor->bAddRecord(options, error)) return false;
    UpdateCachesAfterWrite(SK_INSERT, *cursor, options);
    return true;
}

bool CTable::bModifyRecord(int64_t recordNumber, WriteOptions options, CErrorState* error) {
    CSqlStatement* cursor = bCheckNoRecordNumber(recordNumber, error) ? pGetWriteCursor(error) : nullptr;
    if (!cursor || !bCheckItemsBeforeWrite(error) || !bRepositionBeforeWrite(*cursor, /*siteWithoutRecord=*/1, error) ||
        !cursor->bModifyRecord(options, error)) {
        return false;
    }
    UpdateCachesAfterWrite(SK_UPDATE, *cursor, options);
    return true;
}

bool CTable::bDeleteRecord(int64_t recordNumber, CErrorState* error) {
    CSqlStatement* cursor = bCheckNoRecordNumber(recordNumber, error) ? pGetWriteCursor(error) : nullptr;
    if (!cursor) return false;
    if (recordAsRead_ == RecordAsRead::Deleted) return true;
    if (!bRepositionBeforeWrite(*cursor, /*siteWithoutRecord=*/3, error) || !cursor->bDeleteRecord(error)) return false;
    UpdateCachesAfterWrite(SK_DELETE, *cursor, {});
    return true;
}

// Rows in memory are written through the result that they came from, which must first be read to its end.
CSqlStatement* CTable::pGetWriteCursor(CErrorState* error) {
    CSqlStatement* cursor = pGetCurrentKeyCursor(error);
    if (!cursor) return nullptr;
    if (bIsQueryReadOnly()) {
        bRaise(ErrorId::CannotReadForUpdate, 28, {pGetTableName(), cursor->pGetKeyName()}, error);
        return nullptr;
    }
    if (!cursor->pGetRecordCache()) {
        if (!bQueryRunsWhole()) {
            bReleaseViewResults();
            return cursor;
        }
        if (!bAttachToView(*cursor, /*refresh=*/false, /*searching=*/false, error)) return nullptr;
    }
    return view_->pGetRecordCache(error) ? cursor : nullptr;
}

bool CTable::bCheckItemsBeforeWrite(CErrorState* error) {
    for (const auto& item : layout_->items()) {
        if (!item->bSettlePresence(error)) return false;
    }
    return true;
}

bool CTable::bFillGeneratedUuids(CErrorState* error) {
    for (const auto& item : layout_->items()) {
        const std::optional<CTypedValue> value = GenerateValue(*item);
        if (value && !item->bSetValue(*value, 0, error)) return false;
    }
    return true;
}

bool CTable::bSetNextAutoValue(CSqlItem& identifier, CErrorState* error) {
    if (!maxValueQuery_) maxValueQuery_ = gDriver->pCreateMaxValueQuery();
    CTypedValue value;
    return maxValueQuery_->bGetNextValue(*this, identifier, value, error) && identifier.bSetValue(value, 0, error);
}

bool CTable::bRepositionBeforeWrite(CSqlStatement& cursor, uint32_t siteWithoutRecord, CErrorState* error) {
    if (recordAsRead_ == RecordAsRead::None) {
        return bFail(error,
                     {ErrorId::RecordsetNotOpen,
                      {ErrorSource::StatementOledb, siteWithoutRecord},
                      {},
                      pGetTableName(),
                      cursor.pGetKeyName()},
                     connection_.get());
    }

    const CRecord& asRead = layout_->savedRecord();
    bool found = false;
    if (recordAsRead_ == RecordAsRead::Present) {
        if (cursor.bIsOnRowOf(asRead)) return true;
        const bool searched = cursor.pGetRecordCache()
                                  ? cursor.SetLockedRecord(asRead, error) && cursor.bSyncWithCache(found, error)
                                  : cursor.bLocateRecordAsRead(found, error);
        if (!searched) return false;
    }
    return found || cursor.RaiseRecordError({ErrorSource::Table, 22}, error);
}

// The row is written by now, so nothing here may fail the operation: what cannot follow the write is dropped.
void CTable::UpdateCachesAfterWrite(eStatementKind kind, CSqlStatement& writer, WriteOptions options) {
    const CRecord& written = layout_->currentRecord();
    layout_->currentRecord().SetState(RecordState::Live);
    if (kind != SK_INSERT) {
        recordPool_->nUpdateAfterWrite(kind == SK_UPDATE ? CacheUpdate::Modify : CacheUpdate::Delete, &written,
                                       &layout_->savedRecord(), /*atStart=*/false, nullptr);
    }

    // Rows in memory stay where they are, so they may no longer be in the order of the key that they were read on.
    if (CSqlItem* key = view_ ? layout_->pFindItemByName(viewKeyName_) : nullptr) {
        if (kind == SK_INSERT || (kind == SK_UPDATE && key->bIsModified(0))) viewKeyName_.Empty();
    }

    const int32_t row = writer.nUpdateCacheAfterWrite(kind);
    bool followed = !view_ || row != kNoRecord;
    for (const auto& [name, cursor] : cursors_) followed &= cursor->bAfterWrite(kind, row, writer, options, nullptr);
    if (!followed) bReleaseViewResults();
    positionPending_ = false;

    if (kind == SK_DELETE) {
        layout_->MarkCurrentDeleted();
        recordAsRead_ = RecordAsRead::Deleted;
    } else {
        recordAsRead_ = bKeepAsOriginal(nullptr) ? RecordAsRead::Present : RecordAsRead::None;
    }
}

CSqlItem* CTable::pFindDuplicateKey(bool allKeys, bool withIdentifier) {
    for (const auto& item : layout_->items()) {
        if (!item->bIsUniqueKey() || (item->bIsAutoIdType() && !withIdentifier)) continue;
        if ((!allKeys && !item->bIsModified(0)) || !item->bHasValue(nullptr)) continue;

        const Ref<CSqlStatement> cursor = pGetWorkCursor();
        if (!cursor->bBuildStatementFilter(item->column(), {}, KeyBuildFlag::RecordValues, nullptr)) continue;
        cursor->pGetFilter()->SetFilterActive(true);
        int64_t count = 0;
        if (cursor->bCountRecords(count, nullptr) && count > 0) return item.get();
    }
    return nullptr;
}

}  // namespace korvan
