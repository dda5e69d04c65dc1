/*
 * Runs SQL through an ADO recordset and turns the exceptions of that work into error states for
 * its callers. Executing composes a query with its parameters, opens the recordset, binds its
 * fields and checks their types; the columns are described later, on request. Row moves go through
 * one wrapper that maintains rowCounter_, the index of the current row, and endOfData_, which
 * makes column reads do nothing. The recordset object is reused from result to result unless
 * somebody else holds it too.
 */
#include "oledb/recordset/result_cursor_oledb.h"

#include "host/driver/driver.h"
#include "oledb/query/sql_query_oledb.h"
#include "oledb/recordset/ado_type_mapping.h"
#include "oledb/values/value_converter_oledb.h"

namespace korvan {

namespace {

std::optional<int64_t> RowIf(bool reached, int64_t row) { return reached ? std::optional(row) : std::nullopt; }

CResultColumnInfo DescribeField(CAdoField& field, uint32_t index) {
    CResultColumnInfo column;
    column.name = field.pszGetNameText();
    // An expression in a select list can come back without a name, so one is made from the
    // column's index.
    if (column.name.empty()) column.name = MakeExprName(index);
    column.sourceType = field.nGetAdoTypeCached();
    column.definedSize = field.nGetDefinedSize();
    const SizedItemType mapped = MapAdoType(field);
    column.type = mapped.type;
    column.size = mapped.size;
    const ColumnDigits digits = field.GetDigits();
    column.scale = digits.scale;
    column.integerDigits = digits.integerDigits;
    return column;
}

}  // namespace

CSqlResultCursorOledb::CSqlResultCursorOledb(CConnection& owner, std::u16string_view tableName)
    : CSqlResultCursor(owner), tableName_(tableName) {}

CSqlResultCursorOledb::~CSqlResultCursorOledb() = default;

void CSqlResultCursorOledb::SetQuery(CSqlQueryOledb* query) { query_ = query; }

CAdoRecordsetCursor* CSqlResultCursorOledb::pCreateRecordsetCursor(CErrorState* error) {
    if (recordset_) return recordset_.get();
    if (CAdoConnection* connection = AsOledb(GetOwner()).GetAdoConnection()) {
        recordset_ = MakeRef<CAdoRecordsetCursor>(tableName_, *connection, GetOwner().GetSettings().cacheSize);
    } else {
        bFailOutOfMemory(error);
    }
    return recordset_.get();
}

template <class Open>
bool CSqlResultCursorOledb::bOpenResultRecordset(Open open, CErrorState* error) {
    // Done first, so that a failure further on leaves no former result that could be taken for the
    // new one.
    ForgetResult();
    if (!pCreateRecordsetCursor(error)) return false;
    return CatchErrors(error, &GetOwner(), [&] {
        // A statement without rows ends here as a success, without setting hasResult_.
        if (!open()) return;
        recordset_->BindAllFields();
        const auto count = static_cast<int32_t>(recordset_->nGetBoundFieldCount());
        // The rest of a column's description is read when somebody asks for it, which a browse never does.
        for (int32_t index = 0; index < count; ++index) CheckAdoTypeIsMapped(recordset_->pGetField(index));
        columnCount_ = count;
        // Set last: if a column's type has no mapping, the check raises before the result counts
        // as present.
        hasResult_ = true;
    });
}

bool CSqlResultCursorOledb::bExecute(std::u16string_view sql, const SqlTextParameters* parameters, CErrorState* error) {
    // Close has to come first because it drops query_, which composing then makes anew.
    if (!Close(error) || !bComposeQuery(sql, parameters, error)) return false;
    const auto open = [&] {
        if (recordset_->GetConnection().nGetOdbcDriverKind() == ODK_ORACLE) {
            return recordset_->bOpenQueryWithCursor(*query_, ado::adUseClient, ado::adOpenForwardOnly);
        }
        return recordset_->bOpenQueryWithCursor(*query_, ado::adUseServer, ado::adOpenKeyset);
    };
    return bOpenResultRecordset(open, error);
}

bool CSqlResultCursorOledb::bOpenQuery(CSqlQueryOledb& query, int64_t maxRecords, ado::LockTypeEnum lockType,
                                       CErrorState* error) {
    SetQuery(&query);
    return bOpenResultRecordset([&] { return recordset_->bOpenQuery(query, maxRecords, lockType); }, error);
}

bool CSqlResultCursorOledb::bComposeQuery(std::u16string_view sql, const SqlTextParameters* parameters,
                                          CErrorState* error) {
    query_ = MakeRef<CSqlQueryOledb>(GetOwner());
    return bComposeText(
        sql, parameters, [&](std::u16string_view text) { query_->bAppendSqlText(text); },
        [&](const CTypedValue& value) { return query_->bInsertParameterForItem(value, {}, error); }, error);
}

bool CSqlResultCursorOledb::bDescribeColumns(CErrorState* error) {
    return CatchErrors(error, &GetOwner(), [&] {
        // Collected in a local list, so that an error in one column leaves columns_ as it was
        // instead of half filled.
        std::vector<CResultColumnInfo> columns;
        columns.reserve(columnCount_);
        for (uint32_t index = 0; index < columnCount_; ++index) {
            columns.push_back(DescribeField(recordset_->pGetField(static_cast<int32_t>(index)), index));
        }
        columns_ = std::move(columns);
    });
}

/// `move` answers the index of the row that it reached, or nothing.
template <class Move>
bool CSqlResultCursorOledb::bMove(Move move, CErrorState* error) {
    // Assumed until a row is reached: without a result, or when the move raises, bReadColumn then
    // finds the end of the data and reads nothing.
    endOfData_ = true;
    if (!hasResult_) return true;
    return CatchErrors(error, &GetOwner(), [&] {
        const std::optional<int64_t> row = move(*recordset_);
        endOfData_ = !row;
        rowCounter_ = row.value_or(rowCounter_);
    });
}

bool CSqlResultCursorOledb::bReadNextRow(CErrorState* error) {
    const auto fetch = [&](CAdoRecordsetCursor& rows) {
        // A negative counter means that nothing has been read yet while the opened recordset
        // already stands on its first row, which a move would skip. From -1, the first call gives
        // row 0 without moving; the second moves and gives row 1.
        if (rowCounter_ >= 0 && !rows.bIsEof()) rows.MoveNext();
        return RowIf(!rows.bIsEof(), rowCounter_ + 1);
    };
    return bMove(fetch, error);
}

bool CSqlResultCursorOledb::bMoveResult(ReadDirection direction, CErrorState* error) {
    const auto move = [&](CAdoRecordsetCursor& rows) -> std::optional<int64_t> {
        switch (direction) {
            case ReadDirection::First: return RowIf(rows.bMoveFirstRow(), 0);
            case ReadDirection::Next: return RowIf(rows.bMoveNextSkippingDeleted(), rowCounter_ + 1);
            case ReadDirection::Previous:
                // Before the first read there is no row to go back from, so a negative counter
                // falls through to the last row.
                if (rowCounter_ >= 0) return RowIf(rows.bMovePreviousSkippingDeleted(), rowCounter_ - 1);
                [[fallthrough]];
            // RowIf is not used here, since its argument would ask for the record count even when
            // no row was reached.
            default: return rows.bMoveLastRow() ? std::optional(rows.nGetRecordCount() - 1) : std::nullopt;
        }
    };
    return direction > ReadDirection::Previous || bMove(move, error);
}

bool CSqlResultCursorOledb::bMoveResultBy(ReadDirection direction, int64_t count, int64_t& moved, CErrorState* error) {
    moved = 0;
    if (direction > ReadDirection::Previous) return true;
    if (direction == ReadDirection::First || direction == ReadDirection::Last) {
        if (!bMoveResult(direction, error)) return false;
        if (endOfData_) return true;
        // The row just reached counts as the first: First with 5 lands on index 0 and moves 4
        // more, and Last with 3 in 10 rows lands on index 9 and moves by -2 to index 7.
        --count;
    }
    const int64_t rows = direction == ReadDirection::First || direction == ReadDirection::Next ? count : -count;
    // If the way is too short, the counter keeps its value, which still fits because bMoveRows has
    // taken the recordset back to its start.
    return bMove([&](CAdoRecordsetCursor& cursor) { return RowIf(cursor.bMoveRows(rows, &moved), rowCounter_ + rows); },
                 error);
}

bool CSqlResultCursorOledb::bReadColumn(CValueConverter& converter, int32_t column, CErrorState* error) {
    if (!bCheckColumn(column, error)) return false;
    return endOfData_ || bReadColumnValue(GetOwner(), *recordset_, converter, column, error);
}

bool CSqlResultCursorOledb::Close(CErrorState* error) {
    query_ = nullptr;
    return CSqlResultCursor::Close(error);
}

bool CSqlResultCursorOledb::ReleaseResult(CErrorState* error) {
    CSqlResultCursor::ReleaseResult(error);
    // Somebody else who holds the recordset goes on using its rows.
    if (recordset_ && recordset_->nGetRefCount() > 1) recordset_ = nullptr;
    // A recordset held here alone is closed but kept for the next result; after a shared one was
    // let go, pCreateRecordsetCursor makes another.
    return !recordset_ || CatchErrors(error, &GetOwner(), [&] { recordset_->CloseIfOpen(); });
}

bool bReadColumnValue(CConnection& connection, CAdoRecordset& recordset, CValueConverter& converter, int32_t column,
                      CErrorState* error) {
    return converter.bPrepareValue(error) && CatchErrors(error, &connection, [&] {
               const eItemType type = converter.nGetItemType();
               // These two types are read straight into the typed value by the call for long
               // fields. The others, IT_VARBINARY among them, arrive in the converter's VARIANT,
               // which is why the converter has to be a CValueConverterOledb: the cast does not
               // check it.
               if (type == IT_BINARY || type == IT_BINARY_MEMO) {
                   recordset.ReadLongFieldValue(column, converter.bGetTypedValue());
               } else {
                   recordset.GetFieldVariant(column, *static_cast<CValueConverterOledb&>(converter).pGetVariant());
               }
               return converter.nFinishValue(/*record=*/nullptr, error);
           });
}

}  // namespace korvan
