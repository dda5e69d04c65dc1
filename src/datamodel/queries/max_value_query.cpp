/*
 * Builds a SELECT MAX over one column and reads the first value of its result through a query
 * runner. The next-value path lets the data source add one and opens a new runner on each call.
 * The maximum path keeps its runner and SQL text between calls, and reruns the statement when the
 * same text comes again.
 */
#include "datamodel/queries/max_value_query.h"

#include "datamodel/items/sql_item.h"
#include "datamodel/queries/query_runner.h"
#include "datamodel/tables/table.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

bool bBuildQueryText(CWideString& text, CTable& table, const CSqlItem& item, bool plusOne, CErrorState* error) {
    CWideString tableName = table.pGetQuotedName();
    // In query mode the column's own table name, quoted by the connection, takes the place of the
    // CTable's name.
    if (table.bIsQueryMode() && !table.GetConnection().bQuoteIdentifier(item.pGetColumnTableName(), tableName, error)) {
        return false;
    }
    text.Format(u"SELECT MAX(%s)%s FROM %s", item.pGetQuotedName(), plusOne ? u"+1" : u"", tableName);
    return true;
}

}  // namespace

CMaxValueQuery::CMaxValueQuery() = default;

CMaxValueQuery::~CMaxValueQuery() = default;

bool CMaxValueQuery::bGetNextValue(CTable& table, CSqlItem& item, CTypedValue& value, CErrorState* error) {
    CWideString text;
    Ref<CQueryRunner> runner;
    if (bBuildQueryText(text, table, item, /*plusOne=*/true, error)) {
        runner = pOpenQueryRunner(text, table.GetConnection(), error);
    }
    bool outOfData = true;
    if (!runner || !runner->bReadFirstValue(value, outOfData, error)) {
        PrependErrorMessage(error, MessageId::NextValueFailed, {table.pGetTableName(), item.pGetColumnName()});
        return false;
    }
    // MAX over no values yields a row that holds NULL, and NULL+1 is NULL too, so testing
    // outOfData alone would not do. Values 3 and 7 give 8.
    if (outOfData || value.bIsNull()) value = int64_t{1};
    return true;
}

bool CMaxValueQuery::bGetMaxValue(CTable& table, CSqlItem& item, CTypedValue& value, CErrorState* error) {
    CWideString text;
    if (!bBuildQueryText(text, table, item, /*plusOne=*/false, error)) return false;
    // A failed open leaves maxRunner_ null, so the next call opens again even for an equal text.
    if (maxRunner_ && text == maxText_) {
        if (!maxRunner_->Rerun(error)) return false;
    } else {
        maxRunner_ = pOpenQueryRunner(text, table.GetConnection(), error);
        maxText_ = text;
    }

    bool outOfData = true;
    if (!maxRunner_ || !maxRunner_->bReadFirstValue(value, outOfData, error)) return false;
    const std::u16string_view tableName = table.pGetTableName();
    const std::u16string_view column = item.pGetColumnName();
    // A NULL maximum passes as success; only a missing row is an error.
    return !outOfData ||
           bFail(error,
                 {ErrorId::NoMaximumValue, {ErrorSource::TableStructure, 1}, {tableName, column}, tableName, column},
                 &table.GetConnection());
}

}  // namespace korvan
