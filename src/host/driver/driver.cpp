// The life of the driver object, and its factories.
#include "host/driver/driver.h"

#include "datamodel/descriptions/column_desc.h"
#include "datamodel/descriptions/table_desc.h"
#include "datamodel/items/sql_item.h"
#include "datamodel/queries/max_value_query.h"
#include "host/driver/driver_tables.h"
#include "host/library.h"
#include "host/values/value_converter.h"
#include "sql/functions/sql_connection.h"
#include "sql/query/sql_parameter.h"
#include "sql/query/sql_query.h"

namespace korvan {

CDriver* gDriver = nullptr;

CDriver::CDriver() : tables_(std::make_unique<Tables>()) {}

// Unlinks this object wherever it stands in the chain, not only at its head. With gDriver at C,
// then B, then A, destroying B sets C's older_ to A and leaves gDriver at C. An object that never
// became current is not found, and the chain stays as it is.
CDriver::~CDriver() {
    CDriver** link = &gDriver;
    while (*link && *link != this) link = &(*link)->older_;
    if (*link) *link = older_;
}

// Call this once for each object: a second call on the current one would make older_ point back to
// the object itself.
void CDriver::BecomeCurrent() {
    const CLibraryLock lock;
    older_ = std::exchange(gDriver, this);
}

void CDriver::AddRef() {
    const CLibraryLock lock;
    ++references_;
}

uint32_t CDriver::nRelease() {
    const CLibraryLock lock;
    // The count is kept in a local because Destroy deletes this object. Destroy also takes the
    // library lock again, so the lock must let one thread take it twice.
    const uint32_t remaining = --references_;
    if (remaining == 0) Destroy();
    return remaining;
}

void CDriver::Destroy() {
    const CLibraryLock lock;
    Empty();
    delete this;
}

void CDriver::Empty() {
    // The cached table pointer is not counted, so it goes before the registries that keep its
    // table alive. Tables and entry objects refer to their connections, so both go before the
    // connections do.
    lastTable_ = {};
    tables_->contexts.Clear();
    tables_->entryPoints.Clear();
    if (sqlConnection_) sqlConnection_->ReleaseSqlConnectionObject();
    sqlConnection_ = nullptr;

    // The host may still have an object that holds a connection, and a provider does not close inside a transaction.
    for (const auto& [key, filed] : tables_->connections) {
        // One rollback may leave the connection in a transaction, hence the loop. A rollback that
        // fails ends it, so shutdown cannot hang here.
        CConnection& connection = *filed.connection;
        while (connection.bInTransaction() && connection.bRollbackTransaction({}, nullptr)) continue;
        // Each host hold owns one reference, given back here with ReleaseObject.
        // ReleaseDriverObject could unfile the connection and so change the table that this loop
        // is walking.
        if (connection.bIsOpen()) connection.bClose(nullptr);
        while (connection.bDropHostHold()) ReleaseObject(&connection);
    }
    tables_->connections.Clear();
}

CSqlConnection* CDriver::pGetSqlConnection() {
    // While the factory answers null nothing is kept, so the next call asks it again.
    if (!sqlConnection_) sqlConnection_ = pCreateSqlConnection();
    return sqlConnection_.get();
}

ISqlConnection* CDriver::pGetSqlConnectionRef(int32_t kind) {
    const CLibraryLock lock;
    CSqlConnection* functions = kind == kSqlConnectionKind ? pGetSqlConnection() : nullptr;
    // The added use belongs to the host. Another kind, or a driver without SQL functions, gives
    // null.
    if (functions) functions->AddUse();
    return functions;
}

Ref<CSqlConnection> CDriver::pCreateSqlConnection() { return nullptr; }

Ref<CTableDesc> CDriver::pCreateTableDesc(CConnection* connection) { return MakeRef<CTableDesc>(connection); }

Ref<CRecordItem> CDriver::pCreateItem(IColumnDesc& column) { return MakeRef<CRecordItem>(column); }

Ref<CSqlQuery> CDriver::pCreateQuery(CConnection& connection) { return MakeRef<CSqlQuery>(connection); }

Ref<CColumnDesc> CDriver::pCreateColumnDesc() { return MakeRef<CColumnDesc>(); }

Ref<CMaxValueQuery> CDriver::pCreateMaxValueQuery() { return MakeRef<CMaxValueQuery>(); }

Ref<CSqlParameter> CDriver::pCreateSqlParameter(size_t position, const ParameterOptions& options) {
    return MakeRef<CSqlParameter>(position, options);
}

Ref<CTableDesc> CDriver::pCreateOpenedTableDesc(std::u16string_view tableName, CConnection& connection,
                                                CErrorState* error) {
    Ref<CTableDesc> description = pCreateTableDesc(&connection);
    if (!description->bOpenByName(tableName, DescribeScope::ColumnsAndKeys, error)) return nullptr;
    return description;
}

ITableDesc* CDriver::pOpenTableDescThroughDriver(std::u16string_view tableName, CConnection& connection,
                                                 CErrorState* error) {
    return Ref<ITableDesc>(pCreateOpenedTableDesc(tableName, connection, error)).pDetach();
}

Ref<CValueConverter> pCreateConverter(CConnection* connection, CSqlItem* item, eHostType type, CErrorState*) {
    // The factory is taken from gDriver, so a driver object must be current whenever a converter
    // or parameter is made through these free functions.
    Ref<CValueConverter> converter = gDriver->pCreateValueConverter(connection);
    if (!item) {
        converter->InitHostValue(type);
    } else if (!item->bInitValueObject(*converter, type)) {
        return nullptr;
    }
    return converter;
}

Ref<CValueConverter> pCreateConverterFromValue(CConnection* connection, CSqlItem* item, const CTypedValue& value,
                                               CErrorState* error) {
    // The converter is prepared for the value's own type before the value is copied in.
    Ref<CValueConverter> converter = pCreateConverter(connection, item, value.nGetType(), error);
    if (!converter || !converter->bSetFromTypedValue(value, error)) return nullptr;
    return converter;
}

Ref<CSqlParameter> pCreateParameterWithValue(CValueConverter* value, size_t position, const ParameterOptions& options) {
    Ref<CSqlParameter> parameter = gDriver->pCreateSqlParameter(position, options);
    parameter->SetParameterValue(value);
    return parameter;
}

CWideString MakeExprName(uint32_t n) {
    constexpr uint32_t kFirstExprNumber = 1000;
    return ConstructFormattedString(u"%s%d", u"Expr", n + kFirstExprNumber);
}

}  // namespace korvan
