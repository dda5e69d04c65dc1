// ADO's Command: an SQL text with "?" markers, and their parameters.
#pragma once

#include <memory>
#include <string>

#include "standins/ado/objects/connection.h"
#include "standins/ado/objects/parameters.h"

namespace korvan::adostandin {

/// Throws unless the command type or options stand for SQL text, the only kind of command here.
void RequireTextCommand(LONG options);

class CCommandObject final : public CComObject<ado::_Command> {
public:
    CCommandObject() : CComObject("Command") {}

    CConnectionObject* pGetConnection() const { return connection_.get(); }
    std::unique_ptr<CResult> Run(int64_t maxRows);

    HRESULT putref_ActiveConnection(ado::_Connection* connection) override;
    HRESULT get_CommandText(BSTR* text) override;
    HRESULT put_CommandText(BSTR text) override;
    HRESULT put_CommandType(ado::CommandTypeEnum type) override;
    HRESULT put_Prepared(VARIANT_BOOL prepared) override;
    HRESULT put_NamedParameters(VARIANT_BOOL named) override;
    HRESULT CreateParameter(BSTR name, ado::DataTypeEnum type, ado::ParameterDirectionEnum direction, int64_t size,
                            VARIANT value, ado::_Parameter** parameter) override;
    HRESULT get_Parameters(ado::Parameters** parameters) override;
    HRESULT Execute(VARIANT* recordsAffected, VARIANT* parameters, LONG options, ado::_Recordset** rows) override;

private:
    ComPtr<CConnectionObject> connection_;
    std::string text_;
    ComPtr<CParametersObject> parameters_ = MakeObject<CParametersObject>();
};

}  // namespace korvan::adostandin
