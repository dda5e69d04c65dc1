// One connection to a data source, shared by every table, query and statement that works on it.
//
// It holds the host's description and the driver's own settings, knows how its database family spells names, literals
// and types, and carries the nested transactions. What needs the provider is left to a derived class, which reports
// what it found at each open through the protected setters. Used only under the library-wide lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "foundation/errors/error_state.h"
#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"
#include "korvan/connection_description.h"
#include "korvan/flags.h"
#include "korvan/host_type.h"
#include "korvan/item_type.h"
#include "sql/dialects/database_kind.h"
#include "sql/dialects/identifiers.h"
#include "sql/dialects/sql_dialect.h"
#include "sql/query/sql_text_buffer.h"

namespace korvan {

class CTransactionChain;
class CTypedValue;
class IColumnDesc;
struct CSqlTypeNameTable;

enum class CursorLocation : uint32_t { Default = 0, Client = 1, Server = 2 };

/// The "KV ..." keywords of the extended information; for those that are absent, what the description says.
struct ConnectionSettings {
    int32_t connectionTimeout = kTimeoutNotSet;
    int32_t commandTimeout = kTimeoutNotSet;
    int32_t lockTimeout = kTimeoutNotSet;
    int64_t cacheSize = kCacheSizeNotSet;
    CursorLocation cursorLocation = CursorLocation::Default;
    int32_t unicodeSupport = 1;
    CWideString recordLock;  ///< SQL that follows a table's name in a SELECT
    bool recordLockGiven = false;
    CWideString clientVersion;
    CWideString clientLibrary;
};

/// The provider's LIKE wildcards, and what it puts around one that stands for itself.
struct LikeTexts {
    CWideString percent, underscore;
    CWideString escapePercentPrefix, escapePercentSuffix;
    CWideString escapeUnderscorePrefix, escapeUnderscoreSuffix;
};

/// The column that a value is meant for: its type in the data source, and as the host declares it. Either may be
/// unknown.
struct ColumnTypes {
    eItemType source = IT_NONE;
    eItemType declared = IT_NONE;
};

class CConnection : public CRefCounted, public IErrorContext {
public:
    ~CConnection() override;

    // Identity.

    /// Counts from 1 in the order of construction, and is never reused.
    uint32_t nGetSerialNumber() const { return serialNumber_; }
    /// The key under which the driver files the connection. It holds the password: never show it.
    std::u16string_view pGetName() const { return name_; }
    IConnectionDescription& GetDescription() const { return *description_; }

    // What the description says. An absent text is empty.

    std::u16string_view pGetUserName() const;
    std::u16string_view pGetPassword() const;
    std::u16string_view pGetDataSource() const;
    std::u16string_view pGetProvider() const;
    std::u16string_view pGetConnectionLabel() const;
    /// The database as the description names it.
    std::u16string_view pGetCatalogName() const;
    /// "Initial Catalog" of the extended information, else of the provider text, else pGetCatalogName.
    std::u16string_view pGetDatabaseName() const;
    int32_t nGetAccessMode() const;
    Flags<CursorOption> nGetCursorOptions() const;

    // Settings.

    const ConnectionSettings& GetSettings() const { return settings_; }
    std::u16string_view pGetRecordLockSetting() const { return settings_.recordLock; }
    /// The description's extended information without the driver's own keywords.
    std::u16string_view pGetExtendedInfo() const { return extendedInfo_; }
    /// Nothing when the keyword is absent.
    std::optional<CWideString> bGetExtendedInfoValue(std::u16string_view keyword, bool remove);
    /// Empty when the keyword is absent.
    CWideString bGetExtendedInfoKeyword(std::u16string_view keyword, bool remove);
    /// The code page of the host's 8-bit texts.
    uint32_t nGetCodePage() const { return codePage_; }
    /// The code page of SQL texts, or kSqlTextUtf16.
    uint32_t nGetTextCodePage() const { return textCodePage_; }
    /// An empty text in the connection's code pages.
    CSqlTextBuffer NewTextBuffer() const { return {textCodePage_, codePage_}; }

    // Opening and closing.

    /// Connects unless the connection is open.
    virtual bool bOpen(CErrorState* error) = 0;
    virtual bool bIsOpen() const = 0;
    virtual bool bClose(CErrorState* error) = 0;
    /// bOpen, for a caller that would have a missing database created.
    virtual bool bEnsureOpen(CErrorState* error) { return bOpen(error); }

    // The host's holds: one for each connect that it has not undone yet. The driver counts the matching references.

    void AddHostHold() { ++hostHolds_; }
    /// False when the host has none.
    bool bDropHostHold();
    uint32_t nGetHostHolds() const { return hostHolds_; }
    /// Whether the connection may be closed once nothing uses it.
    bool bCanReleaseConnection() const { return hostHolds_ == 0 && !bInTransaction(); }

    // Transactions. They nest; an empty name ends the innermost one.

    bool bBeginTransaction(std::u16string_view name, CErrorState* error);
    bool bCommitTransaction(std::u16string_view name, CErrorState* error);
    bool bRollbackTransaction(std::u16string_view name, CErrorState* error);
    bool bInTransaction() const;
    /// Two requests of the host that no data source of this driver serves: both fail.
    bool bTransactionRequestA(CErrorState* error);
    bool bTransactionRequestB(CErrorState* error);
    /// Whether the end of a transaction invalidates the open results.
    virtual bool bTransactionEndsCursors() const { return false; }
    /// What the levels of the chain send to the data source.
    virtual bool bExecuteBegin(CErrorState* error);
    virtual bool bExecuteCommit(CErrorState* error);
    virtual bool bExecuteRollback(CErrorState* error);
    Ref<CTransactionChain> pNewTransactionChain();
    /// Whether a statement that changes the schema first commits the open transaction, as on MySQL and Oracle.
    bool bDdlCommitsTransaction() const { return dialect_ == SQLD_MYSQL || dialect_ == SQLD_ORACLE; }
    /// Whether running the host's `sql` now would commit the open transaction before it runs: a change of the schema,
    /// or on MySQL a lock of tables or its end, while a transaction is open on a database whose schema changes commit
    /// it.
    bool bWouldCommitTransaction(std::u16string_view sql) const;
    /// Whether a rollback takes back a change of the schema.
    virtual bool bUndoesDdl() const { return false; }
    /// Runs `change`, which changes the schema and answers whether all of it was made. Where a rollback can take it
    /// back, the database keeps all of it or nothing: it runs in a transaction of its own, or in the open one.
    template <class Change>
    bool bChangeSchemaWhole(Change&& change, CErrorState* error);

    // Running SQL. The texts are sent as they stand.

    bool bExecuteSql(std::u16string_view sql, CErrorState* error);
    /// Reads `column` of the first row as text. Without a row, `text` stays as it is.
    bool bExecuteSqlAndFetch(std::u16string_view sql, int32_t column, CTypedValue& text, CErrorState* error);
    bool bExecuteForUpdate(std::u16string_view select, CErrorState* error);
    /// `tables` is what follows LOCK TABLE. Only inside a transaction, with whose end the lock ends.
    bool bLockTable(std::u16string_view tables, CErrorState* error);
    /// A lock ends only with its transaction: false, with nothing recorded.
    bool bUnlockTable(std::u16string_view /*tables*/, CErrorState*) { return false; }
    /// Opens a table with the locking that `options` asks, and describes the connection in `result`.
    virtual bool bTestTableAccess(CTypedValue& result, std::u16string_view tableName, Flags<CursorOption> options,
                                  CErrorState* error);

    // The database family. These answers hold from the first open on.

    eSqlDialect nGetDialect() const { return dialect_; }
    /// Jet, ISAM or ACE through their own providers, which is narrower than SQLD_ACCESS.
    virtual bool bIsAccessFamily() const { return false; }
    bool bIsDialectSqlServer() const { return dialect_ == SQLD_SQLSERVER; }
    /// Also tells whether NULL sorts before every value, which the SQL makes sure of where the database would not.
    bool bIsNotOracleDialect() const { return dialect_ != SQLD_ORACLE; }
    /// Whether an ORDER BY term must ask for NULL before every value (after them when it is descending).
    bool bAsksNullsFirst() const { return nullsFirstAsked_; }
    /// Whether a SELECT may read from a query in parentheses.
    bool bDialectSupportsSubquery() const;
    /// What ends a SELECT that locks the rows it reads until the transaction ends; empty where the dialect has nothing
    /// that does, so that only the provider's pessimistic lock can.
    std::u16string_view pRowLockClause() const;
    /// Whether a backslash escapes the next character of a text literal, so that literals double it.
    bool bBackslashEscapes() const;
    const LikeTexts& GetLikeTexts() const { return likeTexts_; }
    bool bCanDeclareNotNull(IColumnDesc& column) const;

    // Traits that the data model asks about, and that no data source of this driver has.

    bool bComparesTimePrefixes() const { return false; }
    bool bNamesIndexesAfterTable() const { return false; }
    /// Whether the cursors of queries do without the record cache of an indexed view.
    bool bHasCursorFlag() const { return false; }
    /// Non-zero for a column type of the data source that cannot be used.
    uint32_t nRejectSourceType(uint32_t /*sourceType*/) const { return 0; }
    /// The kind of error that an error number of the database stands for.
    ErrorKind nMapBaseCode(int32_t /*baseCode*/) const { return ErrorKind::General; }
    /// Lets the connection add what it knows about a failed result.
    uint32_t nNoteCursorDetail(uint64_t, uint64_t, CErrorState*) const { return 0; }

    // Names.

    IdentifierQuotes GetQuotes() const { return {openingQuote_, closingQuote_}; }
    /// For a connection that has been opened.
    bool bShouldQuoteIdentifier(std::u16string_view name) const;
    /// The name as it must stand in SQL. Opens the connection; when that fails, `out` is empty. `name` may be `out`.
    bool bQuoteIdentifier(std::u16string_view name, CWideString& out, CErrorState* error);
    uint32_t nMaxIdentifierLength() const;

    // Column types. A largest length is -1 when none is known.

    int32_t nMaxVarcharLength() const;
    int32_t nMaxNVarcharLength() const;
    std::u16string_view pVarcharTypeName() const;
    std::u16string_view pNVarcharTypeName() const;
    std::u16string_view pLongTextTypeName() const;
    std::u16string_view pLongUnicodeTextTypeName() const;
    /// The SQL type of a column definition. False, with nothing recorded, for a type that has no name.
    bool bGetColumnTypeText(IColumnDesc& column, CWideString& out, CErrorState* error);
    /// The name of a type code of the provider.
    virtual bool bGetTypeName(CWideString& /*out*/, int32_t /*providerType*/) const { return false; }

    // Literals. Each writer empties `out` first.

    /// With a source type, the value is converted for it first; one that does not convert is written as it is, and the
    /// error stays recorded.
    bool bValueToSqlLiteral(CSqlTextBuffer& out, const CTypedValue& value, ColumnTypes column, CErrorState* error);
    /// Converts in place, for the source type or failing that the declared one. Unless `strict`, a number that the
    /// database can compare as it is keeps its type.
    bool bConvertValueForColumn(CTypedValue& value, ColumnTypes column, bool strict, CErrorState* error);
    /// The text ends at its first zero.
    void bTextToSqlLiteral(CSqlTextBuffer& out, std::u16string_view text) const;
    /// The same for 8-bit text of the host.
    void bTextToSqlLiteral(CSqlTextBuffer& out, std::string_view text) const;
    /// Appends what both write: the text between quotes, with the dialect's mark for Unicode when `unicode`.
    void AppendQuotedText(CSqlTextBuffer& out, std::u16string_view text, bool unicode) const;
    void bBooleanToSqlLiteral(CSqlTextBuffer& out, bool value) const;
    /// The ODBC escape form, or Oracle's conversion call. For SQL Server an HT_TIME_W is a time on 2000-01-01.
    bool bDateTimeToSqlLiteral(CSqlTextBuffer& out, const CTypedValue& value, eItemType column, CErrorState* error);
    bool bFormatDateTimeLiteral(CSqlTextBuffer& out, const CTypedValue& value, bool escape, eItemType column,
                                CErrorState* error);
    /// The expression that gives a date, time or date-time column as the host's digits. For any other column `out` is
    /// `expression` itself, and the answer is false.
    bool bDateTimeColumnToText(CSqlTextBuffer& out, std::u16string_view expression, eItemType type,
                               size_t elementSize) const;

    /// Describes the connection in an error, without any password.
    void AddConnectionInfo(CXError& error) override;

protected:
    CConnection(std::u16string_view name, IConnectionDescription& description);

    void SetTextCodePage(uint32_t codePage) { textCodePage_ = codePage; }
    void SetSqlDialectFromKind(eDatabaseKind kind, eOdbcDriverKind driver) { dialect_ = nDialectOfKind(kind, driver); }
    /// For a server that treats backslashes as MySQL does although its dialect is the generic one, such as MariaDB.
    void SetBackslashEscapes(bool escapes) { backslashEscapes_ = escapes; }
    /// For a server that sorts NULL after every value although its dialect is the generic one, such as PostgreSQL.
    void SetNullsFirstAsked(bool asked) { nullsFirstAsked_ = asked; }
    void SetQuotes(IdentifierQuotes quotes);
    void SetLikeTexts(LikeTexts texts) { likeTexts_ = std::move(texts); }

private:
    void ReadSettings();
    /// Whether a MySQL LOCK TABLE, which commits, would commit nothing now.
    bool bCanLockWithoutCommit();
    /// Gives back MySQL's table locks once no transaction is left.
    void EndTableLocks();
    IdentifierQuotes GetQuotesForNames() const;
    bool bWriteLiteralOfType(CSqlTextBuffer& out, const CTypedValue& value, eItemType column, CErrorState* error);
    /// Writes the names of the database family over the default ones.
    void FillTypeNames(CSqlTypeNameTable& names) const;

    uint32_t serialNumber_;
    Ref<IConnectionDescription> description_;
    CWideString name_;
    uint32_t hostHolds_ = 0;
    Ref<CTransactionChain> transactions_;
    /// MySQL's table locks are held until UNLOCK TABLES.
    bool holdsTableLocks_ = false;
    mutable CWideString databaseName_;
    CWideString extendedInfo_;
    ConnectionSettings settings_;
    Ref<CSqlTypeNameTable> typeNames_;
    uint32_t codePage_;
    uint32_t textCodePage_ = kSqlTextNoCodePage;
    eSqlDialect dialect_ = SQLD_GENERIC;
    bool backslashEscapes_ = false;
    bool nullsFirstAsked_ = false;
    CWideString openingQuote_;
    CWideString closingQuote_;
    LikeTexts likeTexts_;
};

template <class Change>
bool CConnection::bChangeSchemaWhole(Change&& change, CErrorState* error) {
    if (!bUndoesDdl() || bInTransaction()) return change();
    if (!bExecuteBegin(error)) return false;
    if (change() && bExecuteCommit(error)) return true;
    // Nor does a failed commit leave the transaction open.
    bExecuteRollback(error);
    return false;
}

/// Appends two upper-case hexadecimal digits for each byte.
void bWriteHexBytes(CSqlTextBuffer& out, std::span<const std::byte> bytes);

}  // namespace korvan
