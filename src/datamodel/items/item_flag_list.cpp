/*
 * Finds items by a linear search for their address and merges their flags with AND or OR. An item
 * that is not found counts as set, so an empty list stands for all flags set, and the merges use
 * this to leave out entries that would change nothing. Where an item is listed twice, its first
 * entry decides.
 */
#include "datamodel/items/item_flag_list.h"

#include "foundation/text/plain_text.h"

namespace korvan {

int CItemFlagList::nFindItem(const CSqlItem* item) const {
    for (size_t i = 0; i < size(); ++i) {
        if (entries_[i].item == item) return static_cast<int>(i);
    }
    return kNotFound;
}

bool CItemFlagList::nGetItemFlag(const CSqlItem* item) const {
    const int position = nFindItem(item);
    return position == kNotFound || entries_[position].flag;
}

bool CItemFlagList::bSetItemFlag(CSqlItem* item, bool flag) {
    if (const int position = nFindItem(item); position != kNotFound) {
        entries_[position].flag = flag;
    } else if (item) {
        entries_.nAdd({item, flag});
    }
    return true;
}

bool CItemFlagList::bAddItemsOfList(const CItemFlagList* other, bool invert) {
    // By position, since `other` may be this list.
    for (size_t i = 0, count = other ? other->size() : 0; i < count; ++i) {
        const Entry entry = other->entries_[i];
        entries_.nAdd({entry.item, entry.flag != invert});
    }
    return true;
}

bool CItemFlagList::bMergeItemLists(FlagMerge mode, const CItemFlagList* a, const CItemFlagList* b) {
    if (a && b) return bAddItemsOfList(a) && bCombineItemList(mode, b);
    // OR with a missing list leaves this one empty, so every flag reads as set. AND copies the
    // list that is there, and two nulls add nothing.
    return mode == FlagMerge::Or || bAddItemsOfList(a ? a : b);
}

bool CItemFlagList::bCombineItemList(FlagMerge mode, const CItemFlagList* other) {
    if (other) {
        for (const Entry& entry : *other) bCombineItemFlag(mode, entry.item, entry.flag);
    } else if (mode == FlagMerge::Or) {
        ClearItemFlagList();
    }
    return true;
}

bool CItemFlagList::bCombineItemFlag(FlagMerge mode, CSqlItem* item, bool flag) {
    const bool present = nGetItemFlag(item);
    const bool combined = mode == FlagMerge::And ? present && flag : present || flag;
    // An unlisted item is entered only when AND meets a false flag: true && false differs from the
    // true it had.
    return combined == present || bSetItemFlag(item, combined);
}

}  // namespace korvan
