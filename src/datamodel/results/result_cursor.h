// The rows of one SQL text, read forwards. A derived class supplies what touches the data source.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"
#include "host/driver/connection_ref.h"
#include "korvan/item_type.h"
#include "korvan/sql_connection.h"

namespace korvan {

class CErrorState;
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

    /// Closes the previous result and runs `sql`. `parameters` may be null.
    virtual bool bExecute(std::u16string_view sql, const SqlTextParameters* parameters, CErrorState* error) = 0;
    /// The first fetch stays on the row where the result opened.
    virtual bool bReadNextRow(CErrorState* error) = 0;
    virtual bool bReadColumn(CValueConverter& converter, int32_t column, CErrorState* error) = 0;
    virtual bool Close(CErrorState* error);

    /// Null on failure.
    const CResultColumnInfo* pGetColumnInfo(int32_t column, CErrorState* error);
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
    virtual bool bDescribeColumns(CErrorState* error) = 0;

    bool hasResult_ = false;
    int64_t rowCounter_ = -1;
    uint32_t columnCount_ = 0;
    std::vector<CResultColumnInfo> columns_;
    bool endOfData_ = true;

private:
    CValueConverter& GetWorkConverter();

    ConnectionRef owner_;
    uint32_t serialNumber_;
    Ref<CValueConverter> workConverter_;
};

}  // namespace korvan
