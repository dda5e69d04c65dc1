// Reading a description through its interface, whichever side made it.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/ref_counted.h"
#include "korvan/descriptions.h"

namespace korvan {

inline Ref<IColumnDesc> pColumnAt(ITableDesc& table, uint32_t index) {
    return Ref<IColumnDesc>::Adopt(table.pGetColumn(index));
}

inline Ref<IColumnDesc> pKeyAt(ITableDesc& table, uint32_t index) {
    return Ref<IColumnDesc>::Adopt(table.pGetKey(index));
}

inline Ref<IColumnDesc> pDefaultKeyOf(ITableDesc& table) { return Ref<IColumnDesc>::Adopt(table.pGetDefaultKey()); }

/// Null when there is no such column.
Ref<IColumnDesc> pColumnNamed(ITableDesc& table, std::u16string_view name);

/// A component of a composite key. `index` counts from 0, unlike the interface's number.
inline Ref<IColumnDesc> pComponentAt(IColumnDesc& key, uint32_t index) {
    return Ref<IColumnDesc>::Adopt(key.pGetChild(index + 1));
}

/// Whether the table's creation declares columns NOT NULL. The driver's own descriptions never ask for it.
inline bool bDeclaresNotNull(ITableDesc& table) {
    return table.nReserved2() >= ITableDesc::kLevelWithNotNull && table.bWantsNotNull();
}

/// Whether the slots from bIsNullable on may be called.
inline bool bKnowsNullability(IColumnDesc& column) {
    return column.nGetInterfaceVersion() >= IColumnDesc::kVersionWithNullability;
}

/// IColumnDesc::bIsNullable, with a guess for a description that is too old to say.
bool bIsItemNullable(IColumnDesc& column);

/// Whether the column alone identifies a record: a primary key, or a unique key that cannot be NULL.
bool bIdentifiesRecords(IColumnDesc& column);

}  // namespace korvan
