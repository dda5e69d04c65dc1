/*
 * Supplies the ADO forms of two steps of the SQL functions: reading the provider's type list and
 * making the result cursor.
 */
#include "oledb/functions/sql_connection_oledb.h"

#include "oledb/connection/connection_oledb.h"
#include "oledb/recordset/result_cursor_oledb.h"

namespace korvan {

Bool32 CSqlConnectionOledb::bLoadTypeCatalogue(CTypedValue* list, uint32_t connection, uint32_t, IErrorState** out) {
    return RunOnConnection(connection, UnknownNumber::LeaveStateOut, out, [&](CConnection& found, CErrorState& error) {
        // The types are read only once the connection is open; a failed open ends here.
        return found.bOpen(&error) && AsOledb(found).bLoadProviderTypes(*list, &error);
    });
}

Ref<CSqlResultCursor> CSqlConnectionOledb::pNewResultCursor(CConnection& connection) {
    return MakeRef<CSqlResultCursorOledb>(connection);
}

}  // namespace korvan
