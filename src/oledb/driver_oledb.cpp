/*
 * Makes the OLE DB class for each kind of object that the framework asks its driver for. Each
 * factory method returns a new reference-counted object and keeps no copy, so the caller's
 * reference is what holds it. Connections are handed on to the objects that work on them.
 */
#include "oledb/driver_oledb.h"

#include "oledb/connection/connection_oledb.h"
#include "oledb/functions/sql_connection_oledb.h"
#include "oledb/query/sql_query_oledb.h"
#include "oledb/tables/record_item_oledb.h"
#include "oledb/tables/sql_statement_oledb.h"
#include "oledb/tables/table_desc_oledb.h"
#include "oledb/tables/table_oledb.h"
#include "oledb/values/value_converter_oledb.h"

namespace korvan {

// Nothing is opened here. The new connection makes its ADO connection only when that is first
// needed.
Ref<CConnection> CDriverOledb::pCreateConnection(std::u16string_view name, IConnectionDescription& description) {
    return MakeRef<CConnectionOledb>(name, description);
}

Ref<CSqlConnection> CDriverOledb::pCreateSqlConnection() { return MakeRef<CSqlConnectionOledb>(*this); }

Ref<CValueConverter> CDriverOledb::pCreateValueConverter(CConnection* owner) {
    return MakeRef<CValueConverterOledb>(owner);
}

Ref<CTableDesc> CDriverOledb::pCreateTableDesc(CConnection* connection) { return MakeRef<CTableDescOledb>(connection); }

Ref<CTable> CDriverOledb::pCreateTable(ITableDesc* description, CConnection& connection) {
    return MakeRef<CTableOledb>(description, connection);
}

Ref<CSqlStatement> CDriverOledb::pCreateStatement(CTable& table) { return MakeRef<CSqlStatementOledb>(table); }

Ref<CRecordItem> CDriverOledb::pCreateItem(IColumnDesc& column) { return MakeRef<CRecordItemOledb>(column); }

Ref<CSqlQuery> CDriverOledb::pCreateQuery(CConnection& connection) { return MakeRef<CSqlQueryOledb>(connection); }

bool CDriverOledb::bTableExists(bool& exists, std::u16string_view tableName, CConnection& connection,
                                CErrorState* error) {
    // Null stands in the place of a table description, as only the existence is asked for. The
    // answer goes into `exists`; the return value is that of bDescribeTable, unchanged.
    return CTableDescOledb::bDescribeTable(exists, nullptr, tableName, connection, error);
}

}  // namespace korvan
