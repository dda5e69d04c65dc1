/*
 * Opens a table for one SQL text, lets it produce a statement, and hands both to a runner that
 * steps through the rows. The statement moves and reruns, while column values are read from the
 * items of the table's layout, so a row has to be read before its columns are asked for. A runner
 * may exist without a statement.
 */
#include "datamodel/queries/query_runner.h"

#include "datamodel/items/record_layout.h"
#include "datamodel/tables/table.h"
#include "foundation/errors/raise.h"
#include "host/driver/driver.h"
#include "host/values/value_operations.h"
#include "sql/statement/sql_statement.h"

namespace korvan {

CQueryRunner::CQueryRunner(Ref<CTable> table, Ref<CSqlStatement> statement)
    : table_(std::move(table)), statement_(std::move(statement)) {}

CQueryRunner::~CQueryRunner() = default;

bool CQueryRunner::Rerun(CErrorState* error) {
    return !statement_ || statement_->bExecuteQuery({ReadOption::NoRowCount, ReadOption::NoCache}, error);
}

bool CQueryRunner::bReadRow(ReadDirection direction, bool& outOfData, CErrorState* error) {
    RowMove move;
    const bool moved = !statement_ || statement_->bMoveToRecord(direction, 1, move, error);
    // A failed move also reports the end of the data, so a caller that looks at outOfData alone
    // still stops.
    outOfData = !moved || move.outOfData;
    return moved;
}

bool CQueryRunner::bReadFirstValue(CTypedValue& value, bool& outOfData, CErrorState* error) {
    outOfData = true;
    // Without a statement this fails, whereas Rerun counts that case as success.
    return statement_ && statement_->bReadFirstValue(value, outOfData, error);
}

CSqlItem* CQueryRunner::pGetResultColumn(size_t index) const {
    const CRecordLayout* layout = table_->pGetLayoutRef();
    return layout ? layout->items().pGetAt(index) : nullptr;
}

bool CQueryRunner::bReadText(size_t index, CWideString& text, CErrorState* error) const {
    CSqlItem* item = pGetResultColumn(index);
    if (!item) return bFail(error, {ErrorId::ColumnIndexOutOfRange, {ErrorSource::ResultCursor, 1}, {index, index}});
    CTypedValue value;
    // Up to here a failure leaves the caller's text as it was.
    if (!item->bGetValueDefault(value, error)) return false;
    text.Empty();
    if (value.bIsNullOrUntyped()) return true;
    if (bValueFailed(ConvertValueType(value, HT_STRING))) return bFailOutOfMemory(error);
    text = value.wideText();
    return true;
}

Ref<CQueryRunner> pOpenQueryRunner(std::u16string_view sql, CConnection& connection, CErrorState* error) {
    const Ref<CTable> table = gDriver->pCreateTable(nullptr, connection);
    Ref<CSqlStatement> statement;
    if (!table->bRunQueryForCursor(statement, sql, error)) return nullptr;
    // The runner shares ownership of the table, which would otherwise be released on return while
    // its layout is still needed.
    return MakeRef<CQueryRunner>(table, statement);
}

}  // namespace korvan
