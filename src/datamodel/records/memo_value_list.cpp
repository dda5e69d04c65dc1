/*
 * Copies, shares and compares lists of memo value objects, reading a null list as an empty one and
 * a missing entry as null.
 */
#include "datamodel/records/memo_value_list.h"

#include <algorithm>

#include "host/values/value_converter.h"

namespace korvan {
namespace {

size_t nSizeOf(const CMemoValueList* list) { return list ? list->size() : 0; }
CValueConverter* pValueOf(const CMemoValueList* list, size_t index) { return list ? list->pGetValue(index) : nullptr; }

}  // namespace

CMemoValueList::CMemoValueList() = default;
CMemoValueList::~CMemoValueList() = default;

bool CMemoValueList::bSetValue(size_t index, CValueConverter* value, CErrorState* error) {
    // A filled entry is assigned in place, for null too. Storing an entry into itself needs no
    // work.
    if (CValueConverter* entry = pGetValue(index)) return entry == value || entry->bAssignConverter(value, error);
    // An empty entry gets a clone, so that the caller's object is not shared. For null the list
    // still grows to hold the index.
    const Ref<CValueConverter> copy = value ? value->pCloneConverter(error) : nullptr;
    if (value && !copy) return false;
    ShareValue(index, copy.get());
    return true;
}

void CMemoValueList::ShareValue(size_t index, CValueConverter* value) {
    if (index >= size()) values_.resize(index + 1);
    values_[index] = value;
}

bool CMemoValueList::bAssign(const CMemoValueList* other, CErrorState* error) {
    // Going to the longer size clears leftovers: with 3 entries here and 1 in `other`, entries 1
    // and 2 are set to null.
    const size_t count = std::max(size(), nSizeOf(other));
    for (size_t i = 0; i < count; ++i) {
        if (!bSetValue(i, pValueOf(other, i), error)) return false;
    }
    return true;
}

bool bSameMemoValues(const CMemoValueList* a, const CMemoValueList* b) {
    const size_t count = a == b ? 0 : std::max(nSizeOf(a), nSizeOf(b));
    for (size_t i = 0; i < count; ++i) {
        if (!bNullAwareEqual(pValueOf(a, i), pValueOf(b, i))) return false;
    }
    return true;
}

}  // namespace korvan
