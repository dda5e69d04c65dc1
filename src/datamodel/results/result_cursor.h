// The rows of one SQL text, read forwards. A derived class supplies what touches the data source.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"
#include "host/driver/connection_ref.h"
#include "korvan/item_type.h"
#include "korvan/sql_connection.h"
#include "korvan/typed_value.h"

namespace korvan {

class CErrorState;
class CSqlTextBuffer;
class CValueConverter;

struct CResultColumnInfo {
    CWideString name;
    /// What the data source reports of the column's origin; each may be empty.
    CWideString tableName;
    CWideString columnName;
    CWideString furtherName;
    eItemType type = IT_NONE;
    uint64_t definedSize = 0;
    /// Bytes of one element in a record.
    uint32_t size = 0;
    uint32_t integerDigits = 0;
    uint32_t scale = 0;
    uint32_t sourceType = 0;
    uint32_t keyFlags = 0;
};

/// Columns are numbered from 0; a number outside the result gives error 50.
class CSqlResultCursor : public CRefCounted {
public:
    ~CSqlResultCursor() override;

    CConnection& GetOwner() const { return *owner_; }
    /// Counts from 1 in the order of construction.
    uint32_t nGetSerialNumber() const { return serialNumber_; }
    bool bHasResult() const { return hasResult_; }
    uint32_t nGetColumnCount() const { return columnCount_; }
    /// The index of the current row; -1 before the first fetch.
    int64_t nGetRowCounter() const { return rowCounter_; }
    bool bIsEndOfData() const { return endOfData_; }

    /// Closes the previous result and runs `sql`. `parameters` may be null. This form writes them into the text as
    /// literals, and hands that to bExecuteCodePageText.
    virtual bool bExecute(std::u16string_view sql, const SqlTextParameters* parameters, CErrorState* error);
    /// The first fetch stays on the row where the result opened.
    virtual bool bReadNextRow(CErrorState* error) = 0;
    virtual bool bReadColumn(CValueConverter& converter, int32_t column, CErrorState* error) = 0;
    virtual bool Close(CErrorState* error);

    /// Null on failure.
    const CResultColumnInfo* pGetColumnInfo(int32_t column, CErrorState* error);
    std::optional<std::u16string_view> pGetColumnNameText(int32_t column, CErrorState* error);
    bool bGetColumnName(CTypedValue& name, int32_t column, CErrorState* error);
    bool bGetColumnText(CTypedValue& text, int32_t column, CErrorState* error);
    bool bGetColumnBuffer(CTypedValue& buffer, int32_t column, CErrorState* error);
    /// The first `columnCount` columns of the row, or all when that is 0 or less. NULL is written as nothing.
    bool bBuildRowText(CWideString& text, std::u16string_view separator, int32_t columnCount, CErrorState* error);
    bool bGetRowText(CTypedValue& text, std::u16string_view separator, int32_t columnCount, CErrorState* error);
    /// Runs `sql`, reads one column of its first row, and closes. Without a row, `text` stays as it is.
    bool bExecuteAndReadFirst(CTypedValue& text, int32_t column, std::u16string_view sql, CErrorState* error);

protected:
    explicit CSqlResultCursor(CConnection& owner);

    virtual bool ReleaseResult(CErrorState* error);
    /// Fills columns_, when they are first asked for.
    virtual bool bDescribeColumns(CErrorState* error) = 0;
    /// For a data source that takes 8-bit SQL and no parameters.
    virtual bool bExecuteCodePageText(std::string_view /*sql*/, CErrorState*) { return false; }

    /// Returns to the state of a cursor that has run nothing.
    void ForgetResult();
    bool bCheckColumn(int32_t column, CErrorState* error) const;
    /// Adds the connection's names and the start of `sql` to the recorded error. `first` and `second` go to
    /// CConnection::nNoteCursorDetail.
    void ReportExecutionError(uint64_t first, uint64_t second, std::u16string_view sql, CErrorState* error);

    /// Hands `sql` to `appendText` piece by piece, and in the place of each marker its value to `bAppendValue`. Markers
    /// that are out of order or outside the text give error 43.
    template <class AppendText, class AppendValue>
    bool bComposeText(std::u16string_view sql, const SqlTextParameters* parameters, AppendText appendText,
                      AppendValue bAppendValue, CErrorState* error) {
        size_t copied = 0;
        for (uint32_t i = 0; parameters && i < parameters->count; ++i) {
            const CSqlTextParameter& parameter = parameters->entries[i];
            CTypedValue value;
            if (!bPrepareParameter(value, parameter, copied, sql.size(), error)) return false;
            appendText(sql.substr(copied, parameter.markerStart - copied));
            if (!bAppendValue(value)) return false;
            copied = static_cast<size_t>(parameter.markerStart) + parameter.markerLength;
        }
        appendText(sql.substr(copied));
        return true;
    }

    bool hasResult_ = false;
    int64_t rowCounter_ = -1;
    uint32_t columnCount_ = 0;
    std::vector<CResultColumnInfo> columns_;
    bool endOfData_ = true;

private:
    /// The parameter's value, or the content of the file that it names. Its marker must not start before `from`.
    bool bPrepareParameter(CTypedValue& value, const CSqlTextParameter& parameter, size_t from, size_t textLength,
                           CErrorState* error);
    bool bAppendParameterLiteral(CSqlTextBuffer& text, const CTypedValue& value, CErrorState* error);
    bool bExecuteWideText(std::u16string_view sql, CErrorState* error);
    bool bExecuteTextBuffer(const CSqlTextBuffer& sql, CErrorState* error);
    void ReportToConnection(uint64_t first, uint64_t second, CErrorState* error);

    CValueConverter& pGetWorkConverter();
    /// The column's value, valid until the next read. Null on failure.
    const CTypedValue* pReadColumnAs(eHostType type, int32_t column, CErrorState* error);

    ConnectionRef owner_;
    uint32_t serialNumber_;
    /// Only pReadColumnAs gives it a form, so that a read of the type of the last one renews it rather than starts it
    /// over.
    Ref<CValueConverter> workConverter_;
};

}  // namespace korvan
