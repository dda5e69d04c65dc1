// The framework's connection, placed on an ADO connection. It is the only kind that this driver makes.
#pragma once

#include <cstdint>
#include <string_view>

#include "korvan/table_options.h"
#include "oledb/connection/ado_connection.h"
#include "sql/connection/connection.h"

namespace korvan {

class CConnectionOledb final : public CConnection, private IAdoOpenListener {
public:
    CConnectionOledb(std::u16string_view name, IConnectionDescription& description);
    ~CConnectionOledb() override;

    /// Made on first use, and not opened by this. Null only when memory is short.
    CAdoConnection* GetAdoConnection() noexcept;

    bool bOpen(CErrorState* error) override;
    bool bIsOpen() const override { return ado_ && ado_->bIsAdoConnectionOpen(); }
    bool bClose(CErrorState* error) override;
    /// After a database has been created, the failure of the first open stays recorded.
    bool bEnsureOpen(CErrorState* error) override;

    bool bExecuteBegin(CErrorState* error) override;
    bool bExecuteCommit(CErrorState* error) override;
    bool bExecuteRollback(CErrorState* error) override;
    bool bTransactionEndsCursors() const override { return true; }
    bool bUndoesDdl() const override { return ado_ && ado_->bHasTransactionalDdl(); }

    // The database family. These answers hold once there is an ADO connection.

    eDatabaseKind nGetDatabaseKind() const { return ado_ ? ado_->nGetDatabaseKind() : DBK_UNKNOWN; }
    eOdbcDriverKind nGetOdbcDriverKind() const { return ado_ ? ado_->nGetOdbcDriverKind() : ODK_NOT_DETECTED; }
    bool bIsAccessFamilyKind() const;
    bool bIsAccessFamily() const override { return bIsAccessFamilyKind(); }
    bool bConnectionIsOracle() const { return ado_ && ado_->bIsOracle(); }
    bool bConnectionIsSqlServer() const { return ado_ && ado_->bIsSqlServer(); }

    /// The provider's type list, from a connection that is open.
    bool bLoadProviderTypes(CTypedValue& list, CErrorState* error);
    bool bGetTypeName(CWideString& out, int32_t providerType) const override;
    /// An empty name stands for the first plain table of the catalog.
    bool bTestTableAccess(CTypedValue& result, std::u16string_view tableName, Flags<CursorOption> options,
                          CErrorState* error) override;
    void AddConnectionInfo(CXError& error) override;

private:
    /// The ADO connection, made when there is none.
    CAdoConnection& CreateAdoConnection();
    /// Takes over the dialect, the quotes and the LIKE texts.
    void OnAdoConnectionOpen() override;
    bool bFindFirstPlainTable(CWideString& name, CErrorState* error);
    bool bOpenTableOnce(std::u16string_view tableName, Flags<CursorOption> options, CErrorState* error);

    Ref<CAdoConnection> ado_;
};

inline CConnectionOledb& AsOledb(CConnection& connection) { return static_cast<CConnectionOledb&>(connection); }

/// The lock type for a lock request of the host.
ado::LockTypeEnum nAdoLockTypeOfMode(LockKind request);

}  // namespace korvan
