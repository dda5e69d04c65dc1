/*
 * Turns converted key parts into condition trees, either an exact match of all parts or a
 * lexicographic bound. Both go through one comparison per part, which deals with prefixes and with
 * values that the item's type cannot hold exactly. The parts must have been through
 * bConvertKeyPart, since that settles their prefix and position.
 */
#include "datamodel/conditions/key_conditions.h"

namespace korvan {
namespace {

eConditionOperator nStrict(eConditionOperator operation) {
    return operation == CO_GREATER_OR_EQUAL ? CO_GREATER : operation == CO_LESS_OR_EQUAL ? CO_LESS : operation;
}

// CO_EQUAL must not come here. A prefix that covers May makes CO_GREATER "from 1 June on" and
// CO_LESS_OR_EQUAL "before 1 June"; the other two operators need only its start.
Ref<CCondition> pCompareWithMomentPrefix(const KeyPart& part, eConditionOperator operation, KeyBuildFlags flags) {
    const PrefixRange range(*part.item, part.value);
    flags.set(KeyBuildFlag::Generic, false);
    if (operation == CO_LESS || operation == CO_GREATER_OR_EQUAL) {
        return CCondition::pNewLeaf(operation, *part.item, range.start, flags);
    }
    const bool beyond = operation == CO_GREATER;
    // Nothing lies beyond the prefix: CO_GREATER never holds, CO_LESS_OR_EQUAL does.
    if (!range.end) return CCondition::pNewConstant(!beyond);
    return CCondition::pNewLeaf(beyond ? CO_GREATER_OR_EQUAL : CO_LESS, *part.item, *range.end, flags);
}

Ref<CCondition> pCompare(const KeyPart& part, eConditionOperator operation, KeyBuildFlags flags) {
    const auto exact = [&](eConditionOperator test) {
        return CCondition::pNewLeaf(test, *part.item, part.value, flags.without(KeyBuildFlag::Generic));
    };
    const auto generic = [&](eConditionOperator test) {
        return CCondition::pNewLeaf(test, *part.item, part.value, flags.with(KeyBuildFlag::Generic));
    };
    // The part holds a neighbour of the value asked for. With 5.5 kept as 5 it lies After, so both
    // "greater" forms become > 5 and both "less" forms <= 5. Kept as 6 it lies Before, giving >= 6
    // and < 6.
    if (part.lies != Lies::At) {
        if (operation == CO_EQUAL) return CCondition::pNewConstant(false);
        if (nStrict(operation) == CO_GREATER) return exact(part.lies == Lies::After ? CO_GREATER : CO_GREATER_OR_EQUAL);
        return exact(part.lies == Lies::After ? CO_LESS_OR_EQUAL : CO_LESS);
    }
    if (!part.prefix) return exact(operation);
    if (operation == CO_EQUAL) return generic(CO_EQUAL);
    if (bIsMomentItemType(part.item->nGetTypeCode())) return pCompareWithMomentPrefix(part, operation, flags);

    if (operation == CO_LESS_OR_EQUAL) return CCondition::pNewBinary(CO_OR, exact(CO_LESS), generic(CO_EQUAL));
    // The prefix itself is the first text that starts with it, so CO_LESS and CO_GREATER_OR_EQUAL
    // need no pattern.
    if (operation != CO_GREATER) return exact(operation);
    if (flags.has({KeyBuildFlag::CompositeKey, KeyBuildFlag::FilterBound})) {
        return CCondition::pNewBinary(CO_AND, exact(CO_GREATER), generic(CO_DIFFERENT));
    }
    return CCondition::pNewBinary(CO_AND, CCondition::pNewNegation(generic(CO_EQUAL)), exact(CO_GREATER));
}

}  // namespace

eConditionOperator nOperatorForPart(const KeyPart& part, eConditionOperator side) {
    if (!part.descending) return side;
    switch (side) {
        case CO_GREATER: return CO_LESS;
        case CO_LESS: return CO_GREATER;
        case CO_GREATER_OR_EQUAL: return CO_LESS_OR_EQUAL;
        case CO_LESS_OR_EQUAL: return CO_GREATER_OR_EQUAL;
        default: return side;
    }
}

Ref<CCondition> pMakeExactChain(std::span<const KeyPart> parts, KeyBuildFlags flags) {
    if (parts.empty()) return CCondition::pNewConstant(true);
    Ref<CCondition> chain = pCompare(parts.front(), CO_EQUAL, flags);
    for (const KeyPart& part : parts.subspan(1)) {
        chain = CCondition::pNewBinary(CO_AND, chain, pCompare(part, CO_EQUAL, flags));
    }
    return chain;
}

Ref<CCondition> pMakeBound(std::span<const KeyPart> parts, eConditionOperator side, KeyBuildFlags flags) {
    // With nothing left to compare all keys are equal, which satisfies an inclusive side and no
    // strict one.
    if (parts.empty()) return CCondition::pNewConstant(side != nStrict(side));
    const KeyPart& first = parts.front();
    const eConditionOperator operation = nOperatorForPart(first, side);
    if (parts.size() == 1) return pCompare(first, operation, flags);

    // After (1, 2) gives a > 1 OR (a = 1 AND b > 2). Only the last part keeps an inclusive side.
    // The side is passed on unturned, as each part applies its own sort direction.
    const Ref<CCondition> byTheRest =
        CCondition::pNewBinary(CO_AND, pCompare(first, CO_EQUAL, flags), pMakeBound(parts.subspan(1), side, flags));
    return CCondition::pNewBinary(CO_OR, pCompare(first, nStrict(operation), flags), byTheRest);
}

}  // namespace korvan
