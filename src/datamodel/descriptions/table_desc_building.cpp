// Filling a description from a catalogue query, from a result and from an analysed query.
#include "datamodel/descriptions/column_types.h"
#include "datamodel/descriptions/table_desc.h"
#include "datamodel/queries/table_structure.h"
#include "datamodel/results/result_cursor.h"
#include "foundation/errors/raise.h"
#include "host/driver/driver.h"
#include "sql/connection/connection.h"
#include "sql/functions/sql_connection.h"

namespace korvan {
namespace {

std::u16string_view FirstNotEmpty(std::u16string_view text, std::u16string_view otherwise) {
    return text.empty() ? otherwise : text;
}

/// Null when the query fails or gives no columns.
Ref<CSqlResultCursor> pRunCatalogueQuery(CConnection* connection, std::u16string_view sql, CErrorState* error) {
    Ref<CSqlResultCursor> cursor;
    CSqlConnection* functions = gDriver->pGetSqlConnection();
    if (functions && connection) functions->bOpenResultCursor(cursor, *connection, sql, nullptr, error);
    return cursor;
}

bool bReadsTableColumn(const QueryColumn& item) { return !item.expression && item.column; }

QueryField FieldOf(const QueryColumn& item) {
    QueryField field{item.typeCode, item.size, item.expression != nullptr};
    if (item.expression) field.expressionKind = static_cast<uint32_t>(item.expression->kind);
    return field;
}

void DefineFromTableColumn(CColumnDesc& column, const QueryColumn& item, bool singleTable) {
    IColumnDesc& source = *item.column;
    const std::u16string_view sourceName = TextView(source.pszGetName());
    const bool hasConverters = bKnowsNullability(source);
    column.bInit({
        .name = FirstNotEmpty(TextView(item.name), sourceName),
        .sqlTableName = TextView(source.pszGetSqlTableName()),
        .sqlColumnName = FirstNotEmpty(TextView(source.pszGetSqlColumnName()), sourceName),
        .elementCount = source.nGetElementCount(),
        .elementSize = source.nGetElementSize(),
        // In a join an automatic identifier may repeat, or be NULL.
        .type = singleTable ? source.nGetType() : WithoutAutoId(source.nGetType()),
        .keyFlags = KeyFlagsInQuery(source, singleTable),
        .integerDigits = static_cast<int32_t>(source.nGetIntegerDigits()),
        .decimalDigits = static_cast<int32_t>(source.nGetDecimalDigits()),
        .firstConverter = hasConverters ? source.pGetFirstConverter() : nullptr,
        .secondConverter = hasConverters ? source.pGetSecondConverter() : nullptr,
    });
    column.SetExtraText2(TextView(source.pszGetExtraText2()));
}

/// The name by which the query's text refers to the item's table.
void ResolveSourceTable(CColumnDesc& column, const QueryColumn& item, const CTableStructure& structure) {
    column.SetExpression(item.expression != nullptr);
    if (!item.expression) column.SetSourceTableName(structure.pGetQualifier(TextView(item.tableAlias)));
}

}  // namespace

bool CTableDesc::bDescribeFromSource(DescribeScope scope, CErrorState* error) {
    CWideString sql;
    if (!bWriteColumnQuery(sql)) return false;
    Ref<CSqlResultCursor> result = pRunCatalogueQuery(connection_.get(), sql, error);
    if (!result || !bTakeColumnsFromResult(*result, error)) return false;
    if (columns_.empty()) {
        return bFail(error, {ErrorId::TableMissing, {ErrorSource::TableDesc, 3}, {name_}, name_}, connection_.get());
    }
    ComputeColumnOffsets();
    if (scope == DescribeScope::ColumnsOnly) return true;

    sql.Empty();
    result = bWriteKeyQuery(sql) ? pRunCatalogueQuery(connection_.get(), sql, error) : nullptr;
    return result && bTakeKeysFromResult(*result, error);
}

bool CTableDesc::bDescribeFromResult(CSqlResultCursor& cursor, CErrorState* error) {
    origin_ = Origin::Result;
    if (name_.empty()) physicalName_ = name_ = ConstructFormattedString(u"%I64d", reinterpret_cast<intptr_t>(&cursor));

    for (uint32_t i = 0; i < cursor.nGetColumnCount(); ++i) {
        const CResultColumnInfo* info = cursor.pGetColumnInfo(static_cast<int32_t>(i), error);
        if (!info) return false;
        const Ref<CColumnDesc> column = MakeRef<CColumnDesc>();
        column->bInit({
            .name = info->name,
            .sqlTableName = FirstNotEmpty(info->tableName, name_),
            .sqlColumnName = FirstNotEmpty(info->columnName, info->name),
            .elementSize = info->size,
            .type = info->type,
            .keyFlags = KeyFlags(static_cast<uint16_t>(info->keyFlags)),
            .integerDigits = static_cast<int32_t>(info->integerDigits),
            .decimalDigits = static_cast<int32_t>(info->scale),
        });
        column->SetExtraText3(info->furtherName);
        column->SetSourceTypeCode(info->sourceType);
        bAddColumn(*column);
    }
    ComputeColumnOffsets();
    return true;
}

bool CTableDesc::bDescribeFromStructure(CTableStructure& structure, CErrorState*) {
    origin_ = Origin::Result;
    const bool singleTable = structure.tables().size() <= 1 && !structure.clauses().nextSelect;
    for (size_t i = 0; i < structure.columns().size(); ++i) {
        const QueryColumn& item = structure.columns()[i];
        if (i >= columns_.size()) {
            const Ref<CColumnDesc> column = gDriver->pCreateColumnDesc();
            if (bReadsTableColumn(item) && !item.column->bIsCompositeKey()) {
                DefineFromTableColumn(*column, item, singleTable);
            } else {
                column->bInit({.name = TextView(item.name),
                               .elementSize = item.size,
                               .type = nColumnTypeOfQueryType(item.typeCode)});
            }
            bAddColumn(*column);
        } else if (bReadsTableColumn(item)) {
            columns_[i]->bCopyFrom(*item.column, singleTable, static_cast<int32_t>(keys_.size()));
            Refile(*columns_[i]);
        } else {
            columns_[i]->bInitFromField(FieldOf(item));
        }
        ResolveSourceTable(*columns_[i], item, structure);
    }

    bool isFirst = true;
    for (const QuerySortEntry& entry : structure.sortEntries()) {
        CColumnDesc* column = columns_.pGetAt(static_cast<size_t>(entry.column));
        if (!column) continue;
        if (std::exchange(isFirst, false)) SetDefaultKey(column);
        column->SetDescending(entry.descending);
    }
    ComputeColumnOffsets();
    return true;
}

}  // namespace korvan
