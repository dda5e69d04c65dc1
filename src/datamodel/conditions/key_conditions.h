// The conditions that the parts of a key value make. Their operators speak of the key's order: CO_GREATER is "later",
// whichever way each part is sorted.
#pragma once

#include <span>

#include "datamodel/conditions/condition.h"
#include "datamodel/conditions/key_parts.h"

namespace korvan {

/// The comparison of values that puts the part on that side.
eConditionOperator nOperatorForPart(const KeyPart& part, eConditionOperator side);

/// Every part is equal. Always true without parts.
Ref<CCondition> pMakeExactChain(std::span<const KeyPart> parts, KeyBuildFlags flags);

/// The lexicographic bound: the first part that differs lies on that side. All that start with a prefix equal it.
Ref<CCondition> pMakeBound(std::span<const KeyPart> parts, eConditionOperator side, KeyBuildFlags flags);

}  // namespace korvan
