#include "sql/connection/connection.h"

#include "datamodel/descriptions/sql_type_names.h"
#include "datamodel/transactions/transaction_chain.h"
#include "foundation/errors/raise.h"
#include "foundation/text/number_text.h"
#include "foundation/text/runtime_text.h"
#include "sql/connection/keyword_text.h"

namespace korvan {
namespace {

uint32_t gLastSerialNumber = 0;

CursorLocation LocationOfName(std::u16string_view name) {
    if (bEqualsAsciiNoCase(name, u"SERVER")) return CursorLocation::Server;
    return bEqualsAsciiNoCase(name, u"CLIENT") ? CursorLocation::Client : CursorLocation::Default;
}

CursorLocation LocationOfOptions(Flags<CursorOption> options) {
    if (options.has(CursorOption::Server)) return CursorLocation::Server;
    return options.has(CursorOption::Client) ? CursorLocation::Client : CursorLocation::Default;
}

}  // namespace

CConnection::CConnection(std::u16string_view name, IConnectionDescription& description)
    : serialNumber_(++gLastSerialNumber),
      description_(&description),
      name_(name),
      extendedInfo_(description.pszGetExtendedInfo()),
      codePage_(nGetRuntimeCodePage()) {
    ReadSettings();
}

CConnection::~CConnection() = default;

void CConnection::ReadSettings() {
    settings_.connectionTimeout = description_->nGetConnectionTimeout();
    settings_.commandTimeout = description_->nGetCommandTimeout();
    settings_.cursorLocation = LocationOfOptions(nGetCursorOptions());
    if (description_->nGetInterfaceVersion() >= kConnectionDescriptionWithCacheSize) {
        settings_.cacheSize = description_->nGetCacheSize();
    }

    const auto read = [this](std::u16string_view keyword, auto& setting, auto parse) {
        const CWideString value = bGetExtendedInfoKeyword(keyword, /*remove=*/true);
        if (!value.empty()) setting = parse(value);
    };
    read(u"KV Connection Timeout", settings_.connectionTimeout, nTextToInt);
    read(u"KV Command Timeout", settings_.commandTimeout, nTextToInt);
    read(u"KV Lock Timeout", settings_.lockTimeout, nTextToInt);
    read(u"KV Cache Size", settings_.cacheSize, nTextToInt64);
    read(u"KV Cursor Location", settings_.cursorLocation, LocationOfName);
    read(u"KV Unicode Support", settings_.unicodeSupport, nTextToInt);

    const std::optional<CWideString> recordLock = bGetExtendedInfoValue(u"KV RECORD LOCK", /*remove=*/true);
    settings_.recordLockGiven = recordLock.has_value();
    settings_.recordLock = recordLock.value_or(u"");
    settings_.clientVersion = bGetExtendedInfoKeyword(u"KV CLIENT VERSION", /*remove=*/true);
    settings_.clientLibrary = bGetExtendedInfoKeyword(u"KV CLIENT LIBRARY", /*remove=*/true);
}

std::optional<CWideString> CConnection::bGetExtendedInfoValue(std::u16string_view keyword, bool remove) {
    return remove ? TakeKeywordValue(extendedInfo_, keyword) : nGetKeywordValue(extendedInfo_, keyword);
}

CWideString CConnection::bGetExtendedInfoKeyword(std::u16string_view keyword, bool remove) {
    return bGetExtendedInfoValue(keyword, remove).value_or(u"");
}

std::u16string_view CConnection::pGetUserName() const { return TextView(description_->pszGetUser()); }
std::u16string_view CConnection::pGetPassword() const { return TextView(description_->pszGetPassword()); }
std::u16string_view CConnection::pGetDataSource() const { return TextView(description_->pszGetDataSource()); }
std::u16string_view CConnection::pGetProvider() const { return TextView(description_->pszGetProvider()); }
std::u16string_view CConnection::pGetConnectionLabel() const { return TextView(description_->pszGetLabel()); }
std::u16string_view CConnection::pGetCatalogName() const { return TextView(description_->pszGetDatabase()); }
int32_t CConnection::nGetAccessMode() const { return description_->nGetAccessMode(); }
Flags<CursorOption> CConnection::nGetCursorOptions() const {
    return Flags<CursorOption>(description_->nGetCursorOptions());
}

std::u16string_view CConnection::pGetDatabaseName() const {
    for (std::u16string_view text : {pGetExtendedInfo(), pGetProvider()}) {
        if (databaseName_.empty()) databaseName_ = nGetKeywordValue(text, u"Initial Catalog").value_or(u"");
    }
    if (databaseName_.empty()) databaseName_ = pGetCatalogName();
    return databaseName_;
}

bool CConnection::bDialectSupportsSubquery() const {
    return dialect_ == SQLD_ORACLE || dialect_ == SQLD_SQLSERVER || dialect_ == SQLD_DB2 || dialect_ == SQLD_DFSQL;
}

std::u16string_view CConnection::pRowLockClause() const {
    return dialect_ == SQLD_MYSQL || dialect_ == SQLD_GENERIC || dialect_ == SQLD_ORACLE ? u" FOR UPDATE" : u"";
}

bool CConnection::bDropHostHold() {
    if (hostHolds_ == 0) return false;
    --hostHolds_;
    return true;
}

bool CConnection::bTestTableAccess(CTypedValue&, std::u16string_view tableName, Flags<CursorOption>,
                                   CErrorState* error) {
    return bFail(error, {ErrorId::NotSupported, {ErrorSource::Connection, 3}, {tableName}, tableName}, this,
                 ErrorKind::NotSupported);
}

Ref<CTransactionChain> CConnection::pNewTransactionChain() { return MakeRef<CTransactionChain>(*this); }

bool CConnection::bInTransaction() const { return transactions_ && transactions_->bIsActive(); }

bool CConnection::bBeginTransaction(std::u16string_view name, CErrorState* error) {
    if (!bOpen(error)) return false;
    if (!transactions_) transactions_ = pNewTransactionChain();
    return bInTransaction() ? transactions_->bBeginNested(name, error)
                            : transactions_->bBegin(name, CTransactionChain::kOutermost, error);
}

bool CConnection::bCommitTransaction(std::u16string_view name, CErrorState* error) {
    if (!transactions_) return bFail(error, {ErrorId::UnknownTransaction, {ErrorSource::Connection, 1}, {name}}, this);
    const bool committed = transactions_->bCommitByName(name, error);
    // A transaction whose commit failed has ended once it was rolled back; until then it is there, to be rolled back.
    if (committed || !transactions_->bAwaitsRollback()) EndTableLocks();
    return committed;
}

bool CConnection::bRollbackTransaction(std::u16string_view name, CErrorState* error) {
    if (!transactions_) return bFail(error, {ErrorId::UnknownTransaction, {ErrorSource::Connection, 2}, {name}}, this);
    const bool rolledBack = transactions_->bRollbackByName(name, error);
    // Where the rollback failed, the database may still hold the work, which an unlock would commit.
    if (rolledBack) EndTableLocks();
    return rolledBack;
}

bool CConnection::bTransactionRequestA(CErrorState* error) {
    if (!transactions_) return bFail(error, {ErrorId::NoTransaction, {ErrorSource::Connection, 18}}, this);
    return transactions_->bUnsupportedFirst(error);
}

bool CConnection::bTransactionRequestB(CErrorState* error) {
    if (!transactions_) return bFail(error, {ErrorId::NoTransaction, {ErrorSource::Connection, 19}}, this);
    return transactions_->bUnsupportedSecond(error);
}

}  // namespace korvan
