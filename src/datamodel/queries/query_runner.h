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
class CWideString;

class CQueryRunner : public CKVUnknown {
public:
    CQueryRunner(Ref<CTable> table, Ref<CSqlStatement> statement);
    ~CQueryRunner() override;

    bool Rerun(CErrorState* error);
    /// `direction` is First or Next. The row's values are then in the result columns.
    bool bReadRow(ReadDirection direction, bool& outOfData, CErrorState* error);
    /// Calls `bVisit` on each row, until it or a read fails.
    template <class Visit>
    bool bForEachRow(CErrorState* error, Visit bVisit) {
        bool outOfData = false;
        for (auto direction = ReadDirection::First; bReadRow(direction, outOfData, error);
             direction = ReadDirection::Next) {
            if (outOfData) return true;
            if (!bVisit()) return false;
        }
        return false;
    }
    /// The first column of the first row. Without a row, `value` stays as it is.
    bool bReadFirstValue(CTypedValue& value, bool& outOfData, CErrorState* error);
    /// Null for a column that the result does not have.
    CSqlItem* pGetResultColumn(size_t index) const;
    /// A column of the current row. NULL reads as the empty text.
    bool bReadText(size_t index, CWideString& text, CErrorState* error) const;

private:
    Ref<CTable> table_;
    /// Null when the text gave no result.
    Ref<CSqlStatement> statement_;
};

/// A runner that has run `sql`, or null on failure.
Ref<CQueryRunner> pOpenQueryRunner(std::u16string_view sql, CConnection& connection, CErrorState* error);

}  // namespace korvan
