// How ADO's data types relate to the column types of descriptions, and to the types of VARIANTs.
#pragma once

#include "datamodel/descriptions/column_types.h"
#include "platform/ado/constants.h"
#include "platform/automation.h"

namespace korvan {

class CAdoColumnInfo;

/// The column type, and the bytes that it takes in a record. Raises for an ADO type that has none.
SizedItemType MapAdoType(CAdoColumnInfo& column);

/// Raises just when MapAdoType would, but asks the column only for its type.
void CheckAdoTypeIsMapped(CAdoColumnInfo& column);

/// The type under which a value is bound as a parameter; adEmpty when there is none.
ado::DataTypeEnum VariantTypeToAdoType(VARTYPE type);

}  // namespace korvan
