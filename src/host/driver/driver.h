// The driver object: the root of everything that the library keeps between host calls.
//
// It files the shared objects (connections, entry objects, the registries of the host's contexts), makes every
// framework object through its factories, and carries the host operations that are not bound to one open table.
// Everything here runs under the library-wide lock, which the host operations take.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"
#include "host/driver/connection_ref.h"
#include "host/driver/diagnostic_labels.h"
#include "host/entry/entry_points_ref.h"
#include "korvan/driver.h"
#include "korvan/handle.h"
#include "korvan/host_type.h"

namespace korvan {

class CColumnDesc;
class CErrorState;
class CMaxValueQuery;
class CObjectRegistry;
class CRecordItem;
class CSqlConnection;
class CSqlItem;
class CSqlParameter;
class CSqlQuery;
class CSqlStatement;
class CTable;
class CTableDesc;
class CValueConverter;
class IColumnDesc;
struct ParameterOptions;

class CDriver : public IDriver {
public:
    CDriver(const CDriver&) = delete;
    CDriver& operator=(const CDriver&) = delete;

    // The host's operations, which korvan/driver.h describes.
    int32_t nGetInterfaceVersion() override { return 19; }
    int32_t nGetInterfaceKind() override { return 17; }
    void AddRef() override;
    uint32_t nRelease() override;
    ISqlConnection* pGetSqlConnectionRef(int32_t kind) override;
    Bool32 bConnect(IConnectionDescription* description, IErrorState** out) override;
    Bool32 bDisconnect(IConnectionDescription* description) override;
    Bool32 bNotSupported(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, IErrorState** out) override;
    Bool32 bSetTableOptionEverywhere(IHostHandle* handle, uint32_t option, IErrorState** out) override;
    IAccessEntryPoints* pGetEntryPointsForHost(IConnectionDescription* description, ITableDesc* table,
                                               IErrorState** out) override;
    Bool32 bListObjectsForHost(CTypedValue* list, IConnectionDescription* description, uint32_t options,
                               IErrorState** out) override;
    ITableDesc* pDescribeTableForHost(const char16_t* tableName, IConnectionDescription* description,
                                      IErrorState** out) override;
    Bool32 bCloseContext(IHostHandle* handle) override;
    Bool32 bBeginTransaction(IConnectionDescription* description, const char16_t* name, IErrorState** out) override;
    Bool32 bCommitTransaction(IConnectionDescription* description, const char16_t* name, IErrorState** out) override;
    Bool32 bRollbackTransaction(IConnectionDescription* description, const char16_t* name, IErrorState** out) override;
    Bool32 bLockTables(IConnectionDescription* description, const char16_t* sql, IErrorState** out) override;
    Bool32 bUnlockTables(IConnectionDescription* description, const char16_t* sql, IErrorState** out) override;
    Bool32 bGetTypeCatalogue(IConnectionDescription* description, CTypedValue* list, IErrorState** out) override;
    Bool32 bOpenTableRows(CTypedValue* result, IConnectionDescription* description, const char16_t* tableName,
                          uint32_t mode, IErrorState** out) override;
    Bool32 bListProviders(CTypedValue* list, IErrorState** out) override;
    Bool32 bTableExistsForHost(Bool32* exists, const char16_t* tableName, IConnectionDescription* description,
                               IErrorState** out) override;
    Bool32 bGetTableStructureTextForHost(CTypedValue* text, const char16_t* tableName, ITableDesc* table,
                                         IConnectionDescription* description, uint32_t options,
                                         IErrorState** out) override;
    Bool32 bAnswerEmptyText(CTypedValue* text) override;
    Bool32 bNoOperation() override { return 1; }
    Bool32 bKeepHostValues(uint64_t first, uint64_t second) override;
    Bool32 bTableOperationNotSupported(uint64_t, uint64_t, uint64_t, uint64_t, const char16_t* tableName, uint64_t,
                                       uint64_t, uint64_t, IErrorState** out) override;
    Bool32 bSetContextSqlName(IHostHandle* handle, const char16_t* name, IErrorState** out) override;
    Bool32 bCloseContextTable(IHostHandle* handle, const char16_t* name, IConnectionDescription* description,
                              IErrorState** out) override;
    Bool32 bKeepHostValue(uint64_t value) override;
    Bool32 bDropTable(IHostHandle* handle, IConnectionDescription* description, const char16_t* tableName,
                      ITableDesc* table, IErrorState** out) override;
    Bool32 bListTableNamesForHost(CHostString* list, IConnectionDescription* description, uint32_t options,
                                  IErrorState** out) override;
    Bool32 bExecuteQueryInContext(IAccessEntryPoints** entry, IHostHandle* handle, const char16_t* sql,
                                  IConnectionDescription* description, IQueryStructure* structure, uint32_t options,
                                  const KeyRequest* key, void** cursor, IErrorState** out) override;
    Bool32 bOpenConnection(IConnectionDescription* description, const char16_t* argument, IErrorState** out) override;
    Bool32 bIsConnectionOpen(IConnectionDescription* description, const char16_t* argument, IErrorState** out) override;
    void Destroy() override;

    /// Makes this object gDriver. When it goes, the one before it takes over again.
    void BecomeCurrent();

    // Factories. A failed allocation throws, as everywhere.
    virtual Ref<CConnection> pCreateConnection(std::u16string_view name, IConnectionDescription& description) = 0;
    /// Null in the framework, which then lists nothing.
    virtual Ref<CSqlConnection> pCreateSqlConnection();
    virtual Ref<CValueConverter> pCreateValueConverter(CConnection* owner) = 0;
    virtual Ref<CTableDesc> pCreateTableDesc(CConnection* connection);
    /// `description` is null for a table that will hold a query.
    virtual Ref<CTable> pCreateTable(ITableDesc* description, CConnection& connection) = 0;
    virtual Ref<CSqlStatement> pCreateStatement(CTable& table) = 0;
    virtual Ref<CRecordItem> pCreateItem(IColumnDesc& column);
    virtual Ref<CSqlQuery> pCreateQuery(CConnection& connection);
    Ref<CColumnDesc> pCreateColumnDesc();
    Ref<CMaxValueQuery> pCreateMaxValueQuery();
    /// A parameter whose marker stands at `position` of a query's text.
    Ref<CSqlParameter> pCreateSqlParameter(size_t position, const ParameterOptions& options);
    /// The description of an existing table, or null with the reason recorded.
    Ref<CTableDesc> pCreateOpenedTableDesc(std::u16string_view tableName, CConnection& connection, CErrorState* error);
    /// The same for the host: with the host's reference.
    ITableDesc* pOpenTableDescThroughDriver(std::u16string_view tableName, CConnection& connection, CErrorState* error);

    // Connections.
    /// The text under which a description's connection is filed. It holds the password: never show it.
    static CWideString bMakeConnectionKey(IConnectionDescription& description);
    /// The description's connection, made and filed when there is none. It may not be open yet.
    ConnectionRef pFindByName(IConnectionDescription& description);
    /// The description's connection, or null.
    ConnectionRef pLookupByName(IConnectionDescription& description);
    /// Makes a connection and files it under `name`.
    ConnectionRef pRegisterNamedObject(std::u16string_view name, IConnectionDescription& description);
    /// The filed connection with that serial number, or null.
    ConnectionRef pFindObjectById(uint32_t number);
    /// Opens the connection and holds it for the host. One that does not open is unfiled when nobody else holds it.
    bool bReleaseOrRemove(CConnection& connection, CErrorState& error);
    /// Gives back one hold of bReleaseOrRemove. Nothing happens when the host has none.
    void CloseHeldConnection(CConnection& connection);
    /// CloseHeldConnection on the connection with that serial number, if there is one.
    void ReleaseById(uint32_t number);
    /// Drops a reference. A filed connection that only the driver still holds is closed and unfiled, unless it is in
    /// a transaction. Callers hold a ConnectionRef instead.
    void ReleaseDriverObject(CConnection& connection) noexcept;

    // Entry objects.
    EntryPointsRef pFindOrCreateEntryPoints(ITableDesc& table, CConnection& connection);
    /// The entry object of a query in the handle's context. With `create`, a missing one is made but not filed.
    EntryPointsRef pFindEntryPointsForContext(IHostHandle& handle, std::u16string_view name, CConnection& connection,
                                              bool create);
    /// Files the object unless one with its key and connection is filed.
    void RegisterEntryPoints(CAccessEntryPoints& entry);
    /// Unfiles this very object; answers whether it was filed.
    bool RemoveEntryPoints(CAccessEntryPoints& entry);
    /// Closes the handle's table and unfiles the object.
    void CloseEntryPoints(IHostHandle& handle, CAccessEntryPoints& entry);
    /// Whether a host query object has passed the compatibility check, which is then never made again.
    bool bIsHandshakeDone() const { return handshakeDone_; }
    void SetHandshakeDone() { handshakeDone_ = true; }

    // The registries of the host's contexts.
    Ref<CObjectRegistry> pFindContextRegistry(IHostHandle& handle);
    Ref<CObjectRegistry> pFindOrCreateContextRegistry(IHostHandle& handle);
    /// The handle's table, made and filed when it has none on this connection.
    Ref<CTable> pFindOrRegisterObject(IHostHandle& handle, CConnection& connection, ITableDesc* description,
                                      bool& created);
    /// The handle's table, or null. It is not counted: it lives while its registry files it.
    CTable* pFindTableByHandle(IHostHandle& handle) {
        const int64_t context = handle.nGetContext();
        const int64_t fileId = handle.nGetFileId();
        if (!lastTable_.table || lastTable_.context != context || lastTable_.fileId != fileId) {
            lastTable_ = {pFindFiledTable(context, fileId), context, fileId};
        }
        return lastTable_.table;
    }
    /// Takes the handle's table out of its registry, and the registry away when that was its last.
    void RemoveTableFromContext(IHostHandle& handle);

    /// The object behind the SQL functions, made on first use; it also makes the result cursors.
    CSqlConnection* pGetSqlConnection();
    std::u16string_view pGetLabel(DiagnosticLabel label) { return labels_.pGetLabel(label); }
    /// The fetch block of a table whose connection sets no cache size: none.
    static constexpr int64_t kDefaultCacheRows = -1;

    // The catalogue.
    bool bListTableNames(CHostString& list, CConnection& connection, CatalogueOptions options, CErrorState* error);
    bool bListObjects(CTypedValue& list, CConnection& connection, CatalogueOptions options, CErrorState* error);
    /// Answers whether the question could be answered.
    virtual bool bTableExists(bool& exists, std::u16string_view tableName, CConnection& connection, CErrorState* error);
    /// The foreign keys of a table, which `table` names when it is given.
    virtual bool bGetTableStructureText(CConnection& connection, std::u16string_view tableName, ITableDesc* table,
                                        CTypedValue& text, CatalogueOptions options, CErrorState* error);

protected:
    CDriver();
    virtual ~CDriver();

private:
    struct Tables;

    /// The frame of a host operation on the description's connection, which is made when there is none.
    template <class Work>
    auto RunOnConnection(IConnectionDescription* description, IErrorState** out, Work work);
    /// The same on a connection that must be in use already: error 14 at `site` otherwise. With `keepOpen`, the call
    /// never closes a connection that nobody else uses, so that what `work` leaves on it lasts.
    template <class Work>
    Bool32 RunOnKnownConnection(IConnectionDescription* description, uint32_t site, IErrorState** out, Work work,
                                bool keepOpen = false);

    /// Lets go of everything filed. It runs before the destructor, while the factories still answer.
    void Empty();
    ConnectionRef pFindNamedObject(std::u16string_view key, IConnectionDescription& description);
    void RemoveConnection(CConnection& connection);
    EntryPointsRef pFindEntryPoints(std::u16string_view key, const CConnection& connection);
    /// Unfiles the registry when it holds no table.
    void RemoveContextRegistry(CObjectRegistry& registry);
    CTable* pFindFiledTable(int64_t context, int64_t fileId) const;
    /// Finishes the key cursors of every table on the connection.
    void ReleaseConnectionCursors(const CConnection& connection);

    uint32_t references_ = 0;
    CDriver* older_ = nullptr;
    bool handshakeDone_ = false;
    std::unique_ptr<Tables> tables_;
    /// The table last found by its handle, which a host asks for at every call. Whatever takes a table out of its
    /// registry or files another under the same numbers makes it stale, and clears it.
    struct LastTable {
        CTable* table = nullptr;
        int64_t context = 0;
        int64_t fileId = 0;
    } lastTable_;
    Ref<CSqlConnection> sqlConnection_;
    CDiagnosticLabels labels_;
    uint64_t hostValues_[2] = {};
    uint64_t hostValue_ = 0;
};

/// The youngest driver object that the host has not released, or null.
extern CDriver* gDriver;

/// A converter for `connection`, prepared by `item` when one is given, else as an empty value of `type`. Null on
/// failure.
Ref<CValueConverter> pCreateConverter(CConnection* connection, CSqlItem* item, eHostType type, CErrorState* error);
/// The same, holding a copy of `value`.
Ref<CValueConverter> pCreateConverterFromValue(CConnection* connection, CSqlItem* item, const CTypedValue& value,
                                               CErrorState* error);
Ref<CSqlParameter> pCreateParameterWithValue(CValueConverter* value, size_t position, const ParameterOptions& options);
/// The name of the unnamed computed column number `n`: "Expr1000" for 0.
CWideString MakeExprName(uint32_t n);

}  // namespace korvan
