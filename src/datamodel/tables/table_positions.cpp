// A table's saved positions, its counts, and a cursor's place in thousandths.
#include <algorithm>
#include <new>

#include "datamodel/descriptions/description_access.h"
#include "datamodel/indexes/indexed_view.h"
#include "datamodel/items/keeping_records.h"
#include "datamodel/queries/table_structure.h"
#include "datamodel/tables/table.h"
#include "sql/connection/connection.h"
#include "sql/statement/sql_statement.h"

namespace korvan {
namespace {

// Files positions under numbers and restores or compares them, counts records, and turns a
// cursor's place into thousandths and back. A position holds a pinned record, and one saved on a
// key also holds what its cursor needs to return there. Counting uses the rows of the view where
// they are complete enough for the question, and a separate work cursor otherwise. The thousandths
// rest on those counts, together with a rank that the cursor knows or that is counted.
constexpr int64_t kPerMille = 1000;

/// Numbers are never reused, on any table.
int32_t gLastPositionNumber = 0;

/// The record that restoring the position makes current.
const CPinnedRecord& RecordOf(const CRecordPosition& position) {
    // writtenRecord is set by bSavePositionOnKey when the record as read differs from the row its
    // cursor stands on. If both are empty, the result tests false.
    return position.writtenRecord ? position.writtenRecord : position.record;
}

}  // namespace

int32_t CTable::nFilePosition(CRecordPosition& position) {
    // The counter is raised before use, so the first position gets number 1.
    if (!positions_.bInsert(++gLastPositionNumber, &position)) throw std::bad_alloc();
    return gLastPositionNumber;
}

// Returns an owning reference, which lets the restoring methods remove the position from
// positions_ and still work with it.
Ref<CRecordPosition> CTable::pGetPositionOrFail(int32_t number, uint32_t site, CErrorState* error) const {
    CRecordPosition* position = positions_.pFind(number);
    if (!position) bRaise(ErrorId::InvalidPosition, site, {pGetTableName()}, error);
    return position;
}

void CTable::FreePosition(int32_t number) { positions_.bRemove(number); }

bool CTable::bSavePosition(int32_t& number, CErrorState* error) {
    if (!bCheckOpen(error)) return false;
    const Ref<CRecordPosition> position = pCreatePosition();
    // With no record read, the position is filed without one, and bRestorePositionAndFree then
    // succeeds and leaves no record current.
    if (recordAsRead_ != RecordAsRead::None) {
        position->record = PinRecord(layout_->savedRecord(), error);
        // Leaves before the position is filed, so a failed pin uses up no number.
        if (!position->record) return false;
    }
    number = nFilePosition(*position);
    return true;
}

bool CTable::bSavePositionOnKey(int32_t& number, std::u16string_view keyName, CErrorState* error) {
    if (!bCheckOpen(error)) return false;
    // The cursor's own error is discarded with nullptr. The caller gets NoCurrentRecord with the
    // table and key name instead.
    CSqlStatement* cursor = pGetKeyCursor(keyName, nullptr);
    if (!cursor) return bRaise(ErrorId::NoCurrentRecord, 3, {pGetTableName(), keyName}, error, keyName);

    const Ref<CRecordPosition> position = pCreatePosition();
    position->keyName = keyName;
    if (!cursor->bSavePosition(*position, error)) return false;

    const CRecord* standsOn = cursor->pGetCurrentRecordBuffer();
    const CRecord& asRead = layout_->savedRecord();
    // A second copy is needed only if this cursor is current and its buffered row no longer
    // matches the record as read. Memo values are left out of the comparison, so a difference in a
    // memo alone pins nothing more.
    if (cursor == currentCursor_ && recordAsRead_ == RecordAsRead::Present && standsOn &&
        !standsOn->bSameValues(asRead, /*withMemoValues=*/false)) {
        position->writtenRecord = PinRecord(asRead, error);
    }
    number = nFilePosition(*position);
    return true;
}

bool CTable::bMakeCurrent(const CPinnedRecord& record, CErrorState* error) {
    // Cleared first, so a load that fails partway leaves the table without a current record. An
    // empty record stops here and counts as success.
    recordAsRead_ = RecordAsRead::None;
    if (!record) return true;
    if (!record.bLoad(layout_->savedRecord(), error) || !bRestoreCurrentFromOriginal(error)) return false;
    recordAsRead_ = RecordAsRead::Present;
    return true;
}

bool CTable::bRestorePosition(int32_t number, CWideString& keyName, RestoreOptions options, bool keep,
                              CErrorState* error) {
    const Ref<CRecordPosition> position = pGetPositionOrFail(number, /*site=*/2, error);
    if (!position) return false;
    // Tested before the position is freed, so a position without a cursor stays filed when it is
    // refused here.
    if (!position->cursor) return bRaise(ErrorId::InvalidPosition, 2, {pGetTableName()}, error);
    // The number is gone from here on, even if restoring fails below. The local reference keeps
    // the position itself alive.
    if (!keep) FreePosition(number);

    keyName = position->keyName;
    currentCursor_ = position->cursor.get();
    positionPending_ = false;
    const bool restored = currentCursor_->bRestorePosition(*position, options, error);
    recordAsRead_ = restored && position->record ? RecordAsRead::Present : RecordAsRead::None;
    // Comes after the cursor is back in place, so that the written record replaces what the
    // cursor's restore left as the current record.
    return restored && (!position->writtenRecord || bMakeCurrent(position->writtenRecord, error));
}

bool CTable::bRestorePositionAndFree(int32_t number, bool keep, CErrorState* error) {
    const Ref<CRecordPosition> position = pGetPositionOrFail(number, /*site=*/30, error);
    if (!position) return false;
    if (!keep) FreePosition(number);
    // Brings back the record alone. No cursor is moved or selected, unlike in bRestorePosition.
    return bMakeCurrent(RecordOf(*position), error);
}

bool CTable::bComparePositionsByNumber(int32_t first, int32_t second, bool& equal, CErrorState* error) {
    equal = first == second;
    // Equal numbers return at once, without checking that such a position is filed.
    if (equal) return true;
    const Ref<CRecordPosition> a = pGetPositionOrFail(first, /*site=*/19, error);
    const Ref<CRecordPosition> b = a ? pGetPositionOrFail(second, /*site=*/20, error) : nullptr;
    return b && bComparePositions(*a, *b, equal, error);
}

// Two copies that differ are still one record when they have the same unique key: it was changed between the reads.
bool CTable::bComparePositions(const CRecordPosition& first, const CRecordPosition& second, bool& equal,
                               CErrorState* error) {
    const CPinnedRecord& a = RecordOf(first);
    const CPinnedRecord& b = RecordOf(second);
    // The site numbers match those of bComparePositionsByNumber: 19 when the first record is
    // missing, 20 when the second is.
    if (!a || !b) return bRaise(ErrorId::InvalidPosition, a ? 20 : 19, {pGetTableName()}, error);
    equal = a == b;
    CSqlItem* key = layout_->pFindLayoutItem(*pDefaultKeyOf(*declared_));
    // Without a unique key there is nothing more to go by, so two differing copies stay different.
    if (equal || !key->column().bIsUniqueKey()) return true;

    // The steps below overwrite both the saved and the current record, so they run inside
    // bKeepingRecords.
    return bKeepingRecords(*layout_, error, [&] {
        // The first record goes through the saved record into the current one, then the second
        // takes the saved place. The key item then shows as unmodified if both hold the same key:
        // 7 and 7 are one record, 7 and 8 are two. A key without a value never makes them equal.
        if (!a.bLoad(layout_->savedRecord(), error) || !layout_->bRestoreCurrentRecord(error) ||
            !b.bLoad(layout_->savedRecord(), error)) {
            return false;
        }
        equal = key->bHasValue(error) && !key->bIsModified(0);
        return true;
    });
}

// Counts.

bool CTable::bCountRecords(int64_t& count, CountOptions countOptions, ReadOptions options, CErrorState* error) {
    count = -1;
    CSqlStatement* cursor = pGetCurrentKeyCursor(error);
    if (!cursor) return false;
    const bool filtered = options.has(ReadOption::KeepFilter);
    if (bCanCountFromView(*cursor, countOptions.has(CountOption::FromMemory), filtered)) {
        return bCountFromView(count, *cursor, error);
    }
    return bCountRecordsOnKey(count, *cursor, filtered, CountRange::All, error);
}

bool CTable::bCanCountFromView(const CSqlStatement& cursor, bool fromMemory, bool filtered) const {
    const bool countsBySql = structure_ && structure_->bIsSelect() && connection_->bDialectSupportsSubquery();
    // A read-only query is counted from its view when the caller asks for that, or when SQL cannot
    // count it as a subquery. A text that is not a SELECT therefore always takes this way.
    if (bIsQueryReadOnly()) return fromMemory || !countsBySql;
    // A browsable table needs an existing view, whose cache must be complete unless SQL cannot
    // count. Its filter must also match the one asked for, where an unfiltered count compares
    // against no filter.
    return fromMemory && view_ && (view_->bIsCacheComplete() || !countsBySql) &&
           view_->filter().bSameFilter(filtered ? cursor.pGetFilter() : nullptr);
}

bool CTable::bCountFromView(int64_t& count, CSqlStatement& cursor, CErrorState* error) {
    if (!view_ && !bAttachToView(cursor, /*refresh=*/false, /*searching=*/false, error)) return false;
    if (!view_->pGetRecordCache(error)) return false;
    count = view_->nGetLiveRecordCount();
    return true;
}

bool CTable::bCountRecordsOnKey(int64_t& count, CSqlStatement& cursor, bool filtered, CountRange range,
                                CErrorState* error) {
    // Counting runs on a cursor of its own, so the browsed cursor keeps its result and place.
    const Ref<CSqlStatement> counter = pGetWorkCursor();
    if (filtered && cursor.bHasActiveFilter()) counter->SetFilter(cursor.pGetFilter());
    if (range != CountRange::All) {
        bool unique = false;
        if (!bPrepareSearchAround(counter->pGetKeySearch(), cursor, unique, error)) return false;
        if (range == CountRange::Before) counter->pGetKeySearch().bSetOrder(ReadDirection::Last);
    }
    return counter->bCountRecords(count, error);
}

// Thousandths.

bool CTable::bCountBrowsedRecords(int64_t& count, CSqlStatement& cursor, CErrorState* error) {
    // A query that runs whole cannot be narrowed for counting, so its rows are attached first and
    // counted in the view.
    if (bQueryRunsWhole() && !cursor.pGetRecordCache() &&
        !bAttachToView(cursor, /*refresh=*/false, /*searching=*/false, error)) {
        return false;
    }
    return cursor.pGetRecordCache() ? bCountFromView(count, cursor, error)
                                    : bCountRecordsOnKey(count, cursor, /*filtered=*/true, CountRange::All, error);
}

bool CTable::bGetRank(CSqlStatement& cursor, int64_t count, int64_t& rank, CErrorState* error) {
    bool exact = true;
    if (cursor.pGetRecordCache() && !cursor.bSyncWithCache(exact, error)) return false;
    rank = cursor.nGetKnownRank();
    // A negative rank counts from the end: with 10 records, -1 becomes 10 and -10 becomes 1. A
    // rank of 0 means unknown and leads to the count below.
    if (rank < 0) rank += count + 1;
    if (rank != 0) return true;

    if (!bCountRecordsOnKey(rank, cursor, /*filtered=*/true, CountRange::Before, error)) return false;
    // Ranks start at 1, so 4 records before the cursor make rank 5.
    ++rank;
    return true;
}

bool CTable::bGetPositionPerMille(std::u16string_view keyName, int32_t& perMille, CErrorState* error) {
    perMille = -1;
    CSqlStatement* cursor = pFindKeyCursor(keyName);
    if (!cursor || (!cursor->bHasResult() && !cursor->pGetCurrentRecordBuffer())) {
        return bRaise(ErrorId::NoCurrentRecord, 1, {pGetTableName(), keyName}, error, keyName);
    }

    int64_t count = 0;
    int64_t rank = 0;
    if (!bCountBrowsedRecords(count, *cursor, error)) return false;
    // An empty result, or a cursor without a current record, reports 1 rather than an error.
    if (count == 0 || !cursor->pGetCurrentRecordBuffer()) {
        perMille = 1;
        return true;
    }
    if (!bGetRank(*cursor, count, rank, error)) return false;
    // Rounds up, so the result lies between 1 and 1000: rank 1 of 3 gives 1002 / 3 = 334, and rank
    // 1 of 5000 gives 5999 / 5000 = 1. The clamp is needed because count and rank may come from
    // separate statements between which the table can change.
    perMille = static_cast<int32_t>((std::clamp<int64_t>(rank, 1, count) * kPerMille + count - 1) / count);
    return true;
}

bool CTable::bSetPositionPerMille(std::u16string_view keyName, uint32_t perMille, ReadOptions options,
                                  CErrorState* error) {
    CSqlStatement* cursor = pSelectKeyCursor(keyName, options, error);
    int64_t count = 0;
    // For 0 the count does not matter, so it is skipped and the request below carries 0.
    if (!cursor || (perMille != 0 && !bCountBrowsedRecords(count, *cursor, error))) return false;
    const ReadRequest read{.direction = ReadDirection::First,
                           .count = perMille * count / kPerMille,
                           .options = options.with(ReadOption::Continue)};
    return bReadRecord(*cursor, read, error);
}

}  // namespace korvan
