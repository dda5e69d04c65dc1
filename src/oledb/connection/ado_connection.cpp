/*
 * Creates, opens and closes the ADO Connection object, passes transactions on to it and reads its
 * Errors collection. Both connect methods take the connection string from
 * CreateAdoConnectionObject, which also makes and configures the object the first time, and hand
 * it to OpenAdoConnectionObject. Three flags steer this: created_ guards the creation, open_ the
 * opening, and failed_ keeps ADO's Close from being called.
 */
#include "oledb/connection/ado_connection.h"

#include "host/library.h"
#include "oledb/errors/ado_call.h"

namespace korvan {

namespace {

AdoFailure FailureOf(const CAdoConnection& connection, ErrorId id, uint32_t site) {
    return {id, {ErrorSource::AdoConnection, site}, {connection.pszGetDataSource(), connection.pszGetName()}};
}

/// Reads the Errors collection for a report, which a failure of its own must not replace. What cannot be read is empty.
template <class Result, class Read>
Result ReadErrors(const CAdoConnection& connection, Read read) noexcept {
    Result result{};
    try {
        ComPtr<ado::Errors> errors;
        CheckCom(connection.GetConnectionInterface()->get_Errors(errors.pReceive()));
        CheckCom(read(*errors, result));
    } catch (...) {
        // Drops whatever `read` stored before it failed.
        result = {};
    }
    AfterAdoCall(&connection);
    return result;
}

}  // namespace

Ref<CAdoConnection> pCreateAdoConnection(AdoConnectionDescription description) {
    return new CAdoConnection(std::move(description));
}

CAdoConnection::CAdoConnection(AdoConnectionDescription description) : description_(std::move(description)) {
    ParseConnectionString();
}

CAdoConnection::~CAdoConnection() {
    try {
        if (open_) CloseAdoConnection();
    } catch (...) {
        // Releasing the ADO object ends the session all the same.
    }
}

template <class Call>
void CAdoConnection::CallAdo(ErrorId id, uint32_t site, Call call) {
    // The qualified name is needed: a plain CallAdo would find this member and not the namespace's
    // function.
    korvan::CallAdo(this, connection_, call, [&] { return FailureOf(*this, id, site); });
}

void CAdoConnection::ConnectAdoConnection() {
    if (!open_) OpenAdoConnection(CreateAdoConnectionObject());
}

// Only a _com_error from ADO's Open is answered; failures to create or configure the object are
// still raised. An empty result means that the connection is open.
std::optional<_com_error> CAdoConnection::ConnectAdoConnectionOrReport() {
    if (open_) return {};
    return OpenAdoConnectionObject(CreateAdoConnectionObject());
}

CWideString CAdoConnection::CreateAdoConnectionObject() {
    CWideString connectionString = BuildConnectionString();
    // The object outlives a close, so connecting again takes the same one with a freshly built
    // string.
    if (created_) return connectionString;

    if (int32_t result = S_OK; !bCoInitialize(&result)) {
        AdoFailure failure = FailureOf(*this, ErrorId::ConnectionOpen, 1);
        failure.info = MessageId::ComInitialization;
        ThrowHresultError(failure, result);
    }
    const HRESULT result = connection_.CreateInstance(ado::CLSID_Connection);
    AfterAdoCall(this);
    if (result != S_OK) ThrowHresultError(FailureOf(*this, ErrorId::ConnectionOpen, 2), result);
    ConfigureAdoConnectionObject();
    // Set last: when a setting fails, the next attempt creates and configures a new object instead
    // of opening a half-configured one.
    created_ = true;
    return connectionString;
}

// Has to run before Open, because ADO lets Mode and ConnectionTimeout be set only on a closed
// connection. Values not given leave ADO's defaults.
void CAdoConnection::ConfigureAdoConnectionObject() {
    constexpr ErrorId id = ErrorId::ConnectionOpen;
    if (description_.accessMode == kAccessReadOnly) {
        CallAdo(id, 16, [&] { return connection_->put_Mode(ado::adModeRead); });
    } else if (description_.accessMode == kAccessReadWrite) {
        CallAdo(id, 17, [&] { return connection_->put_Mode(ado::adModeReadWrite); });
    }
    if (description_.connectionTimeout != kTimeoutNotSet) {
        CallAdo(id, 9, [&] { return connection_->put_ConnectionTimeout(description_.connectionTimeout); });
    }
    if (description_.commandTimeout != kTimeoutNotSet) {
        CallAdo(id, 10, [&] { return connection_->put_CommandTimeout(description_.commandTimeout); });
    }
}

void CAdoConnection::OpenAdoConnection(std::u16string_view connectionString) {
    if (const auto failure = OpenAdoConnectionObject(connectionString)) {
        throw MakeComError(FailureOf(*this, ErrorId::ConnectionOpen, 3), *failure, this);
    }
}

std::optional<_com_error> CAdoConnection::OpenAdoConnectionObject(std::u16string_view connectionString) {
    try {
        const CBstr text(connectionString);
        CheckAdo(connection_, connection_->Open(text.get(), nullptr, nullptr, ado::adOptionUnspecified));
    } catch (const _com_error& failure) {
        return failure;
    } catch (...) {
        ThrowUnexpectedFailure(FailureOf(*this, ErrorId::ConnectionOpen, 15), this);
    }
    // Outside the try block, so a failure here is not answered as one of Open. The listener comes
    // next and finds the literals of this open already loaded.
    LoadProviderLiterals();
    if (listener_) listener_->OnAdoConnectionOpen();
    open_ = true;
    return {};
}

void CAdoConnection::CloseAdoConnection() {
    // If Close raises, open_ stays true. After MarkConnectionFailed ADO is not called and only the
    // flag changes.
    if (!failed_) CallAdo(ErrorId::ConnectionClose, 4, [&] { return connection_->Close(); });
    open_ = false;
}

void CAdoConnection::BeginAdoTransaction() {
    LONG level = 0;
    CallAdo(ErrorId::TransactionBegin, 12, [&] { return connection_->BeginTrans(&level); });
}

void CAdoConnection::CommitAdoTransaction() {
    CallAdo(ErrorId::TransactionCommit, 13, [&] { return connection_->CommitTrans(); });
}

void CAdoConnection::RollbackAdoTransaction() {
    CallAdo(ErrorId::TransactionRollback, 14, [&] { return connection_->RollbackTrans(); });
}

// Marks the families as checked too. Those that ParseConnectionString presets by database kind
// enter literalTypes_ alone.
void CAdoConnection::AddLiteralParameterTypes(LiteralFamilies families) {
    literalTypes_.set(families);
    checkedTypes_.set(families);
}

void CAdoConnection::SetCursorSettings(ado::LockTypeEnum lockType, ado::CursorTypeEnum cursorType,
                                       ado::CursorLocationEnum location, bool markGiven) {
    for (const auto mode : {ado::adLockOptimistic, ado::adLockPessimistic, ado::adLockReadOnly}) {
        CCursorSettings& settings = pGetCursorSettings(mode);
        const auto take = [&]<class Setting>(Setting& setting, Setting value, Setting unspecified, CursorGiven mark) {
            if (value == unspecified) return;
            setting = value;
            if (markGiven) settings.given.set(mark);
        };
        // The slot's own mode is the default lock type; a given one replaces it in all three
        // slots. For DFSQL, which passes adLockUnspecified, adOpenStatic and adUseClient, the
        // slots keep optimistic, pessimistic and read-only, and all take static, client-side
        // cursors with no mark set.
        settings.lockType = mode;
        take(settings.lockType, lockType, ado::adLockUnspecified, CursorGiven::LockType);
        take(settings.location, location, ado::adUseNone, CursorGiven::Location);
        take(settings.cursorType, cursorType, ado::adOpenUnspecified, CursorGiven::CursorType);
    }
}

CCursorSettings& CAdoConnection::pGetCursorSettings(ado::LockTypeEnum mode) {
    // Every other mode shares slot 0, so adLockBatchOptimistic and adLockUnspecified get the
    // optimistic settings.
    return cursorSettings_[mode == ado::adLockReadOnly ? 2 : mode == ado::adLockPessimistic ? 1 : 0];
}

int32_t CAdoConnection::nGetAdoErrorCount() const noexcept {
    if (!created_) return 0;
    return ReadErrors<LONG>(*this, [](ado::Errors& errors, LONG& count) { return errors.get_Count(&count); });
}

// ADO numbers its errors from 0, so the last index is nGetAdoErrorCount() - 1.
ComPtr<ado::Error> CAdoConnection::GetAdoError(int32_t index) const noexcept {
    return ReadErrors<ComPtr<ado::Error>>(*this, [&](ado::Errors& errors, ComPtr<ado::Error>& error) {
        return errors.get_Item(CVariant::FromInt32(index), error.pReceive());
    });
}

}  // namespace korvan
