// Filters: the range between two values of a key, of which either may mark an open end, and a condition of the host.
#include <algorithm>

#include "datamodel/conditions/key_conditions.h"
#include "datamodel/conditions/key_search.h"
#include "datamodel/items/record_layout.h"
#include "datamodel/records/element_bytes.h"
#include "host/values/value_operations.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

bool bIsUpper(eConditionOperator operation) { return operation == CO_LESS || operation == CO_LESS_OR_EQUAL; }

/// Whether every value satisfies that comparison with that end of the range.
bool bIsOpenEnd(eConditionOperator operation, BoundKind end) {
    return (operation == CO_GREATER_OR_EQUAL && end == BoundKind::Smallest) ||
           (operation == CO_LESS_OR_EQUAL && end == BoundKind::Largest);
}

eConditionOperator nInclusive(eConditionOperator side) {
    return bIsUpper(side) ? CO_LESS_OR_EQUAL : CO_GREATER_OR_EQUAL;
}

/// The text without the largest characters at its end, if it has any. In a `marked` text the last one counts as such.
std::optional<CTypedValue> WithoutLargestEnd(const CTypedValue& value, bool marked) {
    const bool wide = bIsWideTextKind(value.nGetType());
    const size_t unit = wide ? sizeof(char16_t) : sizeof(char);
    Bytes text = wide ? UpToTerminator<char16_t>(value.bytes()) : UpToTerminator<char>(value.bytes());
    const auto endsWithLargest = [&] { return !text.empty() && bAllBytesAre(text.last(unit), std::byte{0xFF}); };
    if (!marked && !endsWithLargest()) return std::nullopt;
    do {
        text = text.first(text.size() - std::min(unit, text.size()));
    } while (endsWithLargest());
    return CTypedValue(wide ? HT_STRING : HT_ANSI_STRING, text.data(), text.size());
}

/// One side of a range, while its markers are taken out of it.
struct Bound {
    std::vector<KeyPart> parts;
    eConditionOperator side;

    /// The last part is left out, and the others take in all that it would have decided.
    void Open() {
        parts.pop_back();
        side = nInclusive(side);
    }

    /// A text that ends with the largest character lies just beyond all those that start with the rest of it.
    void ReadTextMarker(bool marked) {
        KeyPart& last = parts.back();
        const bool isMoment = bIsMomentItemType(last.item->nGetTypeCode());
        const eConditionOperator operation = nOperatorForPart(last, side);
        // The digits of a moment may stop anywhere.
        last.prefix = isMoment && operation == CO_GREATER_OR_EQUAL;

        const std::optional<CTypedValue> rest = WithoutLargestEnd(last.value, marked);
        if (!rest) return;
        if (bIsUpper(operation) && bIsEmptyText(*rest)) return Open();
        if (!isMoment && (operation == CO_GREATER_OR_EQUAL || bIsEmptyText(*rest))) return;
        last.value = *rest;
        last.prefix = true;
        side = nOperatorForPart(last, bIsUpper(operation) ? CO_LESS_OR_EQUAL : CO_GREATER);
    }
};

Bound SimpleBound(CSqlItem& key, const CTypedValue& value, eConditionOperator side) {
    Bound bound{PartsOfKey(key), side};
    bound.parts[0].value = value;
    if (value.bIsNullOrUntyped()) return bound;

    const eConditionOperator operation = nOperatorForPart(bound.parts[0], side);
    const BoundKind end = nClassifyBoundValue(value);
    if (bIsBoundAlwaysTrue(operation, *key.pGetItemConnection(), value)) {
        bound.Open();
    } else if (bIsTextKind(value.nGetType())) {
        if (end == BoundKind::Largest || bIsMomentItemType(key.nGetTypeCode())) {
            bound.ReadTextMarker(end == BoundKind::Largest);
        }
    } else if (bIsOpenEnd(bIsNumberKind(value.nGetType()) || value.nGetType() == HT_SCALAR8 ? operation
                                                                                            : nInclusive(operation),
                          end)) {
        // The ends of a number's range are values too; those of the other types are only markers.
        bound.Open();
    }
    return bound;
}

Bound CompositeBound(CSqlItem& key, const CTypedValue& value, eConditionOperator side) {
    KeyBuffer buffer = SplitKeyBuffer(key, value.bIsNull() ? Bytes() : value.bytes());
    Bound bound{std::move(buffer.parts), side};
    if (bound.parts.empty()) return {{}, nInclusive(side)};

    const KeyPart& last = bound.parts.back();
    const eConditionOperator operation = nOperatorForPart(last, side);
    // Bytes that make no value can only be markers.
    const bool isMarker = buffer.endsShort || last.item->nGetTypeCode() == IT_DATETIME;
    if (bIsOpenEnd(side, buffer.fill) || bIsOpenEnd(isMarker ? nInclusive(operation) : operation, buffer.fill)) {
        bound.Open();
    } else if (last.value.bIsNullOrUntyped()) {
        bound.parts.pop_back();
    } else if (bIsTextKind(last.value.nGetType())) {
        bound.ReadTextMarker(/*marked=*/false);
    }
    return bound;
}

bool bAreEqual(const CTypedValue& a, const CTypedValue& b) {
    bool equal = false;
    return !bValueFailed(nValuesEqual(a, b, equal)) && equal;
}

}  // namespace

bool CFilterKeySearch::bBuildFilter(CRecordLayout& layout, IColumnDesc& key, const FilterRequest& request,
                                    KeyBuildFlags flags, CErrorState* error) {
    exact_ = current_ = nullptr;
    const CTypedValue* lower = request.lower;
    const CTypedValue* upper = request.upper;
    if (lower && upper && key.bIsDescending(kAllElements)) std::swap(lower, upper);

    if (CSqlItem* item = layout.pFindLayoutItem(key)) {
        const bool fromRecord = flags.has(KeyBuildFlag::RecordValues);
        const bool oneValue = upper ? lower && bAreEqual(*lower, *upper) : fromRecord;
        const eConditionOperator from = oneValue ? CO_EQUAL : request.lowerInclusive ? CO_GREATER_OR_EQUAL : CO_GREATER;
        const eConditionOperator to = request.upperInclusive ? CO_LESS_OR_EQUAL : CO_LESS;
        flags.set(KeyBuildFlag::FilterBound);
        if ((lower || fromRecord) && !bAddBound(*item, lower, from, flags.with(KeyBuildFlag::LowerBound), error)) {
            return false;
        }
        if (upper && !oneValue && !bAddBound(*item, upper, to, flags.with(KeyBuildFlag::UpperBound), error)) {
            exact_ = nullptr;
            return false;
        }
    }
    if (request.condition) AddCondition(CCondition::pNewStructureCondition(*request.condition));
    current_ = exact_;
    return true;
}

bool CFilterKeySearch::bAddBound(CSqlItem& key, const CTypedValue* value, eConditionOperator side, KeyBuildFlags flags,
                                 CErrorState* error) {
    Bound bound{{}, side};
    if (flags.has(KeyBuildFlag::RecordValues)) {
        if (!bGetParts(bound.parts, key, nullptr, flags, error)) return false;
    } else {
        if (side != CO_EQUAL) {
            bound = key.bIsCompositeKey() ? CompositeBound(key, *value, side) : SimpleBound(key, *value, side);
        } else if (key.bIsCompositeKey()) {
            KeyBuffer buffer = SplitKeyBuffer(key, value->bytes());
            bound.parts.assign(buffer.parts.begin(), buffer.parts.end() - buffer.endsShort);
        } else {
            bound.parts = {{&key, false, *value}};
        }
        if (!std::ranges::all_of(bound.parts, [&](KeyPart& part) { return bConvertKeyPart(part, error); }))
            return false;
        SettleNulls(bound.parts);
    }
    AddCondition(side == CO_EQUAL ? pMakeExactChain(bound.parts, flags) : pMakeBound(bound.parts, bound.side, flags));
    return true;
}

void CFilterKeySearch::AddCondition(const Ref<CCondition>& condition) {
    exact_ = exact_ ? CCondition::pNewBinary(CO_AND, exact_, condition) : condition;
}

Ref<CFilterKeySearch> CFilterKeySearch::pClone() const {
    auto clone = MakeRef<CFilterKeySearch>(*owner_);
    clone->state_ = state_;
    clone->exact_ = exact_;
    clone->current_ = current_;
    return clone;
}

bool bSameFilters(const CFilterKeySearch* a, const CFilterKeySearch* b) {
    const bool aIsOn = a && a->bIsActive(), bIsOn = b && b->bIsActive();
    return aIsOn && bIsOn ? a->bSameAs(*b) : aIsOn == bIsOn;
}

}  // namespace korvan
