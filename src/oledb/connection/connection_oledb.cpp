/*
 * Serves the framework's connection calls through one ADO connection, which is made on first use
 * and then kept. CreateAdoConnection builds it from the description and the settings and registers
 * this object as its listener; when the connection opens, OnAdoConnectionOpen copies the dialect,
 * quotes and LIKE texts into the base class. Most public methods wrap their work in CatchErrors,
 * which puts a failure into the caller's error state. The table test at the end goes through the
 * same connection, with a query and a recordset of its own.
 */
#include "oledb/connection/connection_oledb.h"

#include <initializer_list>
#include <utility>

#include "foundation/errors/raise.h"
#include "korvan/typed_value.h"
#include "oledb/adox/adox_catalog_session.h"
#include "oledb/adox/adox_table.h"
#include "oledb/connection/ado_types.h"
#include "oledb/errors/provider_errors.h"
#include "oledb/query/sql_query_oledb.h"
#include "oledb/recordset/ado_recordset.h"

namespace korvan {

namespace {

using namespace ado;

/// The setting of the first choice that is among the options.
template <class Setting>
Setting Choose(Flags<CursorOption> options, std::initializer_list<std::pair<CursorOption, Setting>> choices,
               Setting otherwise) {
    // The order of the choices decides when several options are set: Optimistic together with
    // ReadOnly gives adLockOptimistic, and Server together with Client gives adUseServer.
    for (const auto& [option, setting] : choices) {
        if (options.has(option)) return setting;
    }
    return otherwise;
}

LockTypeEnum LockTypeOf(Flags<CursorOption> options, LockTypeEnum otherwise) {
    using enum CursorOption;
    return Choose(options,
                  {{Optimistic, adLockOptimistic}, {Pessimistic, adLockPessimistic}, {ReadOnly, adLockReadOnly}},
                  otherwise);
}

CursorTypeEnum CursorTypeOf(Flags<CursorOption> options) {
    using enum CursorOption;
    return Choose(
        options,
        {{ForwardOnly, adOpenForwardOnly}, {Static, adOpenStatic}, {Keyset, adOpenKeyset}, {Dynamic, adOpenDynamic}},
        adOpenUnspecified);
}

CursorLocationEnum LocationOf(Flags<CursorOption> options) {
    return Choose(options, {{CursorOption::Server, adUseServer}, {CursorOption::Client, adUseClient}}, adUseNone);
}

// Keeps a text that was not given (null) apart from one that was given empty.
std::optional<CWideString> TextIfPresent(const char16_t* text) {
    if (!text) return {};
    return text;
}

}  // namespace

CConnectionOledb::CConnectionOledb(std::u16string_view name, IConnectionDescription& description)
    : CConnection(name, description) {
    SetTextCodePage(kSqlTextUtf16);
}

CConnectionOledb::~CConnectionOledb() {
    // The ADO connection is reference-counted and may outlive this object, so it must not keep a
    // listener that is gone.
    if (ado_) ado_->SetOpenListener(nullptr);
}

CAdoConnection* CConnectionOledb::GetAdoConnection() noexcept {
    try {
        return &CreateAdoConnection();
    } catch (...) {
        return nullptr;
    }
}

CAdoConnection& CConnectionOledb::CreateAdoConnection() {
    // The values below are read once, when the ADO connection is made; a later change to the
    // description or the settings does not reach it. If the creation raises, `ado_` stays empty
    // and the next call tries again.
    if (ado_) return *ado_;
    ado_ = pCreateAdoConnection({
        .user = TextIfPresent(GetDescription().pszGetUser()),
        .password = TextIfPresent(GetDescription().pszGetPassword()),
        .dataSource = pGetDataSource(),
        .database = pGetDatabaseName(),
        .provider = pGetProvider(),
        .extendedInfo = pGetExtendedInfo(),
        .accessMode = nGetAccessMode(),
        .connectionTimeout = GetSettings().connectionTimeout,
        .commandTimeout = GetSettings().commandTimeout,
    });
    ado_->SetOpenListener(this);
    // Without cursor options nothing is marked as given. With some, a setting that no option names
    // is passed as unspecified, or as adUseNone for the location.
    if (const Flags<CursorOption> options = nGetCursorOptions(); !options.empty()) {
        ado_->SetCursorSettings(LockTypeOf(options, adLockUnspecified), CursorTypeOf(options), LocationOf(options),
                                /*markGiven=*/true);
    }
    return *ado_;
}

bool CConnectionOledb::bOpen(CErrorState* error) {
    // An open connection answers true at once and leaves `error` alone.
    return bIsOpen() || CatchErrors(error, this, [&] { CreateAdoConnection().ConnectAdoConnection(); });
}

bool CConnectionOledb::bEnsureOpen(CErrorState* error) {
    // The creation is tried after any failure of the open, whatever its cause, and its result is
    // then the answer.
    return bOpen(error) || MakeRef<CAdoxCatalogSession>()->bCreateDatabase(*this, error);
}

// `ado_` needs no test here, because CreateAdoConnection registers the listener only after it has
// stored the connection.
void CConnectionOledb::OnAdoConnectionOpen() {
    SetSqlDialectFromKind(ado_->nGetDatabaseKind(), ado_->nGetOdbcDriverKind());
    SetBackslashEscapes(ado_->bHasGenericBackslashEscapes());
    SetNullsFirstAsked(ado_->bOrdersNullLast());
    const ProviderLiterals& literals = ado_->GetProviderLiterals();
    SetQuotes({literals.quotePrefix, literals.quoteSuffix});
    SetLikeTexts({literals.likePercent, literals.likeUnderscore, literals.escapePercentPrefix,
                  literals.escapePercentSuffix, literals.escapeUnderscorePrefix, literals.escapeUnderscoreSuffix});
}

bool CConnectionOledb::bClose(CErrorState* error) {
    // Closing what is not open, or was never made, succeeds. bIsOpen is true only with an ADO
    // connection, so the call below has one.
    return !bIsOpen() || CatchErrors(error, this, [&] { ado_->CloseAdoConnection(); });
}

bool CConnectionOledb::bExecuteBegin(CErrorState* error) {
    return CatchErrors(error, this, [&] { CreateAdoConnection().BeginAdoTransaction(); });
}

bool CConnectionOledb::bExecuteCommit(CErrorState* error) {
    return CatchErrors(error, this, [&] { CreateAdoConnection().CommitAdoTransaction(); });
}

bool CConnectionOledb::bExecuteRollback(CErrorState* error) {
    return CatchErrors(error, this, [&] { CreateAdoConnection().RollbackAdoTransaction(); });
}

bool CConnectionOledb::bIsAccessFamilyKind() const {
    // Before there is an ADO connection the kind is DBK_UNKNOWN, and the answer is false.
    const eDatabaseKind kind = nGetDatabaseKind();
    return kind == DBK_JET || kind == DBK_ISAM || kind == DBK_ACE;
}

bool CConnectionOledb::bLoadProviderTypes(CTypedValue& list, CErrorState* error) {
    return CatchErrors(error, this, [&] { CreateAdoConnection().GetProviderTypeList(list); });
}

bool CConnectionOledb::bGetTypeName(CWideString& out, int32_t providerType) const {
    out = AdoTypeName(providerType);
    // There is a text even for an unknown type, so this cannot fail.
    return true;
}

bool CConnectionOledb::bTestTableAccess(CTypedValue& result, std::u16string_view tableName, Flags<CursorOption> options,
                                        CErrorState* error) {
    CWideString name = tableName;
    // The steps run in this order and stop at the first that fails; the result is then NULL, and
    // the step has recorded why.
    if ((name.empty() && !bFindFirstPlainTable(name, error)) || !bOpenTableOnce(name, options, error)) {
        result.MarkNull();
        return false;
    }
    CWideString text;
    // `ado_` is set by now, since bOpenTableOnce answers true only after CreateAdoConnection.
    ado_->DumpConnectionParameters(text, /*withParameters=*/true);
    return !bValueFailed(result.nAssignText(text)) || bFailOutOfMemory(error);
}

bool CConnectionOledb::bFindFirstPlainTable(CWideString& name, CErrorState* error) {
    const auto catalog = MakeRef<CAdoxCatalogSession>();
    if (!catalog->bAttach(*this, /*createIfMissing=*/false, error)) return false;
    return CatchErrors(error, this, [&] {
        for (uint32_t position = 0, count = catalog->nGetTableCount(); position < count; ++position) {
            const Ref<CAdoxTable> table = catalog->pGetTableAt(position);
            if (!bIsPlainTable(*table)) continue;
            name = table->GetName();
            // Leaves the lambda, not the method: CatchErrors sees a normal end, and the raise
            // after the loop is skipped. That raise is reached by an empty catalog as well as by
            // one without a plain table.
            return;
        }
        const ConnectionRecord* record = GetDescription().pGetConnectionRecord();
        ThrowError({ErrorId::NoTableForRowset, {ErrorSource::ConnectionOledb, 2}, {record ? record->name : u""}});
    });
}

// Shows that the table can be opened, and reads no data from it itself. One record is asked for,
// and the lock is optimistic unless the options choose another.
bool CConnectionOledb::bOpenTableOnce(std::u16string_view tableName, Flags<CursorOption> options, CErrorState* error) {
    CWideString quoted;
    if (!bQuoteIdentifier(tableName, quoted, error)) return false;
    const auto query = MakeRef<CSqlQueryOledb>(*this);
    query->bAppendSqlTextAsSource(u"SELECT * FROM " + quoted);
    const auto rows = MakeRef<CAdoRecordset>(tableName, CreateAdoConnection(), GetSettings().cacheSize);
    try {
        if (!rows->bOpenQuery(*query, /*maxRecords=*/1, LockTypeOf(options, adLockOptimistic))) {
            ThrowError({ErrorId::RecordsetOpen, {ErrorSource::ConnectionOledb, 1}, {tableName}, tableName});
        }
        rows->CloseIfOpen();
    } catch (const _CXErrorModule17& failure) {
        // That no cursor can do all that browsing needs is just what the text about the connection will show.
        if (failure.nGetCode() != ErrorId::NoSuitableCursor) return bRecordError(error, failure, this);
    }
    return true;
}

void CConnectionOledb::AddConnectionInfo(CXError& error) {
    CConnection::AddConnectionInfo(error);
    CheckAdoVersion(error);
    // Uses `ado_` as it is, perhaps null, because reporting an error should not make a connection.
    AddConnectionInfoToErrorIfAny(error, ado_.get());
}

// A request that includes writing locks pessimistically. Any other gets the optimistic lock, not
// adLockReadOnly.
LockTypeEnum nAdoLockTypeOfMode(LockKind request) {
    return request == LockKind::Write || request == LockKind::ReadWrite ? adLockPessimistic : adLockOptimistic;
}

}  // namespace korvan
