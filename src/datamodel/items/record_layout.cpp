// Building a layout, finding its items and keeping its records. The key items are in record_layout_keys.cpp.
#include "datamodel/items/record_layout.h"

#include <algorithm>

#include "datamodel/descriptions/table_desc.h"
#include "datamodel/tables/table.h"
#include "foundation/errors/raise.h"
#include "foundation/text/host_string.h"
#include "foundation/text/runtime_text.h"
#include "host/driver/driver.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

/// A host that makes a new description for every question must not fill the memory.
constexpr size_t kMaxFoundItems = 4096;

bool bSameName(const char16_t* a, const char16_t* b) { return nCompareNoCase(TextView(a), TextView(b)) == 0; }

bool bHasSqlNames(IColumnDesc& column) {
    return !TextView(column.pszGetSqlColumnName()).empty() && !TextView(column.pszGetSqlTableName()).empty();
}

// Null when no item passes. The pointer is borrowed from `items`, which keeps the item alive.
template <class Test>
CRecordItem* pFirstItem(const CRecordLayout::Items& items, Test test) {
    const auto found = std::ranges::find_if(items, [&](const auto& item) { return test(*item); });
    return found == items.end() ? nullptr : found->get();
}

}  // namespace

CRecordLayout::CRecordLayout(CTable* table) : table_(table) {}
CRecordLayout::~CRecordLayout() = default;

CTableStructure* CRecordLayout::pGetTableStructure() const { return table_ ? table_->pGetTableStructure() : nullptr; }
std::u16string_view CRecordLayout::pGetTableName() const { return table_ ? table_->pGetTableName() : u""; }
bool CRecordLayout::bIsQueryMode() const { return table_ && table_->bIsQueryMode(); }
bool CRecordLayout::bIsQueryReadOnly() const { return table_ && table_->bIsQueryReadOnly(); }

bool CRecordLayout::bBuild(ITableDesc& description, CTableDesc* source, CConnection& connection, CErrorState* error) {
    connection_ = &connection;
    if (description.nGetColumnCount() == 0) {
        const std::u16string_view name = TextView(description.pszGetName());
        return bFail(error, {ErrorId::DescriptionWithoutColumns, {ErrorSource::RecordLayout, 2}, {}, name},
                     &connection);
    }
    if (!bMakeRecords(description, error)) return false;
    for (uint32_t i = 0; i < description.nGetColumnCount(); ++i) {
        if (!bAddItem(*pColumnAt(description, i), source, error)) return false;
    }
    // Waits until every column has its item, because components are looked up by their position
    // among the items.
    FindComponentItems();
    ListKeyItems();
    return true;
}

// Builds both records in locals and stores them only when all steps have succeeded, so a failure
// during a rebuild leaves the earlier records in place.
bool CRecordLayout::bMakeRecords(ITableDesc& description, CErrorState* error) {
    const Ref<CRecordBuffer> defaults = MakeRef<CRecordBuffer>();
    const Ref<CRecord> saved = MakeRef<CRecord>();
    if (!defaults->bInitFromLayout(description) || !saved->bCopyBuffer(*defaults, error)) return false;
    // Set before the clone is made, so that the current record starts with an identity too.
    // Without a table, the record's own values serve as one.
    saved->SetIdentity(table_ ? table_->pNewRecordIdentity(*saved).get() : MakeRef<CRecordValues>(*saved).get());
    const Ref<CRecord> current = pCloneRecord(*saved, kAllRecordParts, error);
    if (!current) return false;
    saved_ = saved;
    current_ = current;
    // The new saved record holds nothing but the description's defaults so far.
    hasSavedRecord_ = false;
    return true;
}

bool CRecordLayout::bAddItem(IColumnDesc& column, CTableDesc* source, CErrorState* error) {
    const Ref<CRecordItem> item = gDriver->pCreateItem(column);
    Ref<CColumnDesc> linked;
    // A composite key is no column of its own in the source, so it gets no link. A plain item
    // without a namesake there is attached with null.
    if (source && !item->bIsCompositeKey()) {
        linked = source->pFindItemByName(item->pGetColumnName(), NameMatch::IgnoreTrailingBlanks);
    }
    items_.nAdd(item);
    if (item->bIsMemo()) memoItems_.nAdd(item);
    if (item->bIsCompositeKey() && column.bIsUniqueKey()) uniqueCompositeItems_.nAdd(item);
    if (!item->bAttach(*this, linked.get(), error)) return false;
    // The first match wins here and below. Both are plain pointers, valid because items_ holds the
    // item.
    if (!autoIdItem_ && item->bIsAutoIdType()) autoIdItem_ = item.get();
    if (!firstUniqueItem_ && column.bIsUniqueKey()) firstUniqueItem_ = item.get();
    return true;
}

void CRecordLayout::FindComponentItems() {
    for (const auto& item : items_) {
        if (!item->bIsCompositeKey()) continue;
        for (uint32_t i = 0; i < item->column().nGetChildCount(); ++i) {
            CRecordItem* component = pFindLayoutItem(*pComponentAt(item->column(), i));
            // Components that have no item, or are composite themselves, are left out.
            if (component && !component->bIsCompositeKey()) item->AddComponentItem(*component);
        }
    }
}

bool CRecordLayout::bRebuildRecords(ITableDesc& description) {
    if (!bMakeRecords(description, nullptr)) return false;
    // The finds were made by names in the old definitions, so they may no longer hold.
    foundItems_.clear();
    // A column may have become a memo, or stopped being one.
    memoItems_.Clear();
    for (const auto& item : items_) {
        if (item->column().bIsMemo()) memoItems_.nAdd(item);
    }
    // The items outlive the rebuild and have to take their values from the new records. The first
    // one that fails ends the loop.
    return std::ranges::all_of(items_, [](const auto& item) { return item->bReloadValue(); });
}

CRecordItem* CRecordLayout::pFindItemByName(std::u16string_view name) const {
    return pFirstItem(items_, [&](CSqlItem& item) { return nCompareNoCase(item.pGetColumnName(), name) == 0; });
}

CRecordItem* CRecordLayout::pFindAutoIdItem() const {
    return pFirstItem(items_, [](CSqlItem& item) { return item.bIsLinkedAutoIdType(); });
}

CSqlItem* CRecordLayout::pFindIdentifyingItem(CErrorState* error) const {
    // Most databases let a unique key repeat as soon as one of its components is NULL.
    const auto identifies = [&](CSqlItem& item) {
        // A plain item has no components, so its own value is enough.
        return item.column().bIsUniqueKey() && item.bHasValue(error) &&
               std::ranges::all_of(item.components(), [&](const auto& part) { return part->bHasValue(error); });
    };
    // The likeliest keys are tried first. Either pointer may be null, and a key item that is not
    // unique fails the test, after which all items are searched in order.
    for (CSqlItem* item : {static_cast<CSqlItem*>(firstUniqueItem_), pGetKeyItem(0)}) {
        if (item && identifies(*item)) return item;
    }
    return pFirstItem(items_, identifies);
}

// Takes the column's null flag index as the item's position. Outside query mode that settles it,
// even if the item there has another column object. In query mode the column may come from another
// description, where the same index means something else, so the address must match too, or else
// the names are searched.
CRecordItem* CRecordLayout::pFindLayoutItem(IColumnDesc& column) const {
    CRecordItem* atPosition = items_.pGetAt(static_cast<size_t>(column.nGetNullFlagIndex()));
    if ((atPosition && &atPosition->column() == &column) || !bIsQueryMode()) return atPosition;

    if (const auto found = foundItems_.find(&column); found != foundItems_.end()) return found->second.item;
    CRecordItem* item = pSearchQueryItem(column);
    // Misses are not kept, so they are searched again each time. Once the map is full, further
    // finds are still answered, just not remembered.
    if (item && foundItems_.size() < kMaxFoundItems) foundItems_.emplace(&column, FoundItem{&column, item});
    return item;
}

// With SQL names on both sides, a differing column or table name rules an item out, and a matching
// one makes it the candidate; the logical name then decides between several. If a query selects
// T.ID as A and again as B, asking for B gives B, while asking for T.ID under the name C gives the
// last match, B. If either side lacks SQL names, only the logical name counts.
CRecordItem* CRecordLayout::pSearchQueryItem(IColumnDesc& column) const {
    CRecordItem* candidate = nullptr;
    for (const auto& item : items_) {
        IColumnDesc& own = item->column();
        if (bHasSqlNames(column) && bHasSqlNames(own)) {
            if (!bSameName(own.pszGetSqlColumnName(), column.pszGetSqlColumnName()) ||
                !bSameName(own.pszGetSqlTableName(), column.pszGetSqlTableName())) {
                continue;
            }
            candidate = item.get();
        }
        if (bSameName(own.pszGetName(), column.pszGetName())) return item.get();
    }
    return candidate;
}

bool CRecordLayout::bLoadCurrentBuffer(const CRecordBuffer& buffer, CErrorState* error) {
    // A refused buffer returns here, before any value object is touched.
    if (!current_->bCopyBuffer(buffer, error)) return false;
    for (const auto& item : items_) item->RefreshValueObject(item->bHasValue(error));
    return true;
}

bool CRecordLayout::bSaveCurrentRecord(CErrorState* error) {
    hasSavedRecord_ = true;
    if (!saved_->bCopyParts(*current_, kAllRecordParts, error)) return false;
    for (const auto& memo : memoItems_) {
        // A file that was not read yet is still to be written, so it must stay attached.
        if (!memo->bHasUnloadedFile()) memo->ClearAttachedFile();
    }
    return true;
}

bool CRecordLayout::bRestoreCurrentRecord(CErrorState* error) {
    for (const auto& memo : memoItems_) memo->ClearAttachedFile();
    return current_->bCopyParts(*saved_, kAllRecordParts, error);
}

bool CRecordLayout::bTakeSnapshot(Snapshot& snapshot, CErrorState* error, SnapshotScope scope) const {
    if (scope == SnapshotScope::CurrentValues) {
        // The assignment replaces the whole snapshot, so memos from an earlier use are gone before
        // the loop below appends.
        snapshot = {pCloneRecord(*current_, {RecordPart::Buffer, RecordPart::MemoValues}, error), nullptr};
    } else {
        snapshot = {pCloneRecord(*current_, kAllRecordParts, error), pCloneRecord(*saved_, kAllRecordParts, error)};
    }
    // Kept in the order of memoItems_, since bRestoreSnapshot pairs them by index.
    for (const auto& memo : memoItems_) snapshot.memos.push_back(memo->pendingMemo());
    // A null clone means failure, except for the saved record, which the smaller scope leaves null
    // on purpose.
    return snapshot.current && (snapshot.saved || scope == SnapshotScope::CurrentValues);
}

// The identity, which a snapshot of the current values leaves out, is null in its clone: bCopyParts leaves it alone.
bool CRecordLayout::bRestoreSnapshot(const Snapshot& snapshot, CErrorState* error) {
    if (!current_->bCopyParts(*snapshot.current, kAllRecordParts, error) ||
        (snapshot.saved && !saved_->bCopyParts(*snapshot.saved, kAllRecordParts, error))) {
        return false;
    }
    // A rebuild in between can change the number of memo items, so the index is held within both
    // lists.
    for (size_t i = 0; i < std::min(memoItems_.size(), snapshot.memos.size()); ++i) {
        memoItems_[i]->SetPendingMemo(snapshot.memos[i]);
    }
    return true;
}

CRecord& CRecordLayout::MarkCurrentDeleted() {
    current_->SetState(RecordState::Deleted);
    return *current_;
}

bool CRecordLayout::SetItemMemoValue(const CSqlItem& item, CValueConverter* value, CErrorState* error) {
    const int32_t index = item.nGetMemoIndex();
    // A negative index means that the item has no memo value, which counts as success.
    return index < 0 || current_->bSetMemoValue(index, value, error);
}

void CRecordLayout::DumpRecord(CWideString& text, CErrorState* error) const {
    constexpr std::u16string_view kIdentityLabel = u"<Record ID> : ";
    if (const CRecordIdentity* identity = current_->pGetIdentity()) {
        CHostString line;
        identity->AppendText(line, kIdentityLabel);
        text = line.view();
    } else {
        text = CWideString(kIdentityLabel) + u"NULL";
    }

    text += u"\n<NullValuesFlags (0=NULL)> :";
    for (const std::byte flags : pGetCurrentBuffer()->nullFlags()) {
        text += u' ';
        // Highest bit first: a byte of 0x05 is written as 00000101.
        for (int bit = 7; bit >= 0; --bit) text += (std::to_integer<int>(flags) >> bit & 1) != 0 ? u'1' : u'0';
    }

    CWideString line;
    for (const auto& item : items_) {
        // Composite keys come after all plain columns and have no value of their own to show, so
        // the first one ends the dump.
        if (item->bIsCompositeKey()) break;
        item->DumpItemValue(line, /*withName=*/true, error);
        text += u'\n';
        text += line;
    }
}

}  // namespace korvan
