#include "standins/ado/objects/command.h"

#include "standins/ado/objects/recordset.h"

namespace korvan::adostandin {

using namespace ado;

void RequireTextCommand(LONG options) {
    if (options != adCmdText && options != adCmdUnknown && options != adCmdUnspecified) {
        throw CProviderError(adErrFeatureNotAvailable);
    }
}

std::unique_ptr<CResult> CCommandObject::Run(int64_t maxRows) {
    if (!connection_) throw CProviderError(adErrInvalidConnection);
    return connection_->session().Execute(text_, parameters_->BoundValues(), maxRows);
}

HRESULT CCommandObject::putref_ActiveConnection(_Connection* connection) {
    const auto put = [&] {
        CConnectionObject* active = pObjectOf<CConnectionObject>(connection);
        if (connection && (!active || !active->bIsOpen())) throw CProviderError(adErrInvalidConnection);
        connection_ = active;
        SetErrorLog(active ? active->errorLog() : nullptr);
    };
    return Call("putref_ActiveConnection", put, connection);
}

HRESULT CCommandObject::get_CommandText(BSTR* text) {
    return Get("get_CommandText", text, [&] { return NewBstr(text_); });
}

HRESULT CCommandObject::put_CommandText(BSTR text) {
    const auto put = [&] { text_ = ToUtf8(text); };
    return Call("put_CommandText", put, text);
}

HRESULT CCommandObject::put_CommandType(CommandTypeEnum type) {
    const auto put = [&] { RequireTextCommand(type); };
    return Call("put_CommandType", put, type);
}

HRESULT CCommandObject::put_Prepared(VARIANT_BOOL prepared) {
    // The backend decides by itself what it keeps prepared.
    const auto ignore = [] {};
    return Call("put_Prepared", ignore, prepared);
}

HRESULT CCommandObject::put_NamedParameters(VARIANT_BOOL named) {
    const auto put = [&] {
        if (named) throw CProviderError(adErrFeatureNotAvailable);
    };
    return Call("put_NamedParameters", put, named);
}

HRESULT CCommandObject::CreateParameter(BSTR name, DataTypeEnum type, ParameterDirectionEnum direction, int64_t size,
                                        VARIANT value, _Parameter** parameter) {
    const auto create = [&] {
        if (direction != adParamInput) throw CProviderError(adErrFeatureNotAvailable);
        return MakeObject<CParameterObject>(type, size, value);
    };
    return Get("CreateParameter", parameter, create, name, type, direction, size, value);
}

HRESULT CCommandObject::get_Parameters(Parameters** parameters) {
    return Get("get_Parameters", parameters, [&] { return parameters_; });
}

HRESULT CCommandObject::Execute(VARIANT* recordsAffected, VARIANT* parameters, LONG options, _Recordset** rows) {
    const auto execute = [&] {
        RequireTextCommand(options);
        if (parameters && !bIsMissing(*parameters)) throw CProviderError(adErrFeatureNotAvailable);
        std::unique_ptr<CResult> result = Run(0);
        if (recordsAffected) {
            const int64_t count = std::min<int64_t>(result->nGetAffectedRows(), INT32_MAX);
            *recordsAffected = CVariant::FromInt32(static_cast<int32_t>(count)).Detach();
        }
        auto recordset = MakeObject<CRecordsetObject>();
        recordset->Show(*connection_, std::move(result));
        return recordset;
    };
    ComPtr<_Recordset> unwanted;
    return Get("Execute", rows ? rows : unwanted.pReceive(), execute, options);
}

}  // namespace korvan::adostandin
