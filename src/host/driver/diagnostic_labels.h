// The labels of the lines that describe a connection or a query in an error.
#pragma once

#include <array>
#include <string_view>

#include "foundation/text/wide_string.h"

namespace korvan {

enum class DiagnosticLabel {
    QueryText,
    ParameterCount,
    Parameter,
    HostType,
    AdoType,
    Value,
    TextConversionFailed,
    ParameterBinding,
    ConnectionParameters,
    DataSource,
    Provider,
    User,
    Database,
    ConnectionTimeout,
    CommandTimeout,
    LockTimeout,
    CursorLocation,
    Unicode,
    LockTag,
    LockMode,
    DateFormat,
    Charset,
    HostCodePage,
    ConnectionCodePage,
    NativeLibrary,
};

class CDiagnosticLabels {
public:
    /// The label with one blank after it. All labels are looked up at the first request, in the language of that
    /// moment.
    std::u16string_view pGetLabel(DiagnosticLabel label);

private:
    static constexpr size_t kCount = static_cast<size_t>(DiagnosticLabel::NativeLibrary) + 1;

    void LoadDiagnosticLabels();

    std::array<CWideString, kCount> labels_;
};

}  // namespace korvan
