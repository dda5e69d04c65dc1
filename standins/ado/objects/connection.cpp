#include "standins/ado/objects/connection.h"

#include "standins/ado/backend/text.h"
#include "standins/ado/objects/cursor.h"
#include "standins/ado/objects/errors.h"
#include "standins/ado/objects/recordset.h"
#include "standins/ado/objects/schema_rowsets.h"

namespace korvan::adostandin {

using namespace ado;

CConnectionObject::CConnectionObject() : CComObject("Connection", std::make_shared<std::vector<ErrorRecord>>()) {}

void CConnectionObject::Connect(CConnectionString connectionString) {
    RequireClosed();
    SessionOptions options = options_;
    options.connectionString = std::move(connectionString);
    session_ = CBackendRegistration::Find(options.connectionString).Open(options);
    errorLog()->clear();
}

CSession& CConnectionObject::session() const {
    if (!session_) throw CProviderError(adErrInvalidConnection);
    return *session_;
}

HRESULT CConnectionObject::put_CommandTimeout(LONG seconds) {
    return PutTimeout("put_CommandTimeout", options_.commandTimeout, seconds);
}

HRESULT CConnectionObject::put_ConnectionTimeout(LONG seconds) {
    return PutTimeout("put_ConnectionTimeout", options_.connectionTimeout, seconds);
}

HRESULT CConnectionObject::PutTimeout(const char* member, std::optional<int32_t>& timeout, LONG seconds) {
    const auto put = [&] {
        RequireClosed();
        if (seconds < 0) throw CProviderError(adErrInvalidArgument);
        timeout = seconds;
    };
    return Call(member, put, seconds);
}

HRESULT CConnectionObject::put_Mode(ConnectModeEnum mode) {
    const auto put = [&] {
        RequireClosed();
        options_.readOnly = (mode & adModeReadWrite) == adModeRead;
    };
    return Call("put_Mode", put, mode);
}

HRESULT CConnectionObject::Open(BSTR connectionString, BSTR user, BSTR password, LONG options) {
    const auto open = [&] {
        CConnectionString parsed(ToUtf8(connectionString));
        if (!BstrView(user).empty()) parsed.Set("User ID", ToUtf8(user));
        if (!BstrView(password).empty()) parsed.Set("Password", ToUtf8(password));
        Connect(std::move(parsed));
    };
    return Call("Open", open, connectionString, user, password, options);
}

HRESULT CConnectionObject::Close() {
    return Call("Close", [&] {
        RequireOpen();
        if (transactionLevel_ > 0) throw CProviderError(adErrInTransaction);
        while (!cursors_.empty()) cursors_.back()->Close();
        session_.reset();
    });
}

HRESULT CConnectionObject::BeginTrans(LONG* level) {
    LONG unwanted = 0;
    return Get("BeginTrans", level ? level : &unwanted, [&] {
        RequireOpen();
        session_->Begin(transactionLevel_ + 1);
        return ++transactionLevel_;
    });
}

HRESULT CConnectionObject::CommitTrans() {
    return Call("CommitTrans", [&] {
        RequireTransaction();
        session_->Commit(transactionLevel_);
        --transactionLevel_;
    });
}

HRESULT CConnectionObject::RollbackTrans() {
    return Call("RollbackTrans", [&] {
        RequireTransaction();
        session_->Rollback(transactionLevel_--);
    });
}

HRESULT CConnectionObject::get_Errors(Errors** errors) {
    return Get("get_Errors", errors, [&] { return pMakeErrors(errorLog()); });
}

HRESULT CConnectionObject::OpenSchema(SchemaEnum schema, VARIANT restrictions, VARIANT schemaId, _Recordset** rows) {
    const auto open = [&] {
        RequireOpen();
        if (!bIsMissing(restrictions) || !bIsMissing(schemaId)) throw CProviderError(adErrFeatureNotAvailable);
        auto recordset = MakeObject<CRecordsetObject>();
        recordset->Show(*this, ReadSchema(*session_, schema));
        return recordset;
    };
    return Get("OpenSchema", rows, open, schema, restrictions, schemaId);
}

void CConnectionObject::RequireOpen() const {
    if (!bIsOpen()) throw CProviderError(adErrObjectClosed);
}

void CConnectionObject::RequireClosed() const {
    if (bIsOpen()) throw CProviderError(adErrObjectOpen);
}

void CConnectionObject::RequireTransaction() const {
    constexpr auto kNoTransaction = static_cast<HRESULT>(0x8004D00E);
    RequireOpen();
    if (transactionLevel_ == 0) throw CProviderError(kNoTransaction, "No transaction is open.", "25000");
}

}  // namespace korvan::adostandin
