#include "datamodel/tables/item_value.h"

#include "datamodel/indexes/index_keys.h"
#include "datamodel/items/record_layout.h"

namespace korvan {

void CItemValue::Set(IColumnDesc& item, const CTypedValue& value, bool exact) {
    item_ = &item;
    value_ = value;
    exact_ = exact;
}

void CItemValue::Reset() {
    if (item_) *this = CItemValue();
}

bool CItemValue::bMatchesLayout(CRecordLayout& layout, CErrorState* error) const {
    if (!item_) return true;
    CSqlItem* item = layout.pFindLayoutItem(*item_);
    if (!item) return false;
    if (exact_) return item->bValueEquals(value_, LengthMatch::ZeroPadded, error);

    // A prefix is read here as it is for a condition or for an index.
    CIndexKeys keys(*item);
    SearchKey searched;
    IndexKey current;
    return keys.bGetSearchKey(value_, /*generic=*/true, searched, error) && searched.lies == Lies::At &&
           keys.bGetKeyOf(layout.currentRecord(), current, error) && current.starts_with(searched.prefix);
}

}  // namespace korvan
