/*
 * Wraps one ADO Command through its life: Attach creates and configures it, AppendParameter binds
 * values in the order of the markers, and the SQL text is handed over only when the command is
 * first run or used as a recordset's source. Attach must come first, since the other ADO calls
 * need the command and the connection it sets. Each parameter is kept with its shape, so that a
 * later run can put in new values instead of building a new command. The diagnostic text is read
 * back from ADO on demand and kept until a value changes.
 */
#include "oledb/query/ado_command.h"

#include <algorithm>
#include <cstring>

#include "host/driver/driver.h"
#include "host/values/variant_conversion.h"
#include "oledb/connection/ado_types.h"
#include "oledb/errors/ado_call.h"
#include "oledb/recordset/ado_type_mapping.h"

namespace korvan {

namespace {

// Answers a callable that builds the failure, with `site` telling which step of the creation it
// was.
auto CreationFailure(uint32_t site) {
    return [site] {
        return AdoFailure{ErrorId::CommandCreate, {ErrorSource::AdoCommand, site}, {ErrorSource::AdoCommand, site}};
    };
}

auto ExecutionFailure(uint32_t site) {
    return [site] { return AdoFailure{ErrorId::CommandExecute, {ErrorSource::AdoCommand, site}}; };
}

/// -1 when the provider does not say. The statement has run, so this cannot fail.
int64_t nAffectedRows(CVariant& count) {
    // Converts in place, so that a count of any integer type can be read from one field: a VT_I4
    // of 3 becomes a VT_I8 of 3.
    return SUCCEEDED(VariantChangeType(&count, &count, 0, VT_I8)) ? count.llVal : -1;
}

void AppendParameterLines(CWideString& text, const ComPtr<ado::_Parameter>& parameter) {
    ado::DataTypeEnum type = ado::adEmpty;
    CheckCom(parameter->get_Type(&type));
    text += ConstructFormattedString(u"\r\n\t%s : <%d> = <%s>", gDriver->pGetLabel(DiagnosticLabel::AdoType), type,
                                     AdoTypeName(type));
    CVariant value;
    CheckCom(parameter->get_Value(value.pReceive()));
    CWideString shown;
    text += ConstructFormattedString(u"\r\n\t%s : <%s>", gDriver->pGetLabel(DiagnosticLabel::Value),
                                     VariantToText(shown, value, kMaxShownValueLength));
}

}  // namespace

template <class Call, class Describe>
void CAdoCommand::CallAdo(Describe describe, Call call) {
    // The qualification is needed: inside the class the member's own name hides the namespace's
    // function.
    korvan::CallAdo(connection_.get(), command_, call, describe);
}

void CAdoCommand::Attach(CAdoConnection& connection) {
    // Must be set before Create, which reports to this connection and makes it the active one.
    connection_ = &connection;
    try {
        Create();
    } catch (_CXErrorModule17& error) {
        // The error is caught by reference and rethrown as it is, so the caller sees the creation
        // failure together with this entry.
        error.AddError(ErrorId::CommandExecute);
        throw;
    }
}

void CAdoCommand::Create() {
    const HRESULT result = command_.CreateInstance(ado::CLSID_Command);
    AfterAdoCall(connection_.get());
    // Stricter than FAILED: a success code other than S_OK is a failure here too.
    if (result != S_OK) ThrowHresultError(CreationFailure(1)(), result);
    // Without names ADO matches parameters to the "?" markers by position, so the order of the
    // AppendParameter calls must be that of the markers in the text.
    CallAdo(CreationFailure(2), [&] { return command_->put_NamedParameters(VARIANT_FALSE); });
    CallAdo(CreationFailure(3), [&] { return command_->put_Prepared(VARIANT_FALSE); });
    CallAdo(CreationFailure(4), [&] { return command_->put_CommandType(ado::adCmdText); });
    CallAdo(CreationFailure(5),
            [&] { return command_->putref_ActiveConnection(connection_->GetConnectionInterface().get()); });
}

void CAdoCommand::AppendParameter(const VARIANT& value, int32_t size, uint32_t precision) {
    const ado::DataTypeEnum type = VariantTypeToAdoType(value.vt);
    // ADO takes a parameter of bytes only with a size, which an empty value does not give.
    if (type == ado::adLongVarBinary) size = std::max(size, 1);
    ComPtr<ado::_Parameter> parameter;
    CallAdo(ExecutionFailure(9), [&] {
        return command_->CreateParameter(CBstr(u"").get(), type, ado::adParamInput, size, value, parameter.pReceive());
    });
    const auto fill = [&] {
        CheckAdo(parameter, parameter->put_Value(value));
        if (precision != 0 && type == ado::adDecimal) {
            CheckAdo(parameter, parameter->put_Precision(static_cast<BYTE>(precision)));
        }
    };
    GuardAdo(connection_.get(), fill, ExecutionFailure(10));
    const auto append = [&] {
        ComPtr<ado::Parameters> parameters;
        CheckAdo(command_, command_->get_Parameters(parameters.pReceive()));
        CheckAdo(parameters, parameters->Append(parameter.get()));
    };
    GuardAdo(connection_.get(), append, ExecutionFailure(11));
    // Recorded only after ADO has accepted the parameter, so index i here is also index i in ADO's
    // collection. If a step above throws, no entry is added.
    parameters_.push_back({std::move(parameter), {value.vt, size, precision}});
}

bool CAdoCommand::bHasTextAndCount(std::u16string_view sql, size_t count) const {
    // Every search asks this of its whole text, which a comparison of bytes settles faster than one of characters.
    const std::u16string_view own = sql_;
    // A text that ADO has not yet received does not count. The sizes are compared before memcmp,
    // which would otherwise read past the shorter text. The match is exact, so "select 1" and
    // "SELECT 1" are different texts.
    return textGiven_ && parameters_.size() == count && own.size() == sql.size() &&
           std::memcmp(own.data(), sql.data(), sql.size() * sizeof(char16_t)) == 0;
}

void CAdoCommand::SetParameterValue(size_t index, const VARIANT& value) {
    // The index is not checked; it must be below the count that bHasTextAndCount confirmed.
    const ComPtr<ado::_Parameter>& parameter = parameters_[index].object;
    GuardAdo(
        connection_.get(), [&] { CheckAdo(parameter, parameter->put_Value(value)); }, ExecutionFailure(10));
    // The kept diagnostic text shows the old value, so it is dropped and built again when next
    // asked for.
    diagnosticText_.Empty();
}

void CAdoCommand::GiveText(uint32_t site) {
    if (textGiven_) return;
    CallAdo(ExecutionFailure(site), [&] { return command_->put_CommandText(CBstr(sql_).get()); });
    // Set only after ADO took the text, so a failed attempt is repeated by the next call.
    textGiven_ = true;
}

CVariant CAdoCommand::GetCommandVariant() {
    // A recordset opened on the command runs it without passing through bExecute, so the text has
    // to be in place by now.
    GiveText(8);
    return CVariant::FromDispatch(command_.get());
}

bool CAdoCommand::bExecute(int64_t* affected, CXError& error) {
    CVariant count;
    try {
        GiveText(13);
        CallAdo(ExecutionFailure(14), [&] {
            ComPtr<ado::_Recordset> rows;
            // Any recordset that the statement returns is released at once; only the count is
            // used.
            return command_->Execute(&count, nullptr, options_, rows.pReceive());
        });
    } catch (const _CXErrorModule17& failure) {
        error.AssignFrom(failure);
        return false;
    }
    // Reached only on success, so after a failure the caller's variable keeps its old value.
    if (affected) *affected = nAffectedRows(count);
    return true;
}

std::u16string_view CAdoCommand::pGetDiagnosticText() noexcept {
    try {
        if (diagnosticText_.empty() && gDriver) BuildDiagnosticText();
    } catch (...) {
        // What could be read is better than nothing.
    }
    AfterAdoCall(connection_.get());
    // A view into the member, valid only until the text is next changed or the command is
    // destroyed.
    return diagnosticText_;
}

void CAdoCommand::BuildDiagnosticText() {
    CBstr sql;
    CheckCom(command_->get_CommandText(sql.pReceive()));
    // Written piece by piece straight into the member, so that when a later read throws, what came
    // before it is still there to show.
    diagnosticText_.Format(u"%s%s\r\n", gDriver->pGetLabel(DiagnosticLabel::QueryText), sql.view());

    ComPtr<ado::Parameters> parameters;
    LONG count = 0;
    CheckCom(command_->get_Parameters(parameters.pReceive()));
    CheckCom(parameters->get_Count(&count));
    diagnosticText_ += ConstructFormattedString(u"%s%d", gDriver->pGetLabel(DiagnosticLabel::ParameterCount), count);
    // ADO counts parameters from 0, so two parameters are listed as 0 and 1.
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<ado::_Parameter> parameter;
        CheckCom(parameters->get_Item(CVariant::FromInt32(i), parameter.pReceive()));
        diagnosticText_ += ConstructFormattedString(u"\r\n%s%d", gDriver->pGetLabel(DiagnosticLabel::Parameter), i);
        AppendParameterLines(diagnosticText_, parameter);
    }
}

}  // namespace korvan
