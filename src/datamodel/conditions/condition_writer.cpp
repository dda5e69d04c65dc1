// The SQL of a condition. No value enters the text: each is a parameter of the query.
#include "datamodel/conditions/condition.h"
#include "datamodel/conditions/key_parts.h"
#include "datamodel/items/item_flag_list.h"
#include "datamodel/items/record_layout.h"
#include "datamodel/queries/table_structure.h"
#include "host/driver/driver.h"
#include "host/values/value_converter.h"
#include "sql/query/sql_query.h"

namespace korvan {

// Writes a condition tree into the query's text in one recursive walk, left branch before right,
// so that markers and parameters come up in the same order. On the way back up it gathers, item by
// item, whether NULL can satisfy what was written. A leaf ends as a null test, a plain comparison,
// a LIKE or a range of moments, depending on its item's type and on whether its value is a prefix.
// The first step that fails ends the walk with false, and the text appended until then stays in
// the query.
class CConditionWriter {
public:
    CConditionWriter(CSqlQuery& query, CRecordLayout& layout, CErrorState* error)
        : query_(query), connection_(query.GetConnection()), layout_(layout), error_(error) {}

    // `parenthesised` matters to AND and OR alone; the other nodes bring whatever brackets they
    // need. A constant or a host's condition leaves `acceptsNull` as it was, since neither names
    // an item here.
    bool bWrite(const CCondition& node, bool parenthesised, CItemFlagList& acceptsNull) {
        switch (node.operator_) {
            case CO_TRUE:
            case CO_FALSE: return bAppendOperator(node.operator_);
            case CO_AND:
            case CO_OR: return bWriteBinary(node, parenthesised, acceptsNull);
            case CO_NOT: return bWriteNegation(node, acceptsNull);
            case CO_STRUCTURE: return bWriteStructure(*node.structure_);
            default:
                acceptsNull.bSetItemFlag(node.item_.get(), node.orIsNull_ || node.operator_ == CO_IS_NULL);
                return bBuildComparisonSql(node);
        }
    }

private:
    bool bAppend(std::u16string_view text) { return query_.bAppendSqlText(text); }
    bool bAppendOperator(eConditionOperator operation) { return bAppend(pGetOperatorText(operation)); }

    // Children of an AND are bracketed and children of an OR are not, because AND binds tighter:
    // (a OR b) AND c needs its brackets, a AND b OR c does not. Each branch fills a list of its
    // own, and the two are merged by the node's own operator only after both are complete.
    bool bWriteBinary(const CCondition& node, bool parenthesised, CItemFlagList& acceptsNull) {
        const bool isAnd = node.operator_ == CO_AND;
        CItemFlagList left, right;
        return bAppend(parenthesised ? u"(" : u"") && bWrite(*node.left_, isAnd, left) &&
               bAppendOperator(node.operator_) && bWrite(*node.right_, isAnd, right) &&
               bAppend(parenthesised ? u")" : u"") &&
               acceptsNull.bMergeItemLists(isAnd ? FlagMerge::And : FlagMerge::Or, &left, &right);
    }

    // A NOT turns the answer for NULL around, so the operand's flags go into a separate list first
    // and are inverted as they are added.
    bool bWriteNegation(const CCondition& node, CItemFlagList& acceptsNull) {
        CItemFlagList operand;
        return bAppendOperator(CO_NOT) && bAppend(u"(") && bWrite(*node.left_, /*parenthesised=*/true, operand) &&
               bAppend(u")") && acceptsNull.bAddItemsOfList(&operand, /*invert=*/true);
    }

    // An OR of the host must not escape the bounds beside it.
    bool bWriteStructure(CTableStructure& structure) {
        // A structure that is already linked to a layout keeps it. The link has to be there before
        // the condition's text is built.
        if (!structure.pGetLinkedLayout()) structure.SetLinkedObject(&layout_);
        bAppend(u"(");
        // Measured after the opening bracket, so an unchanged length means that the host's
        // condition is empty. A true constant then fills the brackets, as SQL does not accept an
        // empty pair.
        const size_t start = query_.nGetTextLength();
        if (!query_.bAppendConditionSql(structure, error_)) return false;
        if (query_.nGetTextLength() == start) bAppendOperator(CO_TRUE);
        return bAppend(u")");
    }

    bool bBuildComparisonSql(const CCondition& leaf) {
        if (leaf.operator_ == CO_IS_NULL || leaf.operator_ == CO_IS_NOT_NULL) {
            return bWriteNullTest(*leaf.item_, leaf.operator_);
        }
        // With orIsNull_ the leaf becomes two tests, such as (c < ? OR c IS NULL). The brackets
        // keep them together next to an AND.
        if (!leaf.orIsNull_) return bWriteComparison(leaf);
        return bAppend(u"(") && bWriteComparison(leaf) && bAppendOperator(CO_OR) &&
               bWriteNullTest(*leaf.item_, CO_IS_NULL) && bAppend(u")");
    }

    // Both tests ask for the column in the form that CO_IS_NULL gets, so IS NULL and IS NOT NULL
    // look at the same expression.
    bool bWriteNullTest(CSqlItem& item, eConditionOperator test) {
        return bWriteColumn(item, CO_IS_NULL) && bAppendOperator(test);
    }

    bool bWriteComparison(const CCondition& leaf) {
        CSqlItem& item = *leaf.item_;
        const eItemType type = item.nGetTypeCode();
        // An empty text in a non-Unicode item is written as a fixed literal, without a parameter.
        // As a prefix under CO_EQUAL it takes in every text, hence the pattern of wildcards alone,
        // which still leaves out NULL.
        if (bIsTextItemType(type) && !bIsUnicodeTextType(type) && bIsEmptyText(leaf.value_)) {
            if (!bWriteColumn(item, leaf.operator_)) return false;
            if (leaf.generic_ && leaf.operator_ == CO_EQUAL) return bAppend(u" LIKE '%%'");
            return bAppendOperator(leaf.operator_) && bAppend(u"''");
        }
        if (!leaf.generic_) return bWriteTest(item, leaf.operator_, leaf.value_);
        // The prefix of a moment becomes a range of moments. A time does so only where the
        // connection compares time prefixes that way, and otherwise goes through LIKE like a text.
        const bool isRange = bIsMomentItemType(type) && (type != IT_TIME || connection_.bComparesTimePrefixes());
        return isRange ? bWritePrefixRange(leaf) : bWriteLike(leaf);
    }

    bool bWriteTest(CSqlItem& item, eConditionOperator operation, const CTypedValue& value) {
        // A value that keeps a type of its own would lose something in the item's.
        CSqlItem* typedAs = value.nGetType() == item.nGetHostType() ? &item : nullptr;
        // IT_NONE means that the column is compared as it is. With any other mode the value is
        // converted to that type and the parameter is no longer tied to the item. The conversion
        // comes before the first append, so a value that does not convert adds no text.
        const eItemType mode = nComparisonMode(item, operation);
        const Ref<CValueConverter> converter = pNewConverter(typedAs, value);
        if (mode != IT_NONE && !converter->bConvertToColumnType(mode, /*noPadding=*/false, error_)) return false;
        return bWriteColumn(item, operation) && bAppendOperator(operation) &&
               query_.bAddParameterMarkerAt(*converter, {.item = mode == IT_NONE ? typedAs : nullptr});
    }

    bool bWriteLike(const CCondition& leaf) {
        CSqlItem& item = *leaf.item_;
        const bool comparesDigits = nComparisonMode(item, leaf.operator_) != IT_NONE;
        const std::u16string prefix = WideTextOfValue(leaf.value_, connection_);
        // Compared as digits, the prefix is cut to the item's data length; otherwise it is used
        // whole.
        const size_t length = comparesDigits ? item.nGetDataLength() : prefix.size();
        const Ref<CValueConverter> converter = pNewConverter(nullptr, PatternOfPrefix(prefix.substr(0, length)));
        if (comparesDigits && !converter->bConvertToColumnType(IT_TEXT, /*noPadding=*/true, error_)) return false;
        return bWriteColumn(item, leaf.operator_) && bAppend(leaf.operator_ == CO_EQUAL ? u" LIKE " : u" NOT LIKE ") &&
               query_.bAddParameterMarkerAt(
                   *converter, {.flags = ParameterFlag::Pattern, .item = comparesDigits ? nullptr : &item});
    }

    CTypedValue PatternOfPrefix(std::u16string_view prefix) const {
        CSqlTextBuffer pattern;
        pattern.Assign(CSqlQuery::bBuildLikePattern(prefix));
        // The query leaves the brackets of an Access pattern alone, since a host's own pattern may mean them.
        if (connection_.nGetDialect() == SQLD_ACCESS && connection_.GetLikeTexts().escapePercentPrefix.view() == u"[") {
            // Within a pattern a lone bracket would open a set of characters. The text a[b turns
            // into a[[]b, which matches the bracket itself.
            pattern.ReplaceCharWithText(u'[', u"[[]");
        }
        // Added last, after the prefix has been made into a pattern, so that this sign stays a
        // wildcard.
        pattern.AppendWideText(u"%");
        return pattern.pGetWideText();
    }

    // The range includes its start and excludes its end. If a prefix spans 1 May up to 1 June,
    // CO_EQUAL gives c >= 1 May AND c < 1 June, and CO_DIFFERENT gives (c < 1 May OR c >= 1 June).
    // Only the OR needs brackets, since the AND already binds tighter than an OR beside it.
    bool bWritePrefixRange(const CCondition& leaf) {
        CSqlItem& item = *leaf.item_;
        const PrefixRange range(item, leaf.value_);
        const bool inside = leaf.operator_ == CO_EQUAL;
        // Without an end nothing lies after the prefix, so the start alone decides.
        if (!range.end) return bWriteTest(item, inside ? CO_GREATER_OR_EQUAL : CO_LESS, range.start);
        if (inside) {
            return bWriteTest(item, CO_GREATER_OR_EQUAL, range.start) && bAppendOperator(CO_AND) &&
                   bWriteTest(item, CO_LESS, *range.end);
        }
        return bAppend(u"(") && bWriteTest(item, CO_LESS, range.start) && bAppendOperator(CO_OR) &&
               bWriteTest(item, CO_GREATER_OR_EQUAL, *range.end) && bAppend(u")");
    }

    /// The query may change its parameters, so each gets a converter of its own.
    Ref<CValueConverter> pNewConverter(CSqlItem* item, const CTypedValue& value) const {
        Ref<CValueConverter> converter = pCreateConverter(&connection_, item, value.nGetType(), error_);
        converter->bAssignFrom(value);
        return converter;
    }

    // Column and value must ask with the same operator, or one side might be written as text and
    // the other not.
    eItemType nComparisonMode(const CSqlItem& item, eConditionOperator operation) const {
        return query_.nTextComparisonMode(ClauseKind::Where, item.nGetTypeCode(), nMapConditionOperator(operation));
    }

    // A plain column is written by the query, which is told the clause and the operator. An item
    // that is an expression of its query is written out as that expression, and turned into digits
    // here when the comparison is made on text.
    bool bWriteColumn(CSqlItem& item, eConditionOperator operation) {
        CWideString text;
        CTableStructure* structure = item.pGetTableStructure();
        if (!structure || !item.bIsQueryExpression()) {
            const ComparedColumn column{item.column(), item.pGetQualifier(), item.pGetQuotedName()};
            return query_.bWriteItemColumn(text, column, ClauseKind::Where, nMapConditionOperator(operation), error_) &&
                   bAppend(text);
        }
        if (!bBuildConditionSqlText(text, *structure, item.pGetColumnName(), connection_, error_)) return false;
        if (nComparisonMode(item, operation) == IT_NONE) return bAppend(text);
        CSqlTextBuffer digits = connection_.NewTextBuffer();
        connection_.bDateTimeColumnToText(digits, text, item.nGetTypeCode(), item.nGetElementSize());
        return bAppend(digits.pGetWideText());
    }

    CSqlQuery& query_;
    CConnection& connection_;
    CRecordLayout& layout_;
    CErrorState* error_;
};

// The root gets no brackets, so a caller that puts more conditions beside it must bracket a root
// that is an OR.
bool CCondition::BuildConditionSql(CSqlQuery& query, CRecordLayout& layout, CItemFlagList& acceptsNull,
                                   CErrorState* error) const {
    return CConditionWriter(query, layout, error).bWrite(*this, /*parenthesised=*/false, acceptsNull);
}

}  // namespace korvan
