// The driver object: connections, transactions, catalogues, and the way to every other object.
//
// piQueryInterface makes it with one reference for the host. Its last release closes whatever is still open, and rolls
// back what was not committed.
//
// A connection is named by its description: equal descriptions share one connection, which opens on first use and
// closes with its last user, unless bConnect holds it. An operation answers 1, or 0 with a new error state in `*error`;
// one that was there before is released. The host releases the error state. Lists come as one text, with CR LF between
// lines and TAB between fields. Every operation may be called from any thread; they run one at a time. Arguments
// without a name are not read.
#pragma once

#include <cstdint>

#include "korvan/catalogue_options.h"
#include "korvan/interface.h"
#include "korvan/table_options.h"

namespace korvan {

class CHostString;
class CTypedValue;
class IAccessEntryPoints;
class IConnectionDescription;
class IErrorState;
class IHostHandle;
class IQueryStructure;
class ISqlConnection;
class ITableDesc;

/// The only kind for which IDriver::pGetSqlConnectionRef answers an object.
inline constexpr int32_t kSqlConnectionKind = 1;

class IDriver : public IVersioned {
public:
    /// Slot 5.
    virtual void AddRef() = 0;
    virtual uint32_t nRelease() = 0;
    /// The object behind the SQL functions, with one use for the caller.
    virtual ISqlConnection* pGetSqlConnectionRef(int32_t kind) = 0;
    /// Opens the connection and holds it until a matching bDisconnect.
    virtual Bool32 bConnect(IConnectionDescription* description, IErrorState** error) = 0;
    /// Gives one hold back. The connection closes once no table uses it and no transaction is open.
    virtual Bool32 bDisconnect(IConnectionDescription* description) = 0;
    /// Slot 10. Fails with an empty error state.
    virtual Bool32 bNotSupported(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, IErrorState** error) = 0;
    /// IAccessEntryPoints::bSetTableOptionByName on every entry object.
    virtual Bool32 bSetTableOptionEverywhere(IHostHandle* handle, uint32_t option, IErrorState** error) = 0;
    /// The table's entry object with one use for the caller, or null. It keeps a reference on both descriptions.
    virtual IAccessEntryPoints* pGetEntryPointsForHost(IConnectionDescription* description, ITableDesc* table,
                                                       IErrorState** error) = 0;
    /// One line an object. `options` are CatalogueOption bits.
    virtual Bool32 bListObjectsForHost(CTypedValue* list, IConnectionDescription* description, uint32_t options,
                                       IErrorState** error) = 0;
    /// The columns and keys of an existing table, with a reference for the caller, or null.
    virtual ITableDesc* pDescribeTableForHost(const char16_t* tableName, IConnectionDescription* description,
                                              IErrorState** error) = 0;
    /// Slot 15. Closes every table of the handle's context. Answers 0 when the context has none.
    virtual Bool32 bCloseContext(IHostHandle* handle) = 0;

    /// Transactions nest. Ending one by name also ends those inside it; an empty name is the innermost.
    virtual Bool32 bBeginTransaction(IConnectionDescription* description, const char16_t* name,
                                     IErrorState** error) = 0;
    virtual Bool32 bCommitTransaction(IConnectionDescription* description, const char16_t* name,
                                      IErrorState** error) = 0;
    virtual Bool32 bRollbackTransaction(IConnectionDescription* description, const char16_t* name,
                                        IErrorState** error) = 0;
    /// Runs "LOCK TABLE " followed by `sql`, as it stands, inside a transaction only: the lock ends with it. Where the
    /// lock would commit what the transaction did before (MySQL), it must come first, and not in a nested transaction.
    virtual Bool32 bLockTables(IConnectionDescription* description, const char16_t* sql, IErrorState** error) = 0;
    /// Slot 20. Always fails: locks end with their transaction.
    virtual Bool32 bUnlockTables(IConnectionDescription* description, const char16_t* sql, IErrorState** error) = 0;

    /// The data types of a connection that is in use, one a line.
    virtual Bool32 bGetTypeCatalogue(IConnectionDescription* description, CTypedValue* list, IErrorState** error) = 0;
    /// Whether the table's rows can be opened on a connection that is in use.
    virtual Bool32 bOpenTableRows(CTypedValue* result, IConnectionDescription* description, const char16_t* tableName,
                                  uint32_t mode, IErrorState** error) = 0;
    /// The installed OLE DB providers, one a line.
    virtual Bool32 bListProviders(CTypedValue* list, IErrorState** error) = 0;
    virtual Bool32 bTableExistsForHost(Bool32* exists, const char16_t* tableName, IConnectionDescription* description,
                                       IErrorState** error) = 0;
    /// Slot 25. The foreign keys from and to a table ("*": all tables; `table`, when given, names it instead), one a
    /// line: name, referenced table, its columns, "0,N", table, its columns, "0,1". CatalogueOption::Detailed adds
    /// the update and the delete rule: 2021 no action, 2022 cascade, 2023 set null or default.
    virtual Bool32 bGetTableStructureTextForHost(CTypedValue* text, const char16_t* tableName, ITableDesc* table,
                                                 IConnectionDescription* description, uint32_t options,
                                                 IErrorState** error) = 0;
    virtual Bool32 bAnswerEmptyText(CTypedValue* text) = 0;
    virtual Bool32 bNoOperation() = 0;
    /// The driver keeps the values and does not read them.
    virtual Bool32 bKeepHostValues(uint64_t first, uint64_t second) = 0;
    /// Fails with error 8.
    virtual Bool32 bTableOperationNotSupported(uint64_t, uint64_t, uint64_t, uint64_t, const char16_t* tableName,
                                               uint64_t, uint64_t, uint64_t, IErrorState** error) = 0;
    /// Slot 30. A label for the context's tables in the errors of SQL operations.
    virtual Bool32 bSetContextSqlName(IHostHandle* handle, const char16_t* name, IErrorState** error) = 0;
    /// Closes the query that bExecuteQueryInContext ran under this handle and name.
    virtual Bool32 bCloseContextTable(IHostHandle* handle, const char16_t* name, IConnectionDescription* description,
                                      IErrorState** error) = 0;
    virtual Bool32 bReserved32() { return 1; }
    virtual Bool32 bKeepHostValue(uint64_t value) = 0;
    /// Drops the table that `table` describes; `tableName` is not read. Without a description it fails.
    virtual Bool32 bDropTable(IHostHandle* handle, IConnectionDescription* description, const char16_t* tableName,
                              ITableDesc* table, IErrorState** error) = 0;
    /// Slot 35. One line a schema: its name, then its tables. `options` are CatalogueOption bits.
    virtual Bool32 bListTableNamesForHost(CHostString* list, IConnectionDescription* description, uint32_t options,
                                          IErrorState** error) = 0;
    /// Runs a query. When it has columns, `*entry` receives an entry object with one use, through which `handle`
    /// browses the rows like a table's; else null. `structure` is the host's analysis of `sql`: without it the text
    /// runs unchanged and read-only. `options` are QueryOption bits. `entry`, `key` and `cursor` may be null;
    /// `*cursor` is set to null.
    virtual Bool32 bExecuteQueryInContext(IAccessEntryPoints** entry, IHostHandle* handle, const char16_t* sql,
                                          IConnectionDescription* description, IQueryStructure* structure,
                                          uint32_t options, const KeyRequest* key, void** cursor,
                                          IErrorState** error) = 0;
    /// Two requests to the connection's transaction that this driver does not carry out: both fail.
    virtual Bool32 bOpenConnection(IConnectionDescription* description, const char16_t* argument,
                                   IErrorState** error) = 0;
    virtual Bool32 bIsConnectionOpen(IConnectionDescription* description, const char16_t* argument,
                                     IErrorState** error) = 0;
    /// Slot 39. Destroys the object whatever its count; a host calls nRelease instead.
    virtual void Destroy() = 0;

protected:
    ~IDriver() = default;
};

}  // namespace korvan
