// The host's operations on the driver object.
#include <vector>

#include "datamodel/descriptions/table_desc.h"
#include "foundation/errors/raise.h"
#include "host/driver/driver_tables.h"
#include "host/host_call.h"
#include "korvan/handle.h"
#include "korvan/typed_value.h"
#include "sql/functions/sql_connection.h"

namespace korvan {
namespace {

bool bRaiseNotSupported(uint32_t site, std::u16string_view table, CErrorState& error) {
    return bFail(&error, {ErrorId::NotSupported, {ErrorSource::Driver, site}, {table}, table}, nullptr,
                 ErrorKind::NotSupported);
}

std::u16string_view pNameOfConnection(IConnectionDescription& description) {
    const ConnectionRecord* record = description.pGetConnectionRecord();
    return TextView(record ? record->name : nullptr);
}

}  // namespace

template <class Work>
auto CDriver::RunOnConnection(IConnectionDescription* description, IErrorState** out, Work work) {
    return RunHostCall(out, [&](CErrorState& error) {
        const ConnectionRef connection = pFindByName(*description);
        return work(*connection, error);
    });
}

template <class Work>
Bool32 CDriver::RunOnKnownConnection(IConnectionDescription* description, uint32_t site, IErrorState** out, Work work,
                                     bool keepOpen) {
    return RunHostCall(out, [&](CErrorState& error) {
        if (ConnectionRef found = pLookupByName(*description)) {
            if (!keepOpen) return work(*found, error);
            const auto connection = Ref<CConnection>::Adopt(found.pDetach());
            return work(*connection, error);
        }
        return bFail(&error,
                     {ErrorId::ConnectionNotOpen, {ErrorSource::Driver, site}, {pNameOfConnection(*description)}});
    });
}

// Connections and transactions.

Bool32 CDriver::bConnect(IConnectionDescription* description, IErrorState** out) {
    return RunOnConnection(description, out, [&](CConnection& connection, CErrorState& error) {
        return bReleaseOrRemove(connection, error);
    });
}

Bool32 CDriver::bDisconnect(IConnectionDescription* description) {
    // Without them no connection was ever made.
    if (!bHasRuntimeServices(nullptr)) return true;
    const CLibraryLock lock;
    if (const ConnectionRef connection = pLookupByName(*description)) CloseHeldConnection(*connection);
    return true;
}

Bool32 CDriver::bBeginTransaction(IConnectionDescription* description, const char16_t* name, IErrorState** out) {
    return RunOnConnection(description, out, [&](CConnection& connection, CErrorState& error) {
        return connection.bBeginTransaction(TextView(name), &error);
    });
}

Bool32 CDriver::bCommitTransaction(IConnectionDescription* description, const char16_t* name, IErrorState** out) {
    return RunOnKnownConnection(description, /*site=*/4, out, [&](CConnection& connection, CErrorState& error) {
        const bool committed = connection.bCommitTransaction(TextView(name), &error);
        if (connection.bTransactionEndsCursors()) ReleaseConnectionCursors(connection);
        return committed;
    });
}

Bool32 CDriver::bRollbackTransaction(IConnectionDescription* description, const char16_t* name, IErrorState** out) {
    return RunOnKnownConnection(description, /*site=*/5, out, [&](CConnection& connection, CErrorState& error) {
        if (connection.bTransactionEndsCursors()) ReleaseConnectionCursors(connection);
        return connection.bRollbackTransaction(TextView(name), &error);
    });
}

Bool32 CDriver::bOpenConnection(IConnectionDescription* description, const char16_t*, IErrorState** out) {
    return RunOnKnownConnection(description, /*site=*/12, out, [](CConnection& connection, CErrorState& error) {
        return connection.bTransactionRequestA(&error);
    });
}

Bool32 CDriver::bIsConnectionOpen(IConnectionDescription* description, const char16_t*, IErrorState** out) {
    return RunOnKnownConnection(description, /*site=*/13, out, [&](CConnection& connection, CErrorState& error) {
        const bool answer = connection.bTransactionRequestB(&error);
        ReleaseConnectionCursors(connection);
        return answer;
    });
}

// The lock needs a transaction, which keeps the connection as long as the lock lasts.
Bool32 CDriver::bLockTables(IConnectionDescription* description, const char16_t* sql, IErrorState** out) {
    return RunOnKnownConnection(description, /*site=*/1, out, [&](CConnection& connection, CErrorState& error) {
        return connection.bOpen(&error) && connection.bLockTable(TextView(sql), &error);
    });
}

Bool32 CDriver::bUnlockTables(IConnectionDescription* description, const char16_t* sql, IErrorState** out) {
    return RunOnKnownConnection(
        description, /*site=*/2, out,
        [&](CConnection& connection, CErrorState& error) {
            return connection.bOpen(&error) && connection.bUnlockTable(TextView(sql), &error);
        },
        /*keepOpen=*/true);
}

// Tables, queries and contexts.

IAccessEntryPoints* CDriver::pGetEntryPointsForHost(IConnectionDescription* description, ITableDesc* table,
                                                    IErrorState** out) {
    return RunOnConnection(description, out, [&](CConnection& connection, CErrorState&) -> IAccessEntryPoints* {
        if (!table) return nullptr;
        const EntryPointsRef entry = pFindOrCreateEntryPoints(*table, connection);
        entry->AddRef();
        return entry.get();
    });
}

ITableDesc* CDriver::pDescribeTableForHost(const char16_t* tableName, IConnectionDescription* description,
                                           IErrorState** out) {
    return RunOnConnection(description, out, [&](CConnection& connection, CErrorState& error) {
        return connection.bOpen(&error) ? pOpenTableDescThroughDriver(TextView(tableName), connection, &error)
                                        : nullptr;
    });
}

Bool32 CDriver::bOpenTableRows(CTypedValue* result, IConnectionDescription* description, const char16_t* tableName,
                               uint32_t mode, IErrorState** out) {
    return RunOnKnownConnection(description, /*site=*/3, out, [&](CConnection& connection, CErrorState& error) {
        return connection.bTestTableAccess(*result, TextView(tableName), Flags<CursorOption>(mode), &error);
    });
}

Bool32 CDriver::bDropTable(IHostHandle* handle, IConnectionDescription* description, const char16_t*, ITableDesc* table,
                           IErrorState** out) {
    return RunOnConnection(description, out, [&](CConnection& connection, CErrorState& error) {
        if (!connection.bOpen(&error) || !table) return false;
        // With a use of its own, an entry object that was made only for this goes away again.
        const EntryPointsUse entry = pFindOrCreateEntryPoints(*table, connection).get();
        return entry->bDropWithState(*handle, error);
    });
}

Bool32 CDriver::bExecuteQueryInContext(IAccessEntryPoints** entryOut, IHostHandle* handle, const char16_t* sql,
                                       IConnectionDescription* description, IQueryStructure* structure,
                                       uint32_t options, const KeyRequest* key, void** cursor, IErrorState** out) {
    if (entryOut) *entryOut = nullptr;
    if (cursor) *cursor = nullptr;
    return RunOnConnection(description, out, [&](CConnection& connection, CErrorState& error) {
        const QueryOptions queryOptions(options);
        const EntryPointsRef entry = pFindEntryPointsForContext(*handle, TextView(sql), connection, /*create=*/true);
        bool hasColumns = false;
        const bool ran = entry->bExecuteQuery(hasColumns, *handle, TextView(sql), structure, queryOptions, key, error);
        if (ran && hasColumns) {
            RegisterEntryPoints(*entry);
            if (entryOut) {
                entry->AddRef();
                *entryOut = entry.get();
            }
        } else if (!queryOptions.has(QueryOption::PrepareOnly)) {
            CloseEntryPoints(*handle, *entry);
        }
        return ran;
    });
}

Bool32 CDriver::bCloseContextTable(IHostHandle* handle, const char16_t* name, IConnectionDescription* description,
                                   IErrorState** out) {
    return RunOnConnection(description, out, [&](CConnection& connection, CErrorState& error) {
        const EntryPointsRef entry = pFindEntryPointsForContext(*handle, TextView(name), connection, /*create=*/false);
        return !entry || entry->bCloseWithState(handle, &error);
    });
}

Bool32 CDriver::bCloseContext(IHostHandle* handle) {
    const CLibraryLock lock;
    const Ref<CObjectRegistry> registry = pFindContextRegistry(*handle);
    if (!registry) return false;
    registry->ReleaseAll();
    RemoveContextRegistry(*registry);
    return true;
}

Bool32 CDriver::bSetContextSqlName(IHostHandle* handle, const char16_t* name, IErrorState**) {
    const CLibraryLock lock;
    pFindOrCreateContextRegistry(*handle)->SetSqlName(TextView(name));
    return true;
}

Bool32 CDriver::bSetTableOptionEverywhere(IHostHandle* handle, uint32_t option, IErrorState** out) {
    const CLibraryLock lock;
    // Each entry object is held for the walk, since a table that it reaches may give up the last other reference.
    std::vector<EntryPointsRef> entries;
    for (const auto& [key, entry] : tables_->entryPoints) entries.push_back(entry);
    bool succeeded = true;
    for (const EntryPointsRef& entry : entries) succeeded &= entry->bSetTableOptionByName(handle, option, out);
    return succeeded;
}

// The catalogue.

Bool32 CDriver::bListObjectsForHost(CTypedValue* list, IConnectionDescription* description, uint32_t options,
                                    IErrorState** out) {
    return RunOnConnection(description, out, [&](CConnection& connection, CErrorState& error) {
        return bListObjects(*list, connection, CatalogueOptions(options), &error);
    });
}

bool CDriver::bListObjects(CTypedValue& list, CConnection& connection, CatalogueOptions options, CErrorState* error) {
    CSqlConnection* functions = pGetSqlConnection();
    return functions && connection.bOpen(error) && functions->bListObjects(list, connection, nullptr, options, error);
}

Bool32 CDriver::bListTableNamesForHost(CHostString* list, IConnectionDescription* description, uint32_t options,
                                       IErrorState** out) {
    return RunOnConnection(description, out, [&](CConnection& connection, CErrorState& error) {
        return bListTableNames(*list, connection, CatalogueOptions(options), &error);
    });
}

bool CDriver::bListTableNames(CHostString& list, CConnection& connection, CatalogueOptions options,
                              CErrorState* error) {
    CSqlConnection* functions = pGetSqlConnection();
    return functions && connection.bOpen(error) && functions->nListTablesText(list, connection, options, error);
}

Bool32 CDriver::bTableExistsForHost(Bool32* exists, const char16_t* tableName, IConnectionDescription* description,
                                    IErrorState** out) {
    return RunOnConnection(description, out, [&](CConnection& connection, CErrorState& error) {
        bool found = false;
        const bool answered = connection.bOpen(&error) && bTableExists(found, TextView(tableName), connection, &error);
        *exists = found;
        return answered;
    });
}

bool CDriver::bTableExists(bool& exists, std::u16string_view tableName, CConnection& connection, CErrorState* error) {
    exists = pCreateOpenedTableDesc(tableName, connection, error) != nullptr;
    return exists || nGetInnermostErrorCode(error) == ErrorId::TableMissing;
}

Bool32 CDriver::bGetTableStructureTextForHost(CTypedValue* text, const char16_t* tableName, ITableDesc* table,
                                              IConnectionDescription* description, uint32_t options,
                                              IErrorState** out) {
    return RunOnConnection(description, out, [&](CConnection& connection, CErrorState& error) {
        return bGetTableStructureText(connection, TextView(tableName), table, *text, CatalogueOptions(options), &error);
    });
}

bool CDriver::bGetTableStructureText(CConnection& connection, std::u16string_view tableName, ITableDesc* table,
                                     CTypedValue& text, CatalogueOptions options, CErrorState* error) {
    CSqlConnection* functions = pGetSqlConnection();
    if (!functions) return true;
    return connection.bOpen(error) && functions->bReadForeignKeys(text, connection, tableName, table, options, error);
}

Bool32 CDriver::bGetTypeCatalogue(IConnectionDescription* description, CTypedValue* list, IErrorState** out) {
    if (!bHasRuntimeServices(out)) return false;
    const CLibraryLock lock;
    CSqlConnection* functions = pGetSqlConnection();
    if (!functions) return bAnswerEmptyText(list);
    const ConnectionRef connection = pLookupByName(*description);
    return functions->bLoadTypeCatalogue(list, connection ? connection->nGetSerialNumber() : 0, 0, out);
}

Bool32 CDriver::bListProviders(CTypedValue*, IErrorState** out) {
    return RunHostCall(out, [](CErrorState& error) { return bRaiseNotSupported(/*site=*/6, {}, error); });
}

// Host functions that this driver does not carry out.

Bool32 CDriver::bNotSupported(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, IErrorState** out) {
    return RunHostCall(out, [](CErrorState&) { return false; });
}

Bool32 CDriver::bTableOperationNotSupported(uint64_t, uint64_t, uint64_t, uint64_t, const char16_t* tableName, uint64_t,
                                            uint64_t, uint64_t, IErrorState** out) {
    return RunHostCall(out,
                       [&](CErrorState& error) { return bRaiseNotSupported(/*site=*/7, TextView(tableName), error); });
}

Bool32 CDriver::bAnswerEmptyText(CTypedValue* text) {
    *text = CTypedValue(HT_WSTRING_PTR, u"", 0);
    return true;
}

Bool32 CDriver::bKeepHostValues(uint64_t first, uint64_t second) {
    const CLibraryLock lock;
    hostValues_[0] = first;
    hostValues_[1] = second;
    return true;
}

Bool32 CDriver::bKeepHostValue(uint64_t value) {
    const CLibraryLock lock;
    hostValue_ = value;
    return true;
}

}  // namespace korvan
