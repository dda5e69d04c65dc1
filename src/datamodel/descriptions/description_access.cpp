/*
 * Looks up a column by name and decides, from its key role and nullability, whether it identifies
 * a record.
 */
#include "datamodel/descriptions/description_access.h"

#include <string>

namespace korvan {

Ref<IColumnDesc> pColumnNamed(ITableDesc& table, std::u16string_view name) {
    // The copy supplies the terminator that a string_view may lack.
    return Ref<IColumnDesc>::Adopt(table.pFindColumn(std::u16string(name).c_str()));
}

bool bIsItemNullable(IColumnDesc& column) {
    if (bKnowsNullability(column)) return column.bIsNullable();
    return !column.bIsPrimaryKey() && !bIsAutoIdItemType(column.nGetType());
}

bool bIdentifiesRecords(IColumnDesc& column) {
    return column.bIsPrimaryKey() || (column.bIsUniqueKey() && !bIsItemNullable(column));
}

}  // namespace korvan
