// The literals and parameters of a host query.
#include <algorithm>

#include "datamodel/items/record_layout.h"
#include "host/driver/driver.h"
#include "host/values/value_converter.h"
#include "host/values/value_operations.h"
#include "sql/translation/node_kinds.h"
#include "sql/translation/query_translator.h"
#include "sql/translation/value_fitting.h"

namespace korvan {
namespace {

/// Empty for a value that is no text.
CWideString TextOf(const CTypedValue* value) {
    CTypedValue text;
    if (!value || value->bIsNullOrUntyped() || !bIsPlainTextKind(value->nGetType()) ||
        bValueFailed(nConvertValue(*value, HT_STRING, text))) {
        return {};
    }
    return text.wideText();
}

/// Whether every database reads the host's own literal as that value for a column of that type.
bool bMeansTheSameAsWritten(const CTypedValue& value, eItemType column) {
    const auto isPlain = [](char16_t character) { return character <= u'~' && character != u'\\'; };
    return !bHoldsDate(column) && column != IT_TIME && std::ranges::all_of(TextOf(&value), isPlain);
}

}  // namespace

bool CQueryTranslator::bWriteValue(const QueryNode& node, const NodeContext& context) {
    const auto leaveAsWritten = [&] { return bCopyUpTo(nBehind(node.range)); };
    const bool isWritten = !node.isParameter;
    if (isWritten && node.value->bIsNullOrUntyped()) return leaveAsWritten();
    if (isWritten && !query_.bIsWriteAllowed(context.clause, structure_.nGetMode()) &&
        bMeansTheSameAsWritten(*node.value, context.column.nGetType()) &&
        bMeansTheSameAsWritten(*node.value, context.expectedType)) {
        return leaveAsWritten();
    }
    const QueryNodeKind operation = context.parent ? context.parent->kind : QueryNodeKind::None;
    if (operation == QueryNodeKind::Like && context.parent->operands[0] != &node) {
        return bWriteLikeOperand(node, context);
    }

    // A number in a calculation is no value of the column: 2.0 must not become an integer, nor 30 a date.
    const bool isNumber = bIsNumberKind(node.value->nGetType());
    const bool meetsColumn = context.column.isOperand &&
                             (!context.parent || bComparesValues(operation) || operation == QueryNodeKind::SimpleCase);
    FitTarget target;
    CSqlItem* item = nullptr;
    if (context.expectedType != IT_NONE) {
        if (!isNumber) target.types.declared = context.expectedType;
    } else if (!context.column.isOperand || !bComparesAsDigits(context, context.column.nGetType())) {
        if (!isNumber || meetsColumn) {
            item = pFindLayoutItem(context.column.description);
            target.types = {item ? item->nGetLinkedTypeCode() : IT_NONE, context.column.nGetType()};
        }
    } else if (bComparesValues(operation)) {
        target = {{.declared = IT_TIME}, context.column.description->nGetElementSize() - 1};
    }

    CTypedValue value = *node.value;
    const FitResult result = FitParameterToColumn(value, target, connection_, error_);
    if (result == FitResult::Failed) return false;
    if (result == FitResult::KeepsOwnType) {
        return isWritten && isNumber ? leaveAsWritten() : bSkip(node.range) && bAppendInOwnType(value, context.clause);
    }
    return bSkip(node.range) &&
           bAppendValue(value, {.flags = ParameterFlag::HostLiteral, .item = item}, context.clause);
}

// A database may give a marker the type of the column beside it, and so lose a fraction or a time of day.
bool CQueryTranslator::bAppendInOwnType(const CTypedValue& value, ClauseKind clause) {
    if (!bIsNumberKind(value.nGetType()) && value.nGetType() != HT_DATETIME) {
        return bAppendValue(value, {.flags = ParameterFlag::HostLiteral}, clause);
    }
    const size_t start = query_.nGetTextLength();
    if (!bAppendLiteral(value, {})) return false;
    // Written as a whole number, a real would make a division a whole one.
    const bool isWhole = query_.pGetSourceText().find_first_not_of(u" -0123456789", start) == std::u16string_view::npos;
    const bool mayHaveFraction = value.nGetType() >= HT_CURRENCY && value.nGetType() <= HT_NUMERIC;
    return !(isWhole && mayHaveFraction) || query_.bAppendSqlText(u".0");
}

bool CQueryTranslator::bWriteLikeOperand(const QueryNode& node, const NodeContext& context) {
    const QueryList<const QueryNode*> operands = context.parent->operands;
    const CWideString escape = operands.count > 2 ? TextOf(operands[2]->value) : CWideString();
    if (!bSkip(node.range)) return false;

    // The escape character goes into the source text, where the pattern's writer looks for it.
    if (&node != operands[1]) {
        CSqlTextBuffer literal = connection_.NewTextBuffer();
        connection_.AppendQuotedText(literal, escape, /*unicode=*/false);
        Append(literal.pGetWideText());
        return true;
    }

    if (!query_.bIsNodeWriterEnabled()) return bAppendLiteral(*node.value, {});

    // That writer takes the pattern as it would stand between quotes.
    CTypedValue pattern = *node.value;
    CSqlTextBuffer text;
    text.Assign(TextOf(&pattern));
    text.ReplaceCharWithText(u'\'', u"''");
    if (!text.empty()) pattern.nAssignText(text.pGetWideText());
    const ParameterOptions options{.flags = {ParameterFlag::Pattern, ParameterFlag::HostLiteral},
                                   .hostType = static_cast<int32_t>(QueryNodeKind::Like),
                                   .escape = escape.wGetAt(0)};
    return FitParameterToColumn(pattern, {{.declared = context.expectedType}}, connection_, error_) !=
               FitResult::Failed &&
           query_.bInsertParameterForItem(pattern, options, error_);
}

bool CQueryTranslator::bAppendValue(const CTypedValue& value, const ParameterOptions& options, ClauseKind clause) {
    // A database that is given two markers cannot tell that a selected expression is the one that is grouped on.
    const bool mayRepeat = clauses_.grouping.count > 0 && clause != ClauseKind::Where && clause != ClauseKind::Join;
    if (mayRepeat || !query_.bIsNodeWriterEnabled()) {
        return bAppendLiteral(value, {.source = options.item ? options.item->nGetLinkedTypeCode() : IT_NONE});
    }

    // The converter is not made for the item, whose size and precision would cut the value.
    const Ref<CValueConverter> converter = pCreateConverterFromValue(&connection_, nullptr, value, error_);
    return converter && query_.bAddParameterMarkerAt(*converter, options);
}

bool CQueryTranslator::bAppendLiteral(const CTypedValue& value, ColumnTypes types) {
    CSqlTextBuffer literal = connection_.NewTextBuffer();
    if (!connection_.bValueToSqlLiteral(literal, value, types, error_)) return false;
    // Behind a minus, a negative number would start a comment.
    if (literal.wCharAt(0) == u'-') Append(u" ");
    Append(literal.pGetWideText());
    return true;
}

// In a join the search may find a column of the same name from another table.
CSqlItem* CQueryTranslator::pFindLayoutItem(IColumnDesc* column) const {
    const CRecordLayout* layout = structure_.pGetLinkedLayout();
    CSqlItem* item = layout && column ? layout->pFindLayoutItem(*column) : nullptr;
    return item && item->nGetTypeCode() == column->nGetType() ? item : nullptr;
}

}  // namespace korvan
