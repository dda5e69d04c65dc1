// Loading an item from the data source's current row.
#include "datamodel/items/sql_item.h"
#include "host/values/value_converter.h"
#include "sql/statement/sql_statement.h"

namespace korvan {

bool CRecordItem::bLoadFromSource(CSqlStatement& statement, int32_t element, CErrorState* error) {
    if (bIsCompositeKey()) return true;
    CValueConverter& value = *pGetValueObject();
    if (bIsMemo()) {
        ClearAttachedFile();
        ChangeValueType(value.bGetTypedValue(), nGetHostType());
    }
    const bool read = statement.bReadColumn(value, static_cast<int32_t>(place().flagIndex), error);
    // What the previous row left must not pass for this row's value.
    if (!read) value.SetNull();
    SetPresent(!value.bIsNull(), element);
    return read;
}

}  // namespace korvan
