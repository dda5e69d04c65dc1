// An ADO Command for one SQL text with its bound parameters.
//
// CSqlQueryOledb::pCreateAdoCommand makes one, or gives an earlier one new values for the same text. Its operations
// raise module errors, unless they answer a bool.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/errors/error_id.h"
#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"
#include "oledb/connection/ado_connection.h"
#include "platform/ado/ado.h"

namespace korvan {

/// What a parameter was made for: values of one type, size and precision.
struct ParameterShape {
    VARTYPE type = VT_EMPTY;
    int32_t size = 0;
    uint32_t precision = 0;

    bool operator==(const ParameterShape&) const = default;
};

class CAdoCommand final : public CKVUnknown {
public:
    /// Creates the ADO object on `connection`.
    void Attach(CAdoConnection& connection);
    bool bIsAttachedTo(const CAdoConnection& connection) const { return connection_.get() == &connection; }

    void SetText(std::u16string_view sql) { sql_ = sql; }
    /// For Execute, and for a recordset that is opened on the command.
    int32_t nGetOptions() const { return options_; }
    void SetOptions(int32_t options) { options_ = options; }
    /// Binds the next "?" of the text. `precision` counts for a DECIMAL only; 0 leaves it to ADO.
    void AppendParameter(const VARIANT& value, int32_t size, uint32_t precision);

    /// Whether the command has this text and `count` parameters, and so can run it again with other values.
    bool bHasTextAndCount(std::u16string_view sql, size_t count) const;
    /// Whether parameter `index`, from 0, was made for values of this shape.
    bool bParameterFits(size_t index, const ParameterShape& shape) const { return parameters_[index].shape == shape; }
    /// The value of parameter `index` for the next run; it must fit.
    void SetParameterValue(size_t index, const VARIANT& value);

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

    struct Parameter {
        ComPtr<ado::_Parameter> object;
        ParameterShape shape;
    };

    CWideString sql_;
    Ref<CAdoConnection> connection_;
    ComPtr<ado::_Command> command_;
    std::vector<Parameter> parameters_;
    bool textGiven_ = false;
    int32_t options_ = ado::adOptionUnspecified;
    CWideString diagnosticText_;
};

}  // namespace korvan
