// Runs one SQL text of the driver's own on a table that nobody else sees, and reads its rows forwards.
#pragma once

#include <string_view>

#include "foundation/ref_counted.h"
#include "korvan/table_options.h"

namespace korvan {

class CConnection;
class CErrorState;
class CSqlItem;
class CSqlStatement;
class CTable;
class CTypedValue;

class CQueryRunner : public CKVUnknown {
public:
    CQueryRunner(Ref<CTable> table, Ref<CSqlStatement> statement);
    ~CQueryRunner() override;

    bool Rerun(CErrorState* error);
    /// `direction` is First or Next. The row's values are then in the result columns.
    bool bReadRow(ReadDirection direction, bool& outOfData, CErrorState* error);
    /// The first column of the first row. Without a row, `value` stays as it is.
    bool bReadFirstValue(CTypedValue& value, bool& outOfData, CErrorState* error);
    /// Null for a column that the result does not have.
    CSqlItem* pGetResultColumn(size_t index) const;

private:
    Ref<CTable> table_;
    /// Null when the text gave no result.
    Ref<CSqlStatement> statement_;
};

/// A runner that has run `sql`, or null on failure.
Ref<CQueryRunner> pOpenQueryRunner(std::u16string_view sql, CConnection& connection, CErrorState* error);

}  // namespace korvan
