// The values of a record's memo columns, in the order of the layout's memo items.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/ref_counted.h"

namespace korvan {

class CErrorState;
class CValueConverter;

class CMemoValueList : public CKVUnknown {
public:
    CMemoValueList();
    ~CMemoValueList() override;

    size_t size() const { return values_.size(); }
    /// Null for an empty entry and past the end.
    CValueConverter* pGetValue(size_t index) const { return index < size() ? values_[index].get() : nullptr; }

    /// Copies `value` into the entry, whose object stays the same since an item may share it. Null makes it NULL.
    bool bSetValue(size_t index, CValueConverter* value, CErrorState* error);
    /// Makes `value` itself the entry.
    void ShareValue(size_t index, CValueConverter* value);
    /// Copies the other's values; entries that it lacks become NULL. Null stands for an empty list.
    bool bAssign(const CMemoValueList* other, CErrorState* error);

private:
    std::vector<Ref<CValueConverter>> values_;
};

inline bool bHasMemoEntries(const CMemoValueList* list) { return list && list->size() != 0; }

/// A missing list, a missing entry and NULL are all the same.
bool bSameMemoValues(const CMemoValueList* a, const CMemoValueList* b);

}  // namespace korvan
