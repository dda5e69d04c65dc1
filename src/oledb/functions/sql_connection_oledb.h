// The object behind the host's SQL functions, in the form that runs them through ADO.
#pragma once

#include "sql/functions/sql_connection.h"

namespace korvan {

class CSqlConnectionOledb final : public CSqlConnection {
public:
    explicit CSqlConnectionOledb(CDriver& driver) : CSqlConnection(driver) {}

    Bool32 bLoadTypeCatalogue(CTypedValue* list, uint32_t connection, uint32_t, IErrorState** out) override;
    Ref<CSqlResultCursor> pNewResultCursor(CConnection& connection) override;
    bool bListObjects(CTypedValue& list, CConnection& connection, const char16_t* condition, CatalogueOptions options,
                      CErrorState* error) override;
};

}  // namespace korvan
