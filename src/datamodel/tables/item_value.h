// A value that was searched for on an item.
#pragma once

#include "foundation/ref_counted.h"
#include "korvan/descriptions.h"
#include "korvan/typed_value.h"

namespace korvan {

class CErrorState;
class CRecordLayout;

class CItemValue {
public:
    /// Unless `exact`, the value is a prefix.
    void Set(IColumnDesc& item, const CTypedValue& value, bool exact);
    void Reset();

    bool empty() const { return !item_; }
    const CTypedValue& value() const { return value_; }
    bool bIsExact() const { return exact_; }

    /// Whether the item of the current record matches the value. Any record matches when there is none.
    bool bMatchesLayout(CRecordLayout& layout, CErrorState* error) const;

private:
    Ref<IColumnDesc> item_;
    CTypedValue value_;
    bool exact_ = false;
};

}  // namespace korvan
