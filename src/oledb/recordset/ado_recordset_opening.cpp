// How a recordset opens and closes: the search for a cursor, and the retries for parameters that a provider refuses.
#include <iterator>
#include <new>
#include <span>
#include <utility>

#include "oledb/errors/ado_call.h"
#include "oledb/query/literal_retry.h"
#include "oledb/recordset/ado_recordset.h"

namespace korvan {

using namespace ado;

namespace {

// A mask: a cursor fits when all three bits are granted.
constexpr uint32_t kRequiredCapabilities = adFind | adBookmark | adMovePrevious;

// Pairs each question for Supports with the site that an error reports when that question fails.
constexpr struct {
    CursorOptionEnum option;
    uint32_t site;
} kCapabilities[] = {
    {adAddNew, 50},      {adApproxPosition, 51}, {adBookmark, 52},     {adDelete, 53}, {adFind, 54},
    {adHoldRecords, 55}, {adIndex, 56},          {adMovePrevious, 56}, {adNotify, 57}, {adResync, 58},
    {adSeek, 59},        {adUpdate, 60},         {adUpdateBatch, 61},
};

// The order is the order of preference. With nothing chosen beforehand there are at most five
// attempts: four server cursors, then the client's static one, the only type that ADO's client
// cursor library offers.
constexpr CursorLocationEnum kLocations[] = {adUseServer, adUseClient};
constexpr CursorTypeEnum kServerCursorTypes[] = {adOpenKeyset, adOpenStatic, adOpenDynamic, adOpenForwardOnly};
constexpr CursorTypeEnum kClientCursorTypes[] = {adOpenStatic};

std::span<const CursorLocationEnum> LocationsToTry(const CCursorSettings& chosen) {
    // The span points into `chosen`, which must therefore outlive it. The same holds for
    // CursorTypesToTry.
    if (chosen.location != adUseNone) return {&chosen.location, 1};
    return kLocations;
}

std::span<const CursorTypeEnum> CursorTypesToTry(const CCursorSettings& chosen, CursorLocationEnum location) {
    if (chosen.cursorType != adOpenUnspecified) return {&chosen.cursorType, 1};
    if (location == adUseServer) return kServerCursorTypes;
    return kClientCursorTypes;
}

/// Whether the SQL state tells of a rolled back transaction or a lost connection. A statement that is run again after
/// that may succeed, and so hide that the earlier ones of its transaction are gone.
bool bEndsTransaction(const CXError& failure) {
    // ODBC states are grouped by their first two characters: 40001 and 08S01 give true, 42000
    // gives false.
    const std::u16string_view state = TextView(failure.pGetItemText(EIT_ODBCCODE));
    return state.starts_with(u"40") || state.starts_with(u"08");
}

}  // namespace

// Reads query_, so it serves the opens that have a query. OpenTableStructure, which has none,
// builds its failure from Describe.
AdoFailure CAdoRecordset::DescribeOpen(uint32_t site, std::u16string_view sql) const {
    AdoFailure failure = Describe(ErrorId::RecordsetOpen, site);
    failure.queryText = query_->pDumpQueryText();
    failure.sqlText = sql;
    return failure;
}

bool CAdoRecordset::bOpenQuery(CSqlQueryOledb& query, int64_t maxRecords, LockTypeEnum lockType) {
    PrepareToOpen(&query);
    CCursorSettings& learned = connection_->pGetCursorSettings(lockType);
    // A cursor counts as learned when both location and type are known. If one is missing, the
    // search fills it in and keeps the other.
    if (learned.location == adUseNone || learned.cursorType == adOpenUnspecified) {
        SearchCursor(maxRecords, lockType);
    } else {
        OpenWithLearnedSettings(maxRecords, learned);
    }
    return open_;
}

bool CAdoRecordset::bOpenQueryWithCursor(CSqlQueryOledb& query, CursorLocationEnum location,
                                         CursorTypeEnum cursorType) {
    PrepareToOpen(&query);
    // Neither searches nor checks capabilities, and nothing is recorded for the connection.
    OpenWithSettings(/*maxRecords=*/0, {adLockOptimistic, location, cursorType});
    return open_;
}

void CAdoRecordset::OpenTableStructure(std::u16string_view tableName) {
    PrepareToOpen(nullptr);
    // One row is limit enough for a query that yields none. OpenWithSettings sets the limit anew
    // before each query, so this one does not carry over.
    SetMaxRecords(1);
    // The condition is false for each row, so the provider describes the columns without
    // delivering data.
    const CWideString sql = u"SELECT * FROM " + connection_->QuoteName(tableName) + u" WHERE 0=1";
    const CCursorSettings& learned = connection_->pGetCursorSettings(adLockOptimistic);
    SetCursorLocation(learned.location == adUseNone ? adUseClient : learned.location, 63);
    const CursorTypeEnum cursorType = learned.cursorType == adOpenKeyset ? adOpenStatic : learned.cursorType;
    Call([&] { return OpenText(sql, cursorType, adLockOptimistic); },
         [&] {
             AdoFailure failure = Describe(ErrorId::RecordsetOpen, 46);
             failure.sqlText = sql;
             failure.unexpectedSite = 47;
             return failure;
         });
}

void CAdoRecordset::PrepareToOpen(CSqlQueryOledb* query) {
    // Comes first because closing decides whether recordset_ survives. An object that closed well
    // is reused together with its command; otherwise recordset_ is null and a new one is made.
    CloseIfOpen();
    if (!recordset_) {
        // A command serves again only the ADO object that ran it.
        command_ = nullptr;
        CreateAdoRecordsetObject();
    }
    query_ = query;
}

void CAdoRecordset::CreateAdoRecordsetObject() {
    const HRESULT result = recordset_.CreateInstance(CLSID_Recordset);
    // Runs before the result is examined, so that it also follows a failed creation.
    AfterAdoCall(connection_.get());
    if (FAILED(result)) throw MakeComError(Describe(ErrorId::RecordsetOpen, 2), _com_error(result), connection_.get());
    // Set once per ADO object, and a reused object keeps it.
    SetCacheSize();
}

void CAdoRecordset::SetCacheSize() {
    Call([&] { return recordset_->put_CacheSize(cacheSize_); },
         [&] { return Describe(ErrorId::PropertyRead, 33, MessageId::CacheSize, {cacheSize_}); });
}

void CAdoRecordset::SetMaxRecords(int64_t count) {
    Call([&] { return recordset_->put_MaxRecords(count); },
         [&] { return Describe(ErrorId::PropertyRead, 32, MessageId::MaxRecords, {count}); });
}

void CAdoRecordset::SetCursorLocation(CursorLocationEnum location, uint32_t site) {
    Call([&] { return recordset_->put_CursorLocation(location); },
         [&] { return Describe(ErrorId::RecordsetOpen, site); });
}

bool CAdoRecordset::bNeedsNoRowCount() const {
    // Without a query, as for a table's structure, the answer is no.
    return query_ && ReadOptions(query_->nGetExecutionMark()).has(ReadOption::NoRowCount);
}

// Opens with the remembered cursor and then checks what was granted. `learned` refers to the
// connection's own entry, so what is written to it serves later queries too.
void CAdoRecordset::OpenWithLearnedSettings(int64_t maxRecords, CCursorSettings& learned) {
    OpenWithSettings(maxRecords, learned);
    if (!open_ || bNeedsNoRowCount()) return;
    // A location that was given is respected: there is no fallback to another cursor, and the
    // capabilities are read and recorded just once.
    if (learned.given.has(CursorGiven::Location)) {
        if (learned.capabilities != kCapabilitiesUnknown) return;
        learned.capabilities = nGetRecordsetCapabilities();
        connection_->RecordCapabilities(learned);
    } else if (!bHasRequiredCapabilities()) {
        // What a provider grants also depends on the statement; the client's cursor can do everything.
        CloseIfOpen();
        // Replaces the cursor for this result alone. The learned entry stays, so the next query
        // tries it again.
        OpenWithSettings(maxRecords, {learned.lockType, adUseClient, adOpenStatic});
    }
}

void CAdoRecordset::SearchCursor(int64_t maxRecords, LockTypeEnum lockType) {
    // A copy, because bTryOpen may change the connection's entry while the spans below still point
    // into these settings.
    const CCursorSettings chosen = connection_->pGetCursorSettings(lockType);
    for (const CursorLocationEnum location : LocationsToTry(chosen)) {
        for (const CursorTypeEnum cursorType : CursorTypesToTry(chosen, location)) {
            // The first cursor that fits ends the search. A cursor that opens but lacks a
            // capability leads to the next, whereas a failed open raises and ends the search at
            // once.
            if (bTryOpen(maxRecords, {lockType, location, cursorType})) return;
        }
    }
    ThrowError({ErrorId::NoSuitableCursor, {ErrorSource::AdoRecordset, 7}, {connection_->pszGetName()}, name_});
}

bool CAdoRecordset::bTryOpen(int64_t maxRecords, const CCursorSettings& settings) {
    try {
        OpenWithSettings(maxRecords, settings);
    } catch (_CXErrorModule17& error) {
        error.AddInfoMessage(MessageId::CursorSettings, {settings.location, settings.cursorType, settings.lockType});
        throw;
    }
    // A statement without a result has already run, and trying another cursor would run it again.
    // So it counts as done, and nothing is learned from it.
    if (!open_ || bNeedsNoRowCount()) return true;

    const bool fits = bHasRequiredCapabilities();
    // Unfit cursors are recorded as well. This must precede CloseRecordset, which clears wanted_.
    connection_->RecordCapabilities(wanted_);
    if (fits) {
        connection_->SetCursorSettingsForMode(settings.lockType, wanted_);
    } else {
        CloseRecordset();
    }
    return fits;
}

// Row limit and cursor location must be set before the open, since ADO accepts them only on a
// closed recordset. A query with parameter markers needs a command; one without is opened as plain
// text.
void CAdoRecordset::OpenWithSettings(int64_t maxRecords, const CCursorSettings& settings) {
    SetMaxRecords(maxRecords);
    SetCursorLocation(settings.location, 8);
    wanted_ = {settings.lockType, settings.location, settings.cursorType};
    if (query_->nGetParameterMarkerCount() != 0) {
        OpenWithParameters();
    } else {
        OpenSqlText();
    }
    ReadStateAfterOpen();
}

HRESULT CAdoRecordset::OpenText(std::u16string_view sql, CursorTypeEnum cursorType, LockTypeEnum lockType) {
    return recordset_->Open(CVariant::FromText(sql), connection_->GetConnectionVariant(), cursorType, lockType,
                            adCmdText);
}

void CAdoRecordset::OpenSqlText() {
    CErrorState state;
    state.SetNoHandOver(true);
    // No value means that the SQL text could not be built, and the reason is then in `state`.
    const std::optional<std::u16string_view> sql = query_->pGetExecutableSql({}, &state);
    if (!sql) throw state.error();
    Call([&] { return OpenText(*sql, wanted_.cursorType, wanted_.lockType); }, [&] { return DescribeOpen(5, *sql); });
}

// Tries the parameters first, with those types as literals that the connection already lists. If
// the failure may come from the parameters, it retries with further types written into the text.
// The first error is the one that is raised when no attempt succeeds.
void CAdoRecordset::OpenWithParameters() {
    _CXErrorModule17 error;
    if (bOpenThroughCommand(connection_->nGetLiteralParameterTypes(), error)) return;

    // Oracle and MySQL do not say that the parameters are the cause, so their retry is a guess and its errors noise.
    const HRESULT result = error.nGetItemNumber(EIT_ADOCODE);
    // `suspected` decides whether to retry, `refused` how to report: only a clear refusal adds the
    // errors of the retries and the message about parameters.
    const bool refused = bIsParameterRefusal(result);
    const bool suspected =
        connection_->nGetOdbcDriverKind() == ODK_MYSQL || bIsParameterBindingError(*connection_, result);
    if (!suspected || bEndsTransaction(error)) throw error;

    const auto bAttempt = [&](LiteralFamilies literals) {
        _CXErrorModule17 failure;
        if (bOpenThroughCommand(literals, failure)) return true;
        // A lost transaction stops the retries at once, and this attempt's own error is raised in
        // place of the first.
        if (bEndsTransaction(failure)) throw failure;
        if (refused) error.AddSubErrorCopy(failure);
        return false;
    };
    // Calls bAttempt with sets of literal types and answers whether one of them opened the
    // recordset.
    if (bRetryWithLiteralTypes(*connection_, *query_, bAttempt)) return;
    if (refused) error.PrependMessage(MessageId::ParametersRefused);
    throw error;
}

// Answers false and fills `error` where the open fails, so that the caller can choose between a
// retry and raising.
bool CAdoRecordset::bOpenThroughCommand(LiteralFamilies literals, CXError& error) {
    CErrorState state;
    state.SetNoHandOver(true);
    const Ref<CAdoCommand> command =
        query_->pCreateAdoCommand(literals, std::exchange(command_, nullptr).get(), &state);
    if (!command) {
        error.AssignFrom(state.error());
        return false;
    }
    try {
        const HRESULT result = recordset_->Open(command->GetCommandVariant(), CVariant::Missing(), wanted_.cursorType,
                                                wanted_.lockType, command->nGetOptions());
        AfterAdoCall(connection_.get());
        CheckAdo(recordset_, result);
        command_ = command;
        return true;
    } catch (const _com_error& cause) {
        error.AssignFrom(MakeComError(DescribeOpen(6, command->pGetDiagnosticText()), cause, connection_.get()));
    } catch (const _CXErrorModule17& failure) {
        error.AssignFrom(failure);
    } catch (const std::bad_alloc&) {
        // Must pass before the catch-all below, which would report lack of memory as a failed
        // open.
        throw;
    } catch (...) {
        AfterAdoCall(connection_.get());
        error.AssignFrom(MakeError({ErrorId::RecordsetOpen, {ErrorSource::AdoRecordset, 49}, {}, name_}));
    }
    return false;
}

bool CAdoRecordset::bIsStateOpen() {
    LONG state = adStateClosed;
    Call([&] { return recordset_->get_State(&state); },
         [&] {
             const std::u16string_view sql = query_->pGetExecutableSql({}, nullptr).value_or(u"");
             return Describe(ErrorId::RecordsetOpen, 18, MessageId::RecordsetStateQuery, {sql});
         });
    // Connecting alone does not count as open: state 1 gives true, 2 gives false, and 3, both at
    // once, gives true.
    return (state & ~adStateConnecting) != 0;
}

void CAdoRecordset::ReadStateAfterOpen() {
    try {
        // Set before the other questions, so that CloseQuietly has something to close if one of
        // them fails.
        open_ = bIsStateOpen();
        if (!open_) return;
        noCurrentRow_ = bIsEof() && bIsBof();
        // True when the cursor stands on a first row. The answer comes from eof_, which the line
        // above has filled, without another call.
        asOpened_ = !bIsEof();
        // An empty result leaves the granted lock type at its initial value, which
        // nGetGrantedLockType passes on.
        if (!noCurrentRow_) {
            Call([&] { return recordset_->get_LockType(&granted_.lockType); }, [&] { return DescribeOpen(40); });
        }
        Call([&] { return recordset_->get_CursorLocation(&granted_.location); }, [&] { return DescribeOpen(44); });
        Call([&] { return recordset_->get_CursorType(&granted_.cursorType); }, [&] { return DescribeOpen(43); });
    } catch (...) {
        // The ADO object may be open without being known as such, and would then refuse the next open.
        CloseQuietly();
        recordset_.Reset();
        throw;
    }
}

void CAdoRecordset::CloseIfOpen() {
    if (open_) CloseRecordset();
}

void CAdoRecordset::CloseQuietly() noexcept {
    try {
        CloseIfOpen();
    } catch (...) {
        // Releasing the ADO object has closed it too.
    }
}

// The state is cleared before ADO is asked to close, so the recordset counts as closed even when
// Close raises.
void CAdoRecordset::CloseRecordset() {
    ReleaseFields();
    fieldCollection_.Reset();
    ForgetPosition();
    open_ = false;
    noCurrentRow_ = true;
    wanted_ = granted_ = {};

    // Only an ADO object that did close serves the next open.
    ComPtr<_Recordset> closing = std::move(recordset_);
    // On a failed connection Close is not called; `closing` releases the object at the end of the
    // scope. After that, or after a Close that raised, recordset_ is null and the next open
    // creates another.
    if (!connection_->bHasFailed()) {
        CallAdo(
            connection_.get(), closing, [&] { return closing->Close(); },
            [&] { return Describe(ErrorId::RecordsetClose, 1); });
        recordset_ = std::move(closing);
    }
}

// The questions share one error frame, and a failure is told by the question that was being asked.
uint32_t CAdoRecordset::nReadCapabilities() {
    uint32_t capabilities = 0;
    const auto* asked = std::begin(kCapabilities);
    const auto askAll = [&] {
        for (; asked != std::end(kCapabilities); ++asked) {
            VARIANT_BOOL supported = VARIANT_FALSE;
            // A failed question raises and ends the loop with `asked` still on it. An option that
            // is merely unsupported leaves its bit out.
            CheckAdo(recordset_, recordset_->Supports(asked->option, &supported));
            if (supported != VARIANT_FALSE) capabilities |= asked->option;
        }
    };
    GuardAdo(connection_.get(), askAll,
             [&] { return Describe(ErrorId::RecordsetOpen, asked->site, MessageId::SupportsOption, {asked->option}); });
    return capabilities;
}

bool CAdoRecordset::bHasRequiredCapabilities() {
    // Asks ADO anew at each call and stores the answer in granted_ and wanted_: the first for
    // later questions, the second for the connection's records.
    wanted_.capabilities = RefreshCapabilities();
    return (wanted_.capabilities & kRequiredCapabilities) == kRequiredCapabilities;
}

uint32_t CAdoRecordset::nGetRecordsetCapabilities() {
    // Known capabilities hold until CloseRecordset clears granted_, so repeated calls cost
    // nothing.
    return granted_.capabilities != kCapabilitiesUnknown ? granted_.capabilities : RefreshCapabilities();
}

uint32_t CAdoRecordset::nGetCapabilitiesQuietly() noexcept {
    if (granted_.capabilities != kCapabilitiesUnknown) return granted_.capabilities;
    try {
        // A closed recordset, or a query with NoRowCount, answers 0 without a call to ADO. Neither
        // this 0 nor that of a failed read is stored, so a later call may still learn the real
        // bits.
        return !open_ || bNeedsNoRowCount() ? 0 : RefreshCapabilities();
    } catch (...) {
        return 0;
    }
}

}  // namespace korvan
