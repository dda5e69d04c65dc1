#include "datamodel/descriptions/description_access.h"

#include <string>

namespace korvan {

Ref<IColumnDesc> pColumnNamed(ITableDesc& table, std::u16string_view name) {
    return Ref<IColumnDesc>::Adopt(table.pFindColumn(std::u16string(name).c_str()));
}

bool bIsItemNullable(IColumnDesc& column) {
    if (bKnowsNullability(column)) return column.bIsNullable();
    return !column.bIsPrimaryKey() && !bIsAutoIdItemType(column.nGetType());
}

bool bIdentifiesRecords(IColumnDesc& column) {
    return column.bIsPrimaryKey() || (column.bIsUniqueKey() && !bIsItemNullable(column));
}

uint32_t nShareOfKeyValue(IColumnDesc& component) {
    const eItemType type = component.nGetType();
    const uint32_t terminator = type == IT_TEXT ? sizeof(char) : type == IT_WTEXT ? sizeof(char16_t) : 0;
    const uint32_t size = component.nGetTotalSize();
    return size > terminator ? size - terminator : 0;
}

}  // namespace korvan
