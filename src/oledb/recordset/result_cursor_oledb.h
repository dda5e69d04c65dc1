// The result cursor whose rows come from an ADO recordset. The host's SQL functions run texts through it, and a
// statement keeps one for the queries that it has written itself.
#pragma once

#include <cstdint>

#include "datamodel/results/result_cursor.h"
#include "korvan/table_options.h"
#include "oledb/recordset/recordset_cursor.h"

namespace korvan {

class CSqlResultCursorOledb final : public CSqlResultCursor {
public:
    /// `owner` is a CConnectionOledb. `tableName`, the logical name of the table whose rows the cursor reads, if any,
    /// names the table in the recordset's errors.
    explicit CSqlResultCursorOledb(CConnection& owner, std::u16string_view tableName = {});
    ~CSqlResultCursorOledb() override;

    bool bExecute(std::u16string_view sql, const SqlTextParameters* parameters, CErrorState* error) override;
    bool bReadNextRow(CErrorState* error) override;
    /// At the end of the data it succeeds and reads nothing.
    bool bReadColumn(CValueConverter& converter, int32_t column, CErrorState* error) override;
    bool Close(CErrorState* error) override;

    // For a statement.

    void SetQuery(CSqlQueryOledb* query);
    /// Made on first use and kept from result to result. Null on failure.
    CAdoRecordsetCursor* pCreateRecordsetCursor(CErrorState* error);
    /// SetQuery, CAdoRecordset::bOpenQuery and the binding of all fields. A statement that gives no result succeeds
    /// too: bHasResult tells.
    bool bOpenQuery(CSqlQueryOledb& query, int64_t maxRecords, ado::LockTypeEnum lockType, CErrorState* error);
    /// Moves by one row, also after the end of the data. bIsEndOfData then tells whether no row was reached; the row
    /// counter changes only when one was.
    bool bMoveResult(ReadDirection direction, CErrorState* error);
    /// The same by `count` rows; First and Last go to their end, and count that row as the first. `moved` is what
    /// CAdoRecordsetCursor::bMoveRows tells of the rest of the way.
    bool bMoveResultBy(ReadDirection direction, int64_t count, int64_t& moved, CErrorState* error);
    /// The recordset has been put on the row of that index by its bookmark.
    void SetCurrentRow(int64_t index) {
        rowCounter_ = index;
        endOfData_ = false;
    }

private:
    bool ReleaseResult(CErrorState* error) override;
    bool bDescribeColumns(CErrorState* error) override;

    bool bComposeQuery(std::u16string_view sql, const SqlTextParameters* parameters, CErrorState* error);
    template <class Open>
    bool bOpenResultRecordset(Open open, CErrorState* error);
    template <class Move>
    bool bMove(Move move, CErrorState* error);

    CWideString tableName_;
    Ref<CSqlQueryOledb> query_;
    Ref<CAdoRecordsetCursor> recordset_;
};

/// Reads a field of the current row into `converter`, a CValueConverterOledb.
bool bReadColumnValue(CConnection& connection, CAdoRecordset& recordset, CValueConverter& converter, int32_t column,
                      CErrorState* error);

}  // namespace korvan
