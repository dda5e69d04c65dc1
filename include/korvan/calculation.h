// Every function that the runtime's module must export by name for the driver: 34 of them.
//
// bInitKLCalcFromVM looks up the 30 names of kCalculationExports, in that order; bInitKLConvFromVM then
// nConversionDepassementExt, FinConversion and pQueryProxy; Execution(Attach) the runtime's own `Execution`, whose type
// is RuntimeExecutionFunction (services.h). A binding export answers 0 at the first name that is missing; the names
// before it stay bound. Each name is a plain C symbol, not decorated.
//
// The driver calls eight of them, with the types below. The other 25 of kCalculationExports it only looks up and never
// calls, so their types are the runtime's own affair: a runtime that has nothing for them may export functions that
// take nothing and answer kValueNotSupported.
//
// An operand is the address of a value area (typed_value.h), which may be unaligned, with its type. Each function
// answers a code in the scale of host_type.h. The driver passes 0 for the arguments that have no name here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvan {

/// The names that bInitKLCalcFromVM looks up, in the order in which it looks them up.
inline constexpr const char* kCalculationExports[] = {
    "bCanCompareEx",
    "wAjouteEx",
    "wSoustraitEx",
    "wMultiplieEx",
    "wDiviseEx",
    "wModuloEx",
    "nComparaisonEx",  // called: ComparisonFunction
    "nEgaliteEx",      // called: PredicateFunction
    "nSuperieurEx",
    "nInferieurEx",  // called: PredicateFunction
    "nPresqueEgalEx",
    "nSoupleEgalEx",
    "nCommenceParEx",
    "nCommenceParSoupleEx",
    "nCommenceParTresSoupleEx",
    "nContientEx",
    "nContientSoupleEx",
    "nContientTresSoupleEx",
    "nTermineParEx",
    "nTermineParSoupleEx",
    "nTermineParTresSoupleEx",
    "nETLogiqueEx",
    "nOULogiqueEx",
    "nNONLogiqueEx",
    "nNegationEx",  // called: NegationFunction
    "nAdditionEx",
    "nSoustractionEx",
    "nMultiplicationEx",  // called: ArithmeticFunction
    "nDivisionEx",
    "nModuloEx",
};

/// The names that bInitKLConvFromVM looks up, in order: ConversionFunction, EndConversionFunction, QueryProxyFunction.
inline constexpr const char* kConversionExports[] = {"nConversionDepassementExt", "FinConversion", "pQueryProxy"};

/// The name of the runtime's own RuntimeExecutionFunction, which Execution(Attach) looks up.
inline constexpr char kRuntimeExecutionExport[] = "Execution";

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

/// `nConversionDepassementExt`. What a successful call leaves in `result` is given back to `FinConversion`. The driver
/// converts through it wherever a value must change its type, such as an integer column read as text. `result` then
/// holds the native form of `resultType`: for HT_STRING, a shared string (services.h) with one reference for the
/// result, which FinConversion gives back.
using ConversionFunction = int32_t(const void* value, uint32_t type, void* result, uint32_t resultType,
                                   uint32_t refuseOverflow, uint64_t);

/// `FinConversion`.
using EndConversionFunction = int32_t(void* result, uint32_t resultType);

/// `pQueryProxy`: the interface of that number (see numeric.h), or null. The driver asks once, for kNumericProxyId,
/// and keeps the answer; a null one only makes HT_NUMERIC values fail.
using QueryProxyFunction = void*(uint32_t id);

}  // namespace korvan
