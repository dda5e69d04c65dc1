/*
 * Puts an item's value into a recordset field by one of two routes: binary and memo items go as
 * the contents of a file or as a typed value, the others as the VARIANT that their converter
 * holds.
 */
#include "oledb/tables/record_item_oledb.h"

#include "oledb/recordset/ado_field.h"
#include "oledb/values/field_transfer.h"
#include "oledb/values/value_converter_oledb.h"

namespace korvan {

bool CRecordItemOledb::bWriteToField(CAdoField& field, bool adding, CErrorState* error) {
    if (!bNeedsWriting(adding, error)) return true;
    if (nGetTypeCode() == IT_BINARY || nGetTypeCode() == IT_BINARY_MEMO) return bWriteMemoToField(field, error);
    // An add writes only an item that has just been found to have a value.
    if (!bEnsureValueLoaded(error, adding ? std::optional(true) : std::nullopt)) return false;
    field.SetValue(*static_cast<CValueConverterOledb*>(pGetValueObject())->pGetVariant());
    return true;
}

bool CRecordItemOledb::bWriteMemoToField(CAdoField& field, CErrorState* error) {
    // An attached file comes first: a value that the item holds as well is not looked at.
    if (!pGetAttachedFile().empty()) {
        ImportFieldFromFile(field, pGetAttachedFile());
        return true;
    }
    CTypedValue value;
    if (!bGetValueDefault(value, error)) return false;
    field.WriteValue(value);
    return true;
}

}  // namespace korvan
