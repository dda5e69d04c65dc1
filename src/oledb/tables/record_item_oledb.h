// The record item in the form that can put its value into a field of an ADO recordset.
#pragma once

#include "datamodel/items/sql_item.h"

namespace korvan {

class CAdoField;

class CRecordItemOledb final : public CRecordItem {
public:
    using CRecordItem::CRecordItem;

    /// Whether an add, or else a modify, has anything to write for this item.
    bool bNeedsWriting(bool adding, CErrorState* error) { return adding ? bHasValue(error) : bIsModified(0); }
    /// Does nothing for an item that needs no writing. A failure of the field is raised.
    bool bWriteToField(CAdoField& field, bool adding, CErrorState* error);

private:
    bool bWriteMemoToField(CAdoField& field, CErrorState* error);
};

}  // namespace korvan
