// Making, folding and comparing conditions. Their SQL is in condition_writer.cpp.
#include "datamodel/conditions/condition.h"

#include "datamodel/conditions/key_parts.h"
#include "datamodel/items/sql_item.h"
#include "datamodel/queries/table_structure.h"
#include "datamodel/records/element_bytes.h"
#include "host/values/host_value.h"
#include "host/values/value_operations.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

// Turns comparisons of an item with a value into conditions that SQL can ask, and joins them into
// trees. pNewLeaf first drops bounds that every row meets, then rewrites the operator for NULL and
// boolean values and notes whether rows with NULL belong to the answer. pNewBinary and
// pNewNegation fold constant operands away, so in a tree built through them a constant stands only
// at the root. Where NULL sorts depends on the connection: above all values for the Oracle
// dialect, below them otherwise.
bool bNullSortsFirst(const CSqlItem& item) { return item.pGetItemConnection()->bIsNotOracleDialect(); }

// A value that the probe cannot take counts as neither NULL nor zero.
bool bIsNullOrZero(const CTypedValue& value) {
    CHostValue probe;
    return probe.bAssignFrom(value) && probe.bIsNullOrZero();
}

/// The comparison with NULL as SQL can ask it. As an inclusive bound, NULL is an open end.
eConditionOperator nNullTest(eConditionOperator operation, bool nullSortsFirst) {
    switch (operation) {
        case CO_GREATER_OR_EQUAL:
        case CO_LESS_OR_EQUAL: return CO_TRUE;
        case CO_GREATER: return nullSortsFirst ? CO_IS_NOT_NULL : CO_FALSE;
        case CO_LESS: return nullSortsFirst ? CO_FALSE : CO_IS_NOT_NULL;
        case CO_DIFFERENT:
        case CO_IS_NOT_NULL: return CO_IS_NOT_NULL;
        // Reached by CO_EQUAL and CO_IS_NULL.
        default: return CO_IS_NULL;
    }
}

/// Databases disagree on the number that stands for true, so booleans are only ever tested for equality.
eConditionOperator nBooleanTest(eConditionOperator operation, bool value) {
    switch (operation) {
        // False sorts below true: nothing is greater than true, and "greater than false" becomes
        // "different from false".
        case CO_GREATER: return value ? CO_FALSE : CO_DIFFERENT;
        case CO_LESS: return value ? CO_DIFFERENT : CO_FALSE;
        case CO_GREATER_OR_EQUAL: return value ? CO_EQUAL : CO_TRUE;
        case CO_LESS_OR_EQUAL: return value ? CO_TRUE : CO_EQUAL;
        default: return operation;
    }
}

/// Whether the rows with NULL lie on the side that the comparison asks for. A host cannot tell NULL from zero.
bool bWantsNullRows(eConditionOperator operation, const CSqlItem& item, const CTypedValue& value, KeyBuildFlags flags) {
    if (item.bIdentifiesRecords() || flags.has(KeyBuildFlag::UpperBound)) return false;
    // With RecordValues a zero is a real zero; otherwise it may be the host's way of saying NULL.
    const auto standsForNull = [&] { return !flags.has(KeyBuildFlag::RecordValues) && bIsNullOrZero(value); };
    if (flags.has(KeyBuildFlag::LowerBound)) {
        return (operation == CO_EQUAL || operation == CO_GREATER_OR_EQUAL) && standsForNull();
    }
    // NULL sorts last here, so "> 5" has to bring the rows with NULL too.
    if (!bNullSortsFirst(item)) return operation == CO_GREATER || operation == CO_GREATER_OR_EQUAL;
    // NULL sorts first here, so "< 5" includes its rows. "< 0" does not: that zero may itself mean
    // NULL, and NULL does not lie before itself.
    return operation == CO_LESS_OR_EQUAL || (operation == CO_LESS && !standsForNull());
}

// Type and flags must agree, so a 4-byte 5 differs from an 8-byte 5. Numerics are compared by
// value, and a failed comparison counts as different.
bool bSameValue(const CTypedValue& a, const CTypedValue& b) {
    if (a.nGetTypeWord() != b.nGetTypeWord()) return false;
    if (a.bIsNullOrUntyped()) return true;
    if (a.nGetType() != HT_NUMERIC) return bSameBytes(a.bytes(), b.bytes());
    bool equal = false;
    return !bValueFailed(nValuesEqual(a, b, equal)) && equal;
}

}  // namespace

std::u16string_view pGetOperatorText(eConditionOperator operation) {
    // Indexed by the operator's number, so the order must follow eConditionOperator.
    static constexpr std::u16string_view kTexts[] = {u"",    u" OR ", u" AND ", u" NOT ",    u"=",
                                                     u">",   u"<",    u">=",    u"<=",       u"",
                                                     u"0=1", u"1=1",  u"<>",    u" IS NULL", u" IS NOT NULL"};
    return kTexts[operation];
}

int32_t nMapConditionOperator(eConditionOperator operation) {
    static constexpr std::pair<eConditionOperator, QueryNodeKind> kCodes[] = {
        {CO_EQUAL, QueryNodeKind::Equal},
        {CO_GREATER, QueryNodeKind::Greater},
        {CO_LESS, QueryNodeKind::Less},
        {CO_GREATER_OR_EQUAL, QueryNodeKind::GreaterOrEqual},
        {CO_LESS_OR_EQUAL, QueryNodeKind::LessOrEqual},
        {CO_DIFFERENT, QueryNodeKind::NotEqual},
        {CO_IS_NULL, QueryNodeKind::IsNull},
    };
    for (const auto& [ours, hosts] : kCodes) {
        if (ours == operation) return static_cast<int32_t>(hosts);
    }
    // Operators without a counterpart, such as CO_IS_NOT_NULL or CO_AND, give -1.
    return -1;
}

bool bIsBoundAlwaysTrue(eConditionOperator operation, const CConnection& connection, const CTypedValue& value) {
    const bool lower = operation == CO_GREATER_OR_EQUAL;
    if (!lower && operation != CO_LESS_OR_EQUAL) return false;
    // A NULL bound is open only on the side where NULL sorts: ">= NULL" when it comes first, "<=
    // NULL" for Oracle.
    if (value.bIsNullOrUntyped()) return lower == connection.bIsNotOracleDialect();

    const eHostType type = value.nGetType();
    // ">= false" and "<= true" exclude nothing.
    if (type == HT_BOOLEAN) return lower == (value.As<Bool32>() == 0);
    if (lower) return bIsEmptyText(value);
    // A wide text need only begin with the largest character to be an open upper end; an ANSI text
    // must consist of that one character.
    if (bIsWideTextKind(type)) return value.wideText().starts_with(kLargestWideCharacter);
    return bIsAnsiTextKind(type) && value.ansiText() == std::string_view(&kLargestAnsiCharacter, 1);
}

CCondition::CCondition(eConditionOperator operation) : operator_(operation) {}
CCondition::~CCondition() = default;

Ref<CCondition> CCondition::pNewConstant(bool holds) { return MakeRef<CCondition>(holds ? CO_TRUE : CO_FALSE); }

Ref<CCondition> CCondition::pNewLeaf(eConditionOperator operation, CSqlItem& item, const CTypedValue& value,
                                     KeyBuildFlags flags) {
    if (bIsBoundAlwaysTrue(operation, *item.pGetItemConnection(), value)) return pNewConstant(true);

    bool orIsNull = false;
    if (value.bIsNullOrUntyped() || operation == CO_IS_NULL || operation == CO_IS_NOT_NULL) {
        operation = nNullTest(operation, bNullSortsFirst(item));
    } else {
        // Must be asked before nBooleanTest replaces the operator, which would lose the side that
        // the comparison asks for.
        orIsNull = bWantsNullRows(operation, item, value, flags);
        if (value.nGetType() == HT_BOOLEAN) operation = nBooleanTest(operation, value.As<Bool32>() != 0);
        // For Oracle, "> true" matches no boolean, yet NULL lies above true, so the condition
        // becomes IS NULL. The inner call ends there, because CO_IS_NULL maps to itself.
        if (operation == CO_FALSE && orIsNull) return pNewLeaf(CO_IS_NULL, item, value, flags);
    }

    auto leaf = MakeRef<CCondition>(operation);
    // A constant keeps neither item nor value.
    if (leaf->bIsConstant()) return leaf;
    leaf->item_ = &item;
    leaf->value_ = value;
    leaf->generic_ = flags.has(KeyBuildFlag::Generic);
    leaf->orIsNull_ = orIsNull;
    return leaf;
}

Ref<CCondition> CCondition::pNewBinary(eConditionOperator operation, const Ref<CCondition>& left,
                                       const Ref<CCondition>& right) {
    // The neutral constant yields the other operand, any other constant decides the result: TRUE
    // AND x gives x, FALSE AND x gives FALSE. The result can be an operand itself, so trees may
    // share nodes.
    const eConditionOperator neutral = operation == CO_AND ? CO_TRUE : CO_FALSE;
    if (left->bIsConstant()) return left->operator_ == neutral ? right : left;
    if (right->bIsConstant()) return right->operator_ == neutral ? left : right;

    auto node = MakeRef<CCondition>(operation);
    node->left_ = left;
    node->right_ = right;
    return node;
}

Ref<CCondition> CCondition::pNewNegation(const Ref<CCondition>& operand) {
    if (operand->bIsConstant()) return pNewConstant(!operand->bIsAlwaysTrue());
    auto node = MakeRef<CCondition>(CO_NOT);
    node->left_ = operand;
    return node;
}

Ref<CCondition> CCondition::pNewStructureCondition(IQueryStructure& source) {
    auto node = MakeRef<CCondition>(CO_STRUCTURE);
    node->structure_ = MakeRef<CTableStructure>(source);
    return node;
}

bool CCondition::bSameAs(const CCondition& other) const {
    if (this == &other) return true;
    if (operator_ != other.operator_ || item_ != other.item_ || structure_ != other.structure_) return false;
    if (item_) return generic_ == other.generic_ && orIsNull_ == other.orIsNull_ && bSameValue(value_, other.value_);
    // Equal operators imply the same operands are present, which makes the dereference valid.
    // Order counts: "a AND b" is not the same as "b AND a".
    return (!left_ || left_->bSameAs(*other.left_)) && (!right_ || right_->bSameAs(*other.right_));
}

}  // namespace korvan
