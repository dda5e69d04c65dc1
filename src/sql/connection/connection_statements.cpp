// The statements that a connection runs by itself, each through a result cursor of its own.
#include "datamodel/results/result_cursor.h"
#include "host/driver/driver.h"
#include "sql/connection/connection.h"
#include "sql/functions/sql_connection.h"

namespace korvan {
namespace {

Ref<CSqlResultCursor> pNewCursor(CConnection& connection) {
    CSqlConnection* functions = gDriver ? gDriver->pGetSqlConnection() : nullptr;
    return functions ? functions->pNewResultCursor(connection) : nullptr;
}

}  // namespace

bool CConnection::bExecuteSql(std::u16string_view sql, CErrorState* error) {
    const Ref<CSqlResultCursor> cursor = pNewCursor(*this);
    return cursor && cursor->bExecute(sql, /*parameters=*/nullptr, error);
}

bool CConnection::bExecuteSqlAndFetch(std::u16string_view sql, int32_t column, CTypedValue& text, CErrorState* error) {
    const Ref<CSqlResultCursor> cursor = pNewCursor(*this);
    return cursor && cursor->bExecuteAndReadFirst(text, column, sql, error);
}

bool CConnection::bExecuteBegin(CErrorState* error) { return bExecuteSql(u"BEGIN", error); }
bool CConnection::bExecuteCommit(CErrorState* error) { return bExecuteSql(u"COMMIT", error); }
bool CConnection::bExecuteRollback(CErrorState* error) { return bExecuteSql(u"ROLLBACK", error); }

bool CConnection::bExecuteForUpdate(std::u16string_view select, CErrorState* error) {
    return bExecuteSql(CWideString(select) + u" FOR UPDATE", error);
}

bool CConnection::bLockTable(std::u16string_view tables, CErrorState* error) {
    return bExecuteSql(CWideString(u"LOCK TABLE ") + tables, error);
}

}  // namespace korvan
