// Hash tables that hold one reference on each of their objects.
//
//     for (const auto& [name, cursor] : cursors) ...    // may remove entries; holds a reference of its own meanwhile
#pragma once

#include <string_view>

#include "foundation/containers/hash_table.h"
#include "foundation/ref_counted.h"
#include "foundation/text/runtime_text.h"
#include "foundation/text/wide_string.h"

namespace korvan {

template <class Key, class T, class Keys = IdentityKeys<Key>>
class CObjectTable : public CHashTable<Key, Ref<T>, Keys> {
public:
    using Probe = typename Keys::Probe;

    /// The newest object under `key`, or null.
    T* pFind(const Probe& key) const {
        const Ref<T>* slot = this->pFindValueSlot(key);
        return slot ? slot->get() : nullptr;
    }

    /// The newest object under `key` for which `accept(T&)` holds, or null.
    template <class Accept>
    T* pFind(const Probe& key, Accept accept) const {
        const Ref<T>* slot = this->pFindValueSlot(key, [&](const Ref<T>& object) { return accept(*object); });
        return slot ? slot->get() : nullptr;
    }

    /// Removes this very object from under `key`; false when it is not filed there.
    bool bRemoveObject(const Probe& key, const T* object) {
        return this->bRemove(key, [&](const Ref<T>& filed) { return filed.get() == object; });
    }
};

/// Names as keys, without regard to case and accents.
struct NameKeys {
    using Probe = std::u16string_view;

    static uint32_t nHash(Probe name) { return nHashNameNoCase(name); }
    static bool bKeysDiffer(Probe a, Probe b) { return a != b && nCompareNoCase(a, b) != 0; }
};

/// Objects by name. The table keeps its own copy of each name.
template <class T>
using CNameTable = CObjectTable<CWideString, T, NameKeys>;

}  // namespace korvan
