#include "datamodel/results/result_cursor.h"

#include <algorithm>

#include "foundation/errors/raise.h"
#include "host/driver/driver.h"
#include "host/values/value_converter.h"
#include "host/values/value_file.h"
#include "host/values/value_operations.h"
#include "sql/connection/connection.h"
#include "sql/connection/keyword_text.h"

namespace korvan {

namespace {

constexpr size_t kMaxShownSqlLength = 5000;

uint32_t gResultCount = 0;

constexpr ErrorPosition At(uint32_t site) { return {ErrorSource::ResultCursor, site}; }

/// Never 0, which tells the host that there is no result.
uint32_t nNextSerialNumber() { return ++gResultCount != 0 ? gResultCount : ++gResultCount; }

bool bGiveText(CTypedValue& out, std::u16string_view text, CErrorState* error) {
    return !bValueFailed(out.nAssign(HT_WSTRING_PTR, text.data(), text.size() * sizeof(char16_t))) ||
           bFailOutOfMemory(error);
}

}  // namespace

CSqlResultCursor::CSqlResultCursor(CConnection& owner) : owner_(&owner), serialNumber_(nNextSerialNumber()) {}

CSqlResultCursor::~CSqlResultCursor() = default;

bool CSqlResultCursor::Close(CErrorState* error) {
    const bool released = ReleaseResult(error);
    ForgetResult();
    return released;
}

bool CSqlResultCursor::ReleaseResult(CErrorState*) {
    hasResult_ = false;
    return true;
}

void CSqlResultCursor::ForgetResult() {
    hasResult_ = false;
    rowCounter_ = -1;
    columnCount_ = 0;
    columns_.clear();
    endOfData_ = true;
}

bool CSqlResultCursor::bExecute(std::u16string_view sql, const SqlTextParameters* parameters, CErrorState* error) {
    if (!Close(error)) return false;
    if (!parameters) return bExecuteWideText(sql, error);
    CSqlTextBuffer composed = owner_->NewTextBuffer();
    return bComposeText(
               sql, parameters, [&](std::u16string_view text) { composed.AppendWideText(text); },
               [&](const CTypedValue& value) { return bAppendParameterLiteral(composed, value, error); }, error) &&
           bExecuteTextBuffer(composed, error);
}

bool CSqlResultCursor::bPrepareParameter(CTypedValue& value, const CSqlTextParameter& parameter, size_t from,
                                         size_t textLength, CErrorState* error) {
    const int64_t start = parameter.markerStart, end = start + parameter.markerLength;
    if (!parameter.value || start < static_cast<int64_t>(from) || end < start ||
        end > static_cast<int64_t>(textLength)) {
        return bFail(error, {ErrorId::InvalidValue, At(2)}, owner_.get());
    }
    const Flags<SqlParameterFlag> flags(parameter.flags);
    if (!flags.has(SqlParameterFlag::FromFile)) {
        value = *parameter.value;
        return true;
    }
    CWideString path;
    nValueToText(path, parameter.value);
    return bLoadValueFromFile(value, path, /*asBuffer=*/!flags.has(SqlParameterFlag::FileIsText), error);
}

bool CSqlResultCursor::bAppendParameterLiteral(CSqlTextBuffer& text, const CTypedValue& value, CErrorState* error) {
    CSqlTextBuffer literal = owner_->NewTextBuffer();
    if (!owner_->bValueToSqlLiteral(literal, value, {}, error)) return false;
    text.AppendLiteral(literal);
    return true;
}

bool CSqlResultCursor::bExecuteWideText(std::u16string_view sql, CErrorState* error) {
    CSqlTextBuffer text = owner_->NewTextBuffer();
    if (text.bIsWide()) return false;
    text.AppendWideText(sql);
    return bExecuteCodePageText(text.pGetCodePageText(), error);
}

bool CSqlResultCursor::bExecuteTextBuffer(const CSqlTextBuffer& sql, CErrorState* error) {
    return sql.bIsWide() ? bExecuteWideText(sql.pGetWideText(), error)
                         : bExecuteCodePageText(sql.pGetCodePageText(), error);
}

void CSqlResultCursor::ReportToConnection(uint64_t first, uint64_t second, CErrorState* error) {
    owner_->nNoteCursorDetail(first, second, error);
}

void CSqlResultCursor::ReportExecutionError(uint64_t first, uint64_t second, std::u16string_view sql,
                                            CErrorState* error) {
    ReportToConnection(first, second, error);
    AddErrorMessage(error, MessageId::ExecutionFailed,
                    {MaskPasswords(owner_->pGetDataSource()), owner_->pGetDatabaseName(), owner_->pGetUserName()});
    AddErrorLine(error, sql.substr(0, kMaxShownSqlLength));
}

bool CSqlResultCursor::bExecuteAndReadFirst(CTypedValue& text, int32_t column, std::u16string_view sql,
                                            CErrorState* error) {
    const bool read = bExecute(sql, /*parameters=*/nullptr, error) && bReadNextRow(error) &&
                      (endOfData_ || bGetColumnText(text, column, error));
    return Close(error) && read;
}

bool CSqlResultCursor::bCheckColumn(int32_t column, CErrorState* error) const {
    return static_cast<uint32_t>(column) < columnCount_ ||
           bFail(error, {ErrorId::ColumnIndexOutOfRange, At(1), {column, columnCount_}}, owner_.get());
}

const CResultColumnInfo* CSqlResultCursor::pGetColumnInfo(int32_t column, CErrorState* error) {
    if (!bCheckColumn(column, error) || (columns_.empty() && !bDescribeColumns(error))) return nullptr;
    return &columns_[column];
}

std::optional<std::u16string_view> CSqlResultCursor::pGetColumnNameText(int32_t column, CErrorState* error) {
    const CResultColumnInfo* info = pGetColumnInfo(column, error);
    return info ? std::optional(info->name.view()) : std::nullopt;
}

bool CSqlResultCursor::bGetColumnName(CTypedValue& name, int32_t column, CErrorState* error) {
    const std::optional<std::u16string_view> text = pGetColumnNameText(column, error);
    return text && bGiveText(name, *text, error);
}

CValueConverter& CSqlResultCursor::pGetWorkConverter() {
    if (!workConverter_) workConverter_ = gDriver->pCreateValueConverter(owner_.get());
    return *workConverter_;
}

const CTypedValue* CSqlResultCursor::pReadColumnAs(eHostType type, int32_t column, CErrorState* error) {
    CValueConverter& converter = pGetWorkConverter();
    converter.RenewHostValue(type);
    return bReadColumn(converter, column, error) ? &converter.bGetTypedValue() : nullptr;
}

// The value is read for the caller alone, so the converter gives it away rather than share it.

bool CSqlResultCursor::bGetColumnText(CTypedValue& text, int32_t column, CErrorState* error) {
    return pReadColumnAs(HT_STRING, column, error) && workConverter_->bTakeAsTypedValue(text);
}

bool CSqlResultCursor::bGetColumnBuffer(CTypedValue& buffer, int32_t column, CErrorState* error) {
    return pReadColumnAs(HT_BUFFER, column, error) && workConverter_->bTakeAsTypedValue(buffer);
}

bool CSqlResultCursor::bBuildRowText(CWideString& text, std::u16string_view separator, int32_t columnCount,
                                     CErrorState* error) {
    if (endOfData_) return bFail(error, {ErrorId::NoCurrentRecord, At(3)}, owner_.get());
    text.Empty();
    const auto all = static_cast<int32_t>(columnCount_);
    const int32_t count = columnCount > 0 ? std::min(columnCount, all) : all;
    for (int32_t column = 0; column < count; ++column) {
        const CTypedValue* value = pReadColumnAs(HT_STRING, column, error);
        if (!value) return false;
        if (column > 0) text += separator;
        if (!value->bIsNull()) text += value->wideText();
    }
    return true;
}

bool CSqlResultCursor::bGetRowText(CTypedValue& text, std::u16string_view separator, int32_t columnCount,
                                   CErrorState* error) {
    CWideString row;
    const bool built = bBuildRowText(row, separator, columnCount, error);
    return bGiveText(text, row, error) && built;
}

}  // namespace korvan
