// The one object behind the host's SQL functions. It keeps their results by number, and answers catalogue questions.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/containers/object_table.h"
#include "foundation/ref_counted.h"
#include "host/driver/connection_ref.h"
#include "host/host_call.h"
#include "korvan/sql_connection.h"

namespace korvan {

class CConnection;
class CDriver;
class CHostString;
class CSqlResultCursor;
class CStringList;
class CWideString;

/// It lives while the driver holds a reference or the host a use.
class CSqlConnection : public ISqlConnection, public CRefCounted {
public:
    ~CSqlConnection() override;

    // The host's operations, which korvan/sql_connection.h describes.
    int32_t nGetInterfaceVersion() override { return 4; }
    int32_t nGetInterfaceKind() override { return 2; }
    void AddUse() override;
    uint32_t nReleaseUse() override;
    Bool32 nConnect(uint32_t* connection, IConnectionDescription* description, IErrorState** out) override;
    Bool32 Disconnect(uint32_t connection) override;
    Bool32 bListConnectionObjects(CTypedValue* list, uint32_t connection, const char16_t* condition, uint32_t options,
                                  IErrorState** out) override;
    Bool32 bListTableColumns(CTypedValue* list, uint32_t connection, const char16_t* tableName, uint32_t,
                             IErrorState** out) override;
    ITableDesc* pDescribeResult(uint32_t, uint32_t result, uint32_t, IErrorState** out) override;
    ITableDesc* pOpenTableDescription(uint32_t connection, const char16_t* tableName, IErrorState** out) override;
    Bool32 bLoadTypeCatalogue(CTypedValue* list, uint32_t connection, uint32_t, IErrorState** out) override;
    Bool32 nExecute(uint32_t* result, uint32_t connection, const char16_t* sql, const SqlTextParameters* parameters,
                    uint32_t options, IErrorState** out) override;
    Bool32 ReleaseResult(uint32_t, uint32_t result) override;
    Bool32 nGetResultColumnCount(uint32_t* count, uint32_t, uint32_t result) override;
    Bool32 bGetResultColumnName(CTypedValue* name, uint32_t, uint32_t result, uint32_t column, uint32_t,
                                IErrorState** out) override;
    Bool32 bFetch(uint32_t, uint32_t result, uint32_t step, IErrorState** out) override;
    Bool32 bGetResultRowText(CTypedValue* text, uint32_t, uint32_t result, const char16_t* separator,
                             int32_t columnCount, uint32_t options, IErrorState** out) override;
    Bool32 bGetResultColumnText(CTypedValue* text, uint32_t, uint32_t result, uint32_t column, uint32_t options,
                                IErrorState** out) override;
    Bool32 bGetResultColumnBuffer(CTypedValue* buffer, uint32_t, uint32_t result, uint32_t column, uint32_t options,
                                  IErrorState** out) override;
    Bool32 bBeginTransaction(uint32_t, uint32_t connection, uint32_t, IErrorState** out) override;
    Bool32 bCommitTransaction(uint32_t connection, uint32_t, uint32_t, IErrorState** out) override;
    Bool32 bRollbackTransaction(uint32_t connection, uint32_t, uint32_t, IErrorState** out) override;
    Bool32 bLockTableInTransaction(uint32_t connection, const char16_t* sql, uint32_t, IErrorState** out) override;
    Bool32 bSelectForUpdateInTransaction(uint32_t connection, const char16_t* select, uint32_t,
                                         IErrorState** out) override;
    Bool32 SetDriverValues(uint64_t first, uint64_t second) override;
    void Destroy() override { delete this; }

    /// The driver is going: the results are released, and a host that still has a use finds no connection any more.
    void ReleaseSqlConnectionObject();

    virtual Ref<CSqlResultCursor> pNewResultCursor(CConnection& connection) = 0;
    /// Runs `sql`. `cursor` is null after a failure, and for a statement without columns.
    bool bOpenResultCursor(Ref<CSqlResultCursor>& cursor, CConnection& connection, std::u16string_view sql,
                           const SqlTextParameters* parameters, CErrorState* error);

    // The catalogue (sql/catalogue/).
    /// This form asks INFORMATION_SCHEMA, with `condition`, which may be null, behind its own.
    virtual bool bListObjects(CTypedValue& list, CConnection& connection, const char16_t* condition,
                              CatalogueOptions options, CErrorState* error);
    /// A line for each schema with its tables; when no kind of table is asked for, the schemas alone on one line.
    bool nListTablesText(CHostString& list, CConnection& connection, CatalogueOptions options, CErrorState* error);
    bool bGetColumnNamesText(CTypedValue& list, CConnection& connection, std::u16string_view tableName,
                             CErrorState* error);
    /// From the CREATE TABLE text, and for a detailed answer only. `table`, when given, names the table. `text` stays
    /// as it is for a view, and on anything but MySQL.
    bool bReadForeignKeys(CTypedValue& text, CConnection& connection, std::u16string_view tableName, ITableDesc* table,
                          CatalogueOptions options, CErrorState* error);

protected:
    explicit CSqlConnection(CDriver& driver);

    bool bIsHeldElsewhere() const noexcept override { return uses_ != 0; }

    /// How an operation fails for a connection number that names nothing.
    enum class UnknownNumber { LeaveStateOut, HandEmptyState };

    /// The frame of a host operation on a connection: runs `work(CConnection&, CErrorState&)`.
    template <class Work>
    auto RunOnConnection(uint32_t number, UnknownNumber unknown, IErrorState** out, Work work) {
        const CLibraryLock lock;
        const ConnectionRef connection = pFindConnectionByNumber(number);
        const bool silent = !connection && unknown == UnknownNumber::LeaveStateOut;
        return RunHostCall(silent ? nullptr : out, [&](CErrorState& error) {
            return connection ? work(*connection, error) : decltype(work(*connection, error)){};
        });
    }

    /// Null once the driver is gone.
    CDriver* driver_;

private:
    template <class Work>
    auto RunOnResult(uint32_t number, IErrorState** out, Work work);
    bool bRunTransactionStep(bool (CConnection::*step)(std::u16string_view, CErrorState*), uint32_t connection,
                             IErrorState** out);

    /// A filed connection that nobody else will share.
    ConnectionRef pNewNamedConnection(IConnectionDescription& description);
    ConnectionRef pFindConnectionByNumber(uint32_t number);
    static bool bLockTableOnConnection(CConnection& connection, std::u16string_view tables, CErrorState* error);
    static bool bSelectForUpdateOnConnection(CConnection& connection, std::u16string_view select, CErrorState* error);

    bool bCollectFirstColumn(CStringList& texts, CConnection& connection, std::u16string_view sql, CErrorState* error);
    /// The lines written before a failure stay.
    bool bListTables(CWideString& lines, CConnection& connection, CatalogueOptions options, CErrorState* error);
    bool bListTablesWithSchema(CTypedValue& list, CConnection& connection, std::u16string_view filter,
                               CatalogueOptions options, CErrorState* error);
    /// `createTable` stays as it is when the server shows no such text.
    bool bReadCreateTableText(CTypedValue& createTable, CConnection& connection, std::u16string_view tableName,
                              CErrorState* error);

    uint32_t uses_ = 0;
    CObjectTable<uint32_t, CSqlResultCursor> results_;
};

}  // namespace korvan
