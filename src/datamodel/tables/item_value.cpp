#include "datamodel/tables/item_value.h"

#include <algorithm>

#include "datamodel/items/record_layout.h"
#include "host/values/value_operations.h"

namespace korvan {
namespace {

/// Numbers have no prefixes: a generic search on one is exact.
bool bHasPrefixes(eItemType type) {
    switch (type) {
        case IT_TEXT:
        case IT_WTEXT:
        case IT_FIXED_TEXT:
        case IT_TEXT_MEMO:
        case IT_WTEXT_MEMO:
        case IT_DATE:
        case IT_TIME:
        case IT_DATETIME: return true;
        default: return false;
    }
}

bool bStartsWithText(CTypedValue value, CTypedValue prefix) {
    return !value.bIsNull() && !bValueFailed(ConvertValueType(value, HT_STRING)) &&
           !bValueFailed(ConvertValueType(prefix, HT_STRING)) && value.wideText().starts_with(prefix.wideText());
}

bool bStartsWithBytes(std::span<const std::byte> bytes, std::span<const std::byte> prefix) {
    return prefix.size() <= bytes.size() && std::ranges::equal(prefix, bytes.first(prefix.size()));
}

}  // namespace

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

    const bool isPrefix =
        !exact_ && !value_.bIsNull() && (item->bIsCompositeKey() || bHasPrefixes(item->nGetTypeCode()));
    if (!isPrefix) return item->bValueEquals(value_, LengthMatch::ZeroPadded, error);

    CTypedValue current;
    if (!item->bGetValueDefault(current, error)) return false;
    return item->bIsCompositeKey() ? bStartsWithBytes(current.bytes(), value_.bytes())
                                   : bStartsWithText(current, value_);
}

}  // namespace korvan
