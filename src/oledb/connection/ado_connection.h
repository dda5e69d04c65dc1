// The ADO side of one connection: its description, the ADO Connection object, and what the wrappers of commands,
// recordsets and catalogs have learned about the provider.
//
// Operations that call ADO raise module errors. Used only under the library-wide lock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/errors/error_id.h"
#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"
#include "korvan/connection_description.h"
#include "oledb/connection/cursor_settings.h"
#include "platform/ado/ado.h"
#include "sql/dialects/database_kind.h"
#include "sql/query/literal_families.h"

namespace korvan {

class CTypedValue;
class CXError;

/// An absent user or password is left out of the connection string; an empty one is not.
struct AdoConnectionDescription {
    std::optional<CWideString> user = {};
    std::optional<CWideString> password = {};
    CWideString dataSource = {};
    CWideString database = {};
    CWideString provider = {};  ///< may go on with further keywords
    CWideString extendedInfo = {};
    int32_t accessMode = kAccessReadWrite;
    int32_t connectionTimeout = kTimeoutNotSet;
    int32_t commandTimeout = kTimeoutNotSet;
};

/// How the provider quotes a name, its LIKE wildcards, and what it puts around one that stands for itself.
struct ProviderLiterals {
    CWideString quotePrefix, quoteSuffix;
    CWideString likePercent, likeUnderscore;
    CWideString escapePercentPrefix, escapePercentSuffix;
    CWideString escapeUnderscorePrefix, escapeUnderscoreSuffix;
};

/// Is told of every open, also of one that a catalog makes on its own.
class IAdoOpenListener {
public:
    virtual void OnAdoConnectionOpen() = 0;

protected:
    ~IAdoOpenListener() = default;
};

class CAdoConnection final : public CRefCounted {
public:
    /// Closes the connection; a failure of that is not reported.
    ~CAdoConnection() override;

    // The description.

    /// The data source and the provider as errors name them: passwords in them are masked.
    std::u16string_view pszGetDataSource() const { return shownDataSource_; }
    std::u16string_view pszGetName() const { return shownProvider_; }
    /// What ADO is given to open. It holds the password: never show it.
    CWideString BuildConnectionString() const;

    eDatabaseKind nGetDatabaseKind() const { return kind_; }
    eOdbcDriverKind nGetOdbcDriverKind() const { return odbcKind_; }
    /// These two also recognise the family behind the ODBC bridge.
    bool bIsOracle() const { return kind_ == DBK_ORACLE || kind_ == DBK_ORACLE_MSDAORA || odbcKind_ == ODK_ORACLE; }
    bool bIsSqlServer() const { return kind_ == DBK_SQLSERVER || odbcKind_ == ODK_SQLSERVER; }
    /// Whether a backslash escapes in the literals of an ODBC source whose kind does not say so: MariaDB's driver, or
    /// MySQL's or DFSQL's when the keyword DSN or Driver names it.
    bool bHasGenericBackslashEscapes() const { return backslashEscapes_; }
    /// Whether the ODBC driver is one of a database whose transactions take back changes of the schema: PostgreSQL's or
    /// SQLite's.
    bool bHasTransactionalDdl() const { return transactionalDdl_; }
    /// Whether an ODBC source sorts NULL after every value although its dialect does not say so: PostgreSQL's driver,
    /// also when the keyword DSN or Driver names it.
    bool bOrdersNullLast() const { return nullsLast_; }
    /// Whether the provider is one that changes the process's C locale during its calls.
    bool bNeedsSpecialHandling() const { return specialHandling_; }

    // Connecting.

    /// `listener` is borrowed, and may be null.
    void SetOpenListener(IAdoOpenListener* listener) { listener_ = listener; }
    bool bIsAdoConnectionOpen() const { return open_; }
    /// Nothing happens when the connection is open.
    void ConnectAdoConnection();
    /// The same, but answers the failure of ADO's Open instead of raising it.
    std::optional<_com_error> ConnectAdoConnectionOrReport();
    void CloseAdoConnection();
    /// After a provider has thrown, nothing of this connection is closed through ADO any more.
    void MarkConnectionFailed() { failed_ = true; }
    bool bHasFailed() const { return failed_; }

    /// Null until the first attempt to connect.
    ComPtr<ado::_Connection> GetConnectionInterface() const { return connection_; }
    CVariant GetConnectionVariant() const { return CVariant::FromDispatch(connection_.get()); }

    void BeginAdoTransaction();
    void CommitAdoTransaction();
    void RollbackAdoTransaction();

    // What the provider says about itself.

    /// Read at every open; those that it does not report are empty.
    const ProviderLiterals& GetProviderLiterals() const { return literals_; }
    /// One line for each data type: its name, a tab and its catalogue code.
    void GetProviderTypeList(CTypedValue& list, const VARIANT& restrictions = CVariant::Missing());
    bool bNeedsQuoting(std::u16string_view name) const;
    /// The name of a table as it must stand in SQL.
    CWideString QuoteName(std::u16string_view name) const;

    // What has been learned by trying.

    /// The families of parameters that the provider does not bind.
    LiteralFamilies nGetLiteralParameterTypes() const { return literalTypes_; }
    void AddLiteralParameterTypes(LiteralFamilies families);

    /// Starts the settings of all lock types afresh with these; an unspecified one changes nothing.
    void SetCursorSettings(ado::LockTypeEnum lockType, ado::CursorTypeEnum cursorType, ado::CursorLocationEnum location,
                           bool markGiven);
    /// The settings for recordsets that ask for the lock type `mode`.
    CCursorSettings& pGetCursorSettings(ado::LockTypeEnum mode);
    void SetCursorSettingsForMode(ado::LockTypeEnum mode, const CCursorSettings& settings) {
        pGetCursorSettings(mode) = settings;
    }
    void RecordCapabilities(const CCursorSettings& settings) { capabilities_.Record(settings); }

    // For error reports.

    /// ADO's Errors collection. What cannot be read answers 0 or null.
    int32_t nGetAdoErrorCount() const noexcept;
    ComPtr<ado::Error> GetAdoError(int32_t index) const noexcept;
    /// Appends what has been learned, and with `withParameters` the description, without any password.
    void DumpConnectionParameters(CWideString& text, bool withParameters) const;
    void AddConnectionInfoToError(CXError& error) const;

private:
    friend Ref<CAdoConnection> pCreateAdoConnection(AdoConnectionDescription description);

    explicit CAdoConnection(AdoConnectionDescription description);

    template <class Call>
    void CallAdo(ErrorId id, uint32_t site, Call call);

    void ParseConnectionString();
    void DetectDatabaseKind();
    void DetectOdbcDriverKind();
    /// Answers the connection string.
    CWideString CreateAdoConnectionObject();
    void ConfigureAdoConnectionObject();
    void OpenAdoConnection(std::u16string_view connectionString);
    std::optional<_com_error> OpenAdoConnectionObject(std::u16string_view connectionString);
    void LoadProviderLiterals();

    AdoConnectionDescription description_;
    CWideString shownDataSource_;
    CWideString shownProvider_;
    eDatabaseKind kind_ = DBK_UNKNOWN;
    eOdbcDriverKind odbcKind_ = ODK_NOT_DETECTED;  ///< detected for DBK_ODBC only
    bool backslashEscapes_ = false;
    bool transactionalDdl_ = false;
    bool nullsLast_ = false;
    bool specialHandling_ = false;

    ComPtr<ado::_Connection> connection_;
    IAdoOpenListener* listener_ = nullptr;
    bool created_ = false;
    bool open_ = false;
    bool failed_ = false;

    ProviderLiterals literals_;
    LiteralFamilies literalTypes_;
    LiteralFamilies checkedTypes_;
    std::array<CCursorSettings, 3> cursorSettings_;  ///< optimistic, pessimistic, read-only
    CCapabilityTable capabilities_;
};

/// Recognises the database family; nothing is opened yet.
Ref<CAdoConnection> pCreateAdoConnection(AdoConnectionDescription description);

void AddConnectionInfoToErrorIfAny(CXError& error, const CAdoConnection* connection);

}  // namespace korvan
