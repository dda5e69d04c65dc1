// The one operation of an item flag list that looks into its items.
#include "datamodel/items/item_flag_list.h"

#include "datamodel/items/sql_item.h"
#include "foundation/text/plain_text.h"

namespace korvan {

bool CItemFlagList::nGetItemFlagByName(std::u16string_view name) const {
    for (const Entry& entry : entries_) {
        if (bEqualsAsciiNoCase(entry.item->pGetAliasOrName(), name)) return entry.flag;
    }
    return true;
}

}  // namespace korvan
