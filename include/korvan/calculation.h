// The calculation and conversion functions that the runtime exports for the driver.
//
// An operand is the address of a value area (typed_value.h), which may be unaligned, with its type. Each function
// answers a code in the scale of host_type.h. The driver passes 0 for the arguments that have no name here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvan {

/// The bytes that a conversion may write. A calculation writes a value area.
inline constexpr size_t kConversionResultSize = 32;

/// `nNegationEx`. `resultType` holds a hint on entry.
using NegationFunction = int32_t(const void* value, uint32_t type, void* result, uint32_t* resultType, uint64_t,
                                 uint64_t);

/// `nMultiplicationEx`. `resultType` holds a hint on entry.
using ArithmeticFunction = int32_t(const void* a, uint32_t typeA, const void* b, uint32_t typeB, void* result,
                                   uint32_t* resultType, uint64_t, uint64_t);

/// `nComparaisonEx`: `order` is negative, 0 or positive.
using ComparisonFunction = int32_t(const void* a, uint32_t typeWordA, const void* b, uint32_t typeWordB, int32_t* order,
                                   uint64_t, uint64_t);

/// `nEgaliteEx` and `nInferieurEx`.
using PredicateFunction = int32_t(const void* a, uint32_t typeWordA, const void* b, uint32_t typeWordB, uint32_t* holds,
                                  uint64_t, uint64_t);

/// `nConversionDepassementExt`. What a successful call leaves in `result` is given back to `FinConversion`.
using ConversionFunction = int32_t(const void* value, uint32_t type, void* result, uint32_t resultType,
                                   uint32_t refuseOverflow, uint64_t);

/// `FinConversion`.
using EndConversionFunction = int32_t(void* result, uint32_t resultType);

/// `pQueryProxy`: the interface of that number (see numeric.h), or null.
using QueryProxyFunction = void*(uint32_t id);

}  // namespace korvan
