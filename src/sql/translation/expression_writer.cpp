// The operators, functions and column references of a host query.
#include <algorithm>

#include "datamodel/items/record_layout.h"
#include "foundation/errors/raise.h"
#include "korvan/typed_value.h"
#include "sql/translation/node_kinds.h"
#include "sql/translation/query_translator.h"

namespace korvan {
namespace {

bool bIsEmptyLiteral(const QueryNode& node) {
    if (node.kind != QueryNodeKind::Literal) return false;
    const CTypedValue& value = *node.value;
    if (value.bIsNullOrUntyped()) return true;
    if (bIsWideTextKind(value.nGetType())) return UpToZero(value.wideText()).empty();
    return bIsAnsiTextKind(value.nGetType()) && UpToZero(value.ansiText()).empty();
}

bool bIsLiteral(const QueryNode* node) { return node->kind == QueryNodeKind::Literal; }

}  // namespace

eItemType CQueryTranslator::CurrentColumn::nGetType() const { return description ? description->nGetType() : IT_NONE; }

bool CQueryTranslator::bWriteRoot(const QueryNode* node, ClauseKind clause) {
    NodeContext context{clause};
    return !node || bWriteQueryNode(*node, context);
}

bool CQueryTranslator::bWriteQueryNode(const QueryNode& node, NodeContext& context) {
    if (!bCopyUpTo(node.range.start)) return false;
    // The host's mark for a Unicode text.
    constexpr std::u16string_view kUtf8Text = u"utf8'";
    if (text_.substr(copied_).starts_with(kUtf8Text)) copied_ += kUtf8Text.size() - 1;

    switch (node.kind) {
        case QueryNodeKind::Column: return bWriteColumn(node, context);
        case QueryNodeKind::Literal: return bWriteValue(node, context);
        case QueryNodeKind::SubQuery:
            context.column = {};
            return (node.operands.count == 0 || bWriteRoot(node.operands[0], context.clause)) &&
                   bWriteInnerQuery(*node.subQuery);
        case QueryNodeKind::Unsupported:
            return bFail(error_, {ErrorId::ExpressionNotSupported, {ErrorSource::Query, 7}, {u"OLE DB"}}, &connection_);
        default: return bWriteOperation(node, context);
    }
}

bool CQueryTranslator::bWriteOperation(const QueryNode& node, NodeContext& context) {
    CurrentColumn column;
    if (bComparesValues(node.kind)) {
        column = FindComparedColumn(node);
    } else if (bKeepsColumnType(node.kind, context.column.nGetType())) {
        column.description = context.column.description;
    }

    if (bIsComparisonOperator(node.kind) && node.operands.count == 2 && bHoldsDate(column.nGetType()) &&
        bIsEmptyLiteral(*node.operands[1])) {
        context.column = {};
        return bWriteNullComparison(node, context.clause);
    }

    if (const std::u16string_view name = pSqlFunctionName(node.kind, connection_.nGetDialect()); !name.empty()) {
        Append(name);
        while (copied_ < text_.size() && bIsNameCharacter(text_[copied_])) ++copied_;
    }
    if (!bWriteOperands(node, context, column) || !bCopyUpTo(nBehind(node.range))) return false;
    context.column = {bKeepsColumnType(node.kind, column.nGetType()) ? column.description : nullptr};
    return true;
}

bool CQueryTranslator::bWriteOperands(const QueryNode& node, const NodeContext& outer, CurrentColumn& column) {
    if (const std::optional<bool> written = WriteFunctionArguments(node, outer, column)) return *written;
    for (size_t i = 0; i < node.operands.count; ++i) {
        if (!bWriteOperand(node, i, outer, column)) return false;
    }
    return true;
}

bool CQueryTranslator::bWriteOperand(const QueryNode& node, size_t index, const NodeContext& outer,
                                     CurrentColumn& column) {
    const ExpectedArgument expected =
        nExpectedArgumentType(node, index, outer.expectedType, column.nGetType(), connection_);
    NodeContext context{outer.clause, &node, expected.dropsColumn ? CurrentColumn() : column, expected.type};
    if (!bWriteQueryNode(*node.operands.items[index], context)) return false;

    // What the first operand is made of counts for more than what the node itself is compared with.
    const bool isRelated = index == 0 || (!expected.dropsColumn && !column.description);
    if (isRelated && context.column.description) column = context.column;
    return true;
}

bool CQueryTranslator::bWriteNullComparison(const QueryNode& node, ClauseKind clause) {
    const NullComparison form = NullComparisonOf(node.kind, connection_.bIsNotOracleDialect());
    if (form.followsColumn && !bWriteRoot(node.operands[0], clause)) return false;
    Append(form.text);
    return bSkip({0, node.range.end});
}

// Looking ahead lets a value that stands before its column take that column's type.
CQueryTranslator::CurrentColumn CQueryTranslator::FindComparedColumn(const QueryNode& comparison) const {
    for (const QueryNode* operand : comparison.operands) {
        if (operand->kind == QueryNodeKind::Column) return {ResolveColumn(*operand).description, /*isOperand=*/true};
    }
    return {};
}

CQueryTranslator::ResolvedColumn CQueryTranslator::ResolveColumn(const QueryNode& node) const {
    const std::u16string_view table = TextView(node.tableName);
    const std::u16string_view name = TextView(node.columnName);
    CTableStructure* result = structure_.pLinkedTableStructure();
    const bool filtersResult = result && result != &structure_;
    const CRecordLayout* layout = structure_.pGetLinkedLayout();
    CTableStructure& owner = filtersResult ? *result : structure_;

    const QueryColumn* entry = nullptr;
    if (!table.empty()) {
        entry = owner.pFindTableColumn(table, name);
    } else if (!node.column && (result || !layout)) {
        entry = owner.pFindItemByName(name);
    }
    if (entry && entry->expression) return {.name = name, .entry = entry, .owner = &owner};

    if (entry && entry->column && (filtersResult || !node.column)) {
        return {entry->column, owner.pGetQualifier(TextView(entry->tableAlias)), pSourceColumnName(*entry->column),
                entry, &owner};
    }
    IColumnDesc* column = node.column;
    if (!column && layout && !result) {
        if (const CSqlItem* item = layout->pFindItemByName(name)) column = &item->column();
    }
    return {column, filtersResult ? owner.pGetQualifier(table) : pGetQualifier(table),
            column ? pSourceColumnName(*column) : name, entry, &owner};
}

bool CQueryTranslator::bWriteColumn(const QueryNode& node, NodeContext& context) {
    const ResolvedColumn column = ResolveColumn(node);
    if (!bSkip(node.range)) return false;
    context.column = {column.description, /*isOperand=*/true};

    if (column.entry && column.entry->expression) return bWriteExpressionOf(*column.owner, *column.entry, context);

    // MySQL's HAVING sees the columns of the result, not those of the tables.
    const bool keepsHostName = context.clause == ClauseKind::Having && column.entry &&
                               column.entry->aliasRange.bIsPresent() &&
                               query_.bHasNodeWriterOption(NodeWriterOption::KeepHavingNames);
    CWideString text;
    if (!(keepsHostName ? bQualifyName(text, {}, TextView(column.entry->name), connection_, error_)
                        : bQualifyName(text, column.qualifier, column.name, connection_, error_))) {
        return false;
    }
    if (node.isOuterJoin) text += u"(+)";
    if (bComparesAsDigits(context, context.column.nGetType())) query_.bWriteDateTimeAsText(text, *column.description);
    Append(text);
    return true;
}

bool CQueryTranslator::bWriteNamedExpression(const QueryColumn& entry) {
    NodeContext context{ClauseKind::Where};
    return bWriteExpressionOf(structure_, entry, context);
}

bool CQueryTranslator::bWriteExpressionOf(CTableStructure& owner, const QueryColumn& entry, NodeContext& context) {
    if (bIsWriting(entry)) {
        return bFail(error_, {ErrorId::CircularReference, {ErrorSource::Query, 1}, {TextView(entry.name)}},
                     &connection_);
    }
    CQueryTranslator translator(query_, owner, entry.expression->range.start, error_, this);
    translator.writing_ = &entry;
    NodeContext inner{context.clause};
    Append(u"(");
    if (!translator.bWriteQueryNode(*entry.expression, inner)) return false;
    Append(u")");
    context.column = {inner.column.description};
    return true;
}

bool CQueryTranslator::bIsWriting(const QueryColumn& entry) const {
    return writing_ == &entry || (outer_ && outer_->bIsWriting(entry));
}

// Digits can only be compared with digits, so a time stays a time against anything but values.
bool CQueryTranslator::bComparesAsDigits(const NodeContext& context, eItemType column) const {
    const QueryNode* operation = context.parent;
    if (!operation ||
        query_.nTextComparisonMode(context.clause, column, static_cast<int32_t>(operation->kind)) != IT_TEXT) {
        return false;
    }
    return bWorksOnText(operation->kind) ||
           (bComparesValues(operation->kind) &&
            std::ranges::count_if(operation->operands, bIsLiteral) + 1 == operation->operands.count);
}

}  // namespace korvan
