// A flag for each item of a condition, such as whether rows with NULL in that item satisfy it.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/containers/dyn_array.h"

namespace korvan {

class CSqlItem;

/// How the conditions behind two lists are joined.
enum class FlagMerge : uint32_t { Or = 1, And = 2 };

/// The items are borrowed and compared by address. An item that is not listed has its flag set. The operations that
/// change the list always answer true.
class CItemFlagList {
public:
    struct Entry {
        CSqlItem* item;
        bool flag;
    };

    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool nGetItemFlag(const CSqlItem* item) const;
    /// The flag of the first item with that alias or name, whatever the case of A-Z.
    bool nGetItemFlagByName(std::u16string_view name) const;

    /// A null item is ignored.
    bool bSetItemFlag(CSqlItem* item, bool flag);
    /// Appends the entries of `other`, which may be null, without looking for duplicates.
    bool bAddItemsOfList(const CItemFlagList* other, bool invert = false);
    void ClearItemFlagList() { entries_.Clear(); }

    /// Fills this empty list with `a` combined with `b`. Either may be null.
    bool bMergeItemLists(FlagMerge mode, const CItemFlagList* a, const CItemFlagList* b);
    /// Combines each entry of `other` with this list, whose other entries stay as they are in both modes. OR with a
    /// null list clears this one.
    bool bCombineItemList(FlagMerge mode, const CItemFlagList* other);
    bool bCombineItemFlag(FlagMerge mode, CSqlItem* item, bool flag);

private:
    int nFindItem(const CSqlItem* item) const;

    CDynArray<Entry> entries_;
};

}  // namespace korvan
