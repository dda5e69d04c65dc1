// Which items of a layout tell its records apart.
#include <algorithm>

#include "datamodel/items/record_layout.h"
#include "datamodel/queries/table_structure.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

// Collects in keyItems_ the items whose values identify a record. ListKeyItems goes from the
// strongest choice to the weakest: the autoid item, then a query's sort items and the unique keys,
// then duplicates keys and the remaining items except memos. Listing goes through AddKeyItem,
// which leaves out repeats and limits the list. bHasCompositeKeyOver works apart from that list
// and tests a given set of items against the layout's unique composite keys.
bool bContains(std::span<CSqlItem* const> items, const CSqlItem* item) {
    return std::ranges::find(items, item) != items.end();
}

}  // namespace

void CRecordLayout::ListKeyItems() {
    if (autoIdItem_) return AddKeyItem(*autoIdItem_);
    ListSortItems();
    // Unique keys that can be NULL stay listed but do not end the search, so the items below are
    // added behind them.
    if (bListUniqueItems(/*composite=*/false) || bListUniqueItems(/*composite=*/true)) return;

    for (const bool composite : {false, true}) {
        for (const auto& item : items_) {
            if (item->bIsCompositeKey() == composite && item->column().bIsDuplicatesKey()) AddKeyItem(*item);
        }
    }
    for (const auto& item : items_) {
        if (!item->column().bIsUniqueKey() && !item->column().bIsDuplicatesKey() && !item->bIsMemo()) AddKeyItem(*item);
    }
}

void CRecordLayout::ListSortItems() {
    const CTableStructure* structure = bIsQueryMode() ? pGetTableStructure() : nullptr;
    if (!structure) return;
    for (const QuerySortEntry& entry : structure->sortEntries()) {
        if (CRecordItem* item = items_.pGetAt(static_cast<size_t>(entry.column))) AddKeyItem(*item);
    }
}

// Answers whether one of them is enough, and is then the only one listed.
bool CRecordLayout::bListUniqueItems(bool composite) {
    for (const auto& item : items_) {
        if (item->bIsCompositeKey() != composite || !item->column().bIsUniqueKey()) continue;
        const bool enough = !item->bIsNullable();
        // A key without NULLs is enough alone, so the sort items and nullable keys listed before
        // it go.
        if (enough) keyItems_.Clear();
        AddKeyItem(*item);
        if (enough) return true;
    }
    return false;
}

void CRecordLayout::AddKeyItem(CSqlItem& item) {
    if (keyItems_.size() >= connection_->nMaxIdentifierLength()) return;
    const auto isListed = [this](const Ref<CSqlItem>& plain) { return keyItems_.nIndexOf(plain.get()) >= 0; };
    if (!item.bIsCompositeKey()) {
        if (!isListed(&item)) keyItems_.nAdd(&item);
    } else if (std::ranges::none_of(item.components(), isListed)) {
        // A composite key is listed whole or not at all: with A already listed, a key over A and B
        // does not add B.
        for (const auto& component : item.components()) keyItems_.nAdd(component.get());
    }
}

bool CRecordLayout::bHasCompositeKeyOver(std::span<CSqlItem* const> items,
                                         std::optional<std::span<CSqlItem* const>> excluded, CErrorState* error) const {
    if (items.size() < 2) return false;
    const auto isGiven = [&](const Ref<CSqlItem>& item) { return bContains(items, item.get()); };
    // With `excluded`, an item has a value unless it is in that list, and the record is not looked
    // at.
    const auto hasValue = [&](const Ref<CSqlItem>& item) {
        return excluded ? !bContains(*excluded, item.get()) : item->bHasValue(error);
    };
    // Most databases let a unique key repeat as soon as one of its components is NULL.
    return std::ranges::any_of(uniqueCompositeItems_, [&](const auto& key) {
        // Only keys that include the last given item count: a key over A and B is found for A, B
        // but not for A, B, C.
        return key->bHasComponent(*items.back()) && std::ranges::all_of(key->components(), isGiven) &&
               (!key->bIsNullable() || std::ranges::all_of(key->components(), hasValue));
    });
}

}  // namespace korvan
