// An ADO Command for one execution of one SQL text with its bound parameters.
//
// CSqlQueryOledb::pCreateAdoCommand makes one. Its operations raise module errors, unless they answer a bool.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/errors/error_id.h"
#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"
#include "oledb/connection/ado_connection.h"
#include "platform/ado/ado.h"

namespace korvan {

class CAdoCommand final : public CKVUnknown {
public:
    /// Creates the ADO object on `connection`.
    void Attach(CAdoConnection& connection);

    /// The text is borrowed until the command runs or is handed out.
    void SetText(std::u16string_view sql) { sql_ = sql; }
    /// For Execute, and for a recordset that is opened on the command.
    int32_t nGetOptions() const { return options_; }
    void SetOptions(int32_t options) { options_ = options; }
    /// Binds the next "?" of the text. `precision` counts for a DECIMAL only; 0 leaves it to ADO.
    void AppendParameter(const VARIANT& value, int32_t size, uint32_t precision);

    /// The command as the source of a recordset.
    CVariant GetCommandVariant();
    /// `affected` may be null. `error` becomes a copy of the failure.
    bool bExecute(int64_t* affected, CXError& error);

    /// The text and the parameters as ADO holds them, as far as they can be read.
    std::u16string_view pGetDiagnosticText() noexcept;

private:
    template <class Call, class Describe>
    void CallAdo(Describe describe, Call call);

    void Create();
    void GiveText(uint32_t site);
    void BuildDiagnosticText();

    std::u16string_view sql_;
    Ref<CAdoConnection> connection_;
    ComPtr<ado::_Command> command_;
    bool textGiven_ = false;
    int32_t options_ = ado::adOptionUnspecified;
    CWideString diagnosticText_;
};

}  // namespace korvan
