// ADO's Connection: a session with a backend, its transactions and its Errors.
#pragma once

#include <memory>
#include <vector>

#include "platform/ado/ado.h"
#include "standins/ado/backend/backend.h"
#include "standins/ado/com/object.h"

namespace korvan::adostandin {

class CCursor;

/// pObjectOf<CConnectionObject> finds it behind an interface or a VARIANT.
class CConnectionObject final : public CComObject<ado::_Connection> {
public:
    CConnectionObject();

    /// Open without the gate: it throws.
    void Connect(CConnectionString connectionString);

    /// Throws when the connection is closed. The session ends with Close, so ask again for each call.
    CSession& session() const;

    bool bIsOpen() const { return session_ != nullptr; }
    bool bIsReadOnly() const { return options_.readOnly; }

    /// The connection closes the cursors that are attached when it is closed itself.
    void Attach(CCursor& cursor) { cursors_.push_back(&cursor); }
    void Detach(CCursor& cursor) { std::erase(cursors_, &cursor); }

    HRESULT put_CommandTimeout(LONG seconds) override;
    HRESULT put_ConnectionTimeout(LONG seconds) override;
    HRESULT put_Mode(ado::ConnectModeEnum mode) override;
    HRESULT Open(BSTR connectionString, BSTR user, BSTR password, LONG options) override;
    HRESULT Close() override;
    HRESULT BeginTrans(LONG* level) override;
    HRESULT CommitTrans() override;
    HRESULT RollbackTrans() override;
    HRESULT get_Errors(ado::Errors** errors) override;
    HRESULT OpenSchema(ado::SchemaEnum schema, VARIANT restrictions, VARIANT schemaId, ado::_Recordset** rows) override;

private:
    void RequireOpen() const;
    void RequireClosed() const;
    void RequireTransaction() const;
    HRESULT PutTimeout(const char* member, std::optional<int32_t>& timeout, LONG seconds);

    SessionOptions options_;
    std::unique_ptr<CSession> session_;
    int transactionLevel_ = 0;
    std::vector<CCursor*> cursors_;
};

}  // namespace korvan::adostandin
