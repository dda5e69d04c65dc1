// Building the text that a query sends: its source text with the parameters written in.
#include <algorithm>

#include "datamodel/descriptions/column_types.h"
#include "host/driver/driver.h"
#include "host/values/value_converter.h"
#include "sql/query/sql_query.h"

namespace korvan {
namespace {

// For the dump only. A buffer is shown by its size and not its content; a marker without a value
// is shown as a cursor parameter.
CWideString DescribeValue(const CValueConverter* value) {
    if (!value) return u" = <cursor parameter>";
    if (value->nGetType() == HT_BUFFER)
        return ConstructFormattedString(u" = Buffer, size = %zu", value->nGetDataSize());
    CWideString text;
    value->CopyValueText(text);
    return u" = <" + text + u">";
}

}  // namespace

// The view points into `output_` and is not a copy, so it must not be used after ClearOutputText.
// Nothing is returned when building failed, which differs from an empty text.
std::optional<std::u16string_view> CSqlQuery::pGetExecutableSql(LiteralFamilies literals, CErrorState* error) {
    const CSqlTextBuffer* text = pGetExecutableSqlBuffer(literals, error);
    return text ? std::optional(text->pGetWideText()) : std::nullopt;
}

const CSqlTextBuffer* CSqlQuery::pGetExecutableSqlBuffer(LiteralFamilies literals, CErrorState* error) {
    // A text built earlier is returned as it is, whatever `literals` asks for and whatever the
    // parameters hold by now. ClearOutputText makes the next request build it again.
    if (!output_.empty()) return &output_;
    // Half a statement may well be a valid one, without its WHERE: none of it must stay for the next request.
    try {
        if (bBuildFinalSqlText(literals, error)) return &output_;
    } catch (...) {
        ClearOutputText();
        throw;
    }
    ClearOutputText();
    return nullptr;
}

// Text and bound parameters belong together, as the numbers of the parameters refer to this text;
// clear both or neither.
void CSqlQuery::ClearOutputText() {
    output_.Clear();
    boundParameters_.Clear();
}

// Numbers start at 1 and follow the order of the calls.
uint32_t CSqlQuery::nAddParameter(CSqlParameter& parameter) {
    const auto number = static_cast<uint32_t>(boundParameters_.size() + 1);
    boundParameters_.nAdd(MakeRef<CColumnSelectItem>(number, parameter));
    return number;
}

// Copies the source up to each marker, writes the parameter, and goes on from `copied`, the source
// position reached so far. `output_` must be empty at the start, which pGetExecutableSqlBuffer
// sees to.
bool CSqlQuery::bBuildFinalSqlText(LiteralFamilies literals, CErrorState* error) {
    boundParameters_.Clear();
    size_t copied = 0;
    for (const Ref<CSqlParameter>& marker : markers_) {
        // Keeps the position within the source and never behind what is already copied. With 40
        // characters, a marker at 50 is taken as 40; with 20 copied, one at 15 is taken as 20.
        CopySourceText(copied, std::max(copied, std::min(marker->nGetPosition(), source_.size())));
        if (!bWriteParameterMarker(*marker, literals, copied, error)) return false;
    }
    if (copied < source_.size()) CopySourceText(copied, source_.size());

    // Runs last, on the text with its parameters written in. Dialects not named here keep their
    // limit clause as written.
    switch (connection_->nGetDialect()) {
        case SQLD_ORACLE:
        case SQLD_SQLSERVER:
        case SQLD_ACCESS: ConvertLimitToTop(); break;
        case SQLD_MYSQL: ConvertTopToLimit(); break;
        default: break;
    }
    return true;
}

void CSqlQuery::CopySourceText(size_t& copied, size_t end) {
    const std::u16string_view piece = source_.pGetWideText().substr(copied, end - copied);
    // Keeps a literal from running into the text after it: 5 followed by "AND" becomes "5 AND". No
    // space is added after a blank or before a piece that starts with one.
    if (!output_.empty() && !output_.bIsBlankAt(output_.size() - 1) && !piece.starts_with(u' ')) {
        output_.AppendWideText(u" ");
    }
    output_.AppendWideText(piece);
    copied = end;
}

bool CSqlQuery::bWriteParameterMarker(CSqlParameter& parameter, LiteralFamilies literals, size_t& copied,
                                      CErrorState* error) {
    const ParameterFlags flags = parameter.nGetFlags();
    if (!parameter.bFetchParameterValue(error)) return false;

    ColumnTypes types;
    parameter.bGetParameterTypes(types);
    // A file without a declared type becomes a memo, text or binary by its flag, before the value
    // is written.
    if (types.declared == IT_NONE && flags.has(ParameterFlag::File)) {
        types.declared = flags.has(ParameterFlag::TextFile) ? IT_TEXT_MEMO : IT_BINARY_MEMO;
    }
    // The pattern writer gets `copied` by reference, so it can move the position in the source; a
    // plain literal leaves it alone.
    return flags.has(ParameterFlag::Pattern) ? bWritePatternParameter(parameter, types, copied, error)
                                             : bWriteParameterLiteral(parameter, types, literals, error);
}

bool CSqlQuery::bWriteParameterLiteral(CSqlParameter& parameter, ColumnTypes types, LiteralFamilies,
                                       CErrorState* error) {
    if (parameter.nGetFlags().has(ParameterFlag::Retype) && !bRetypeParameter(parameter, error)) return false;
    CTypedValue value;
    if (parameter.pGetValue() && !parameter.pGetValue()->bGetAsTypedValue(value)) return false;
    // Only the declared type is filled in from the value. The source type stays empty, so
    // bValueToSqlLiteral still converts to no column type.
    if (types.declared == IT_NONE) types.declared = nColumnTypeOfValueType(value.nGetType());

    // A separate buffer is needed because bValueToSqlLiteral clears the one it gets; given
    // `output_`, it would wipe the statement so far.
    CSqlTextBuffer literal = connection_->NewTextBuffer();
    if (!connection_->bValueToSqlLiteral(literal, value, types, error)) return false;
    output_.AppendLiteral(literal);
    return true;
}

// Shows the source text and the values of the markers, not the text that is sent. It is built once
// and kept, and stays empty while there is no driver to supply the labels.
std::u16string_view CSqlQuery::pDumpQueryText() {
    if (!dump_.empty() || !gDriver) return dump_;
    dump_.Format(u"%s%s\r\n%s=%zu\r\n", gDriver->pGetLabel(DiagnosticLabel::QueryText), pGetSourceText(),
                 gDriver->pGetLabel(DiagnosticLabel::ParameterCount), markers_.size());
    for (size_t i = 0; i < markers_.size(); ++i) {
        dump_ += ConstructFormattedString(u"%s %zu%s\r\n", gDriver->pGetLabel(DiagnosticLabel::Parameter), i + 1,
                                          DescribeValue(markers_[i]->pGetValue()));
    }
    return dump_;
}

}  // namespace korvan
