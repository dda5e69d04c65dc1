// Binds the functions and services that the driver borrows from the runtime that loaded it.
//
// What is bound stays bound through detach and shutdown; only a later binding replaces it. Nothing here takes the
// library-wide lock: the host binds before its first request.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "korvan/calculation.h"
#include "korvan/exports.h"
#include "korvan/services.h"

namespace korvan {

class CErrorState;
class INumericProxy;

/// The runtime's functions that the driver calls, under the names that they are exported by.
struct RuntimeFunctions {
    NegationFunction* nNegationEx = nullptr;
    ArithmeticFunction* nMultiplicationEx = nullptr;
    ComparisonFunction* nComparaisonEx = nullptr;
    PredicateFunction* nEgaliteEx = nullptr;
    PredicateFunction* nInferieurEx = nullptr;
    ConversionFunction* nConversionDepassementExt = nullptr;
    EndConversionFunction* FinConversion = nullptr;
};

inline RuntimeFunctions gRuntimeFunctions;
/// Makes and releases the host's numeric objects.
inline INumericProxy* gProxyInterface = nullptr;
inline RuntimeExecutionFunction gRuntimeExecution = nullptr;

/// Each of these is false at the first function that the module lacks; those before it stay bound.
bool bBindCalculationFunctions(void* runtimeModule, int32_t lowestVersion, int32_t highestVersion);
bool bBindConversionFunctions(void* runtimeModule, int32_t lowestVersion, int32_t highestVersion);
bool bQueryProxy(void* runtimeModule);

/// Binds the runtime's own `Execution`, and through it the services of "foundation/runtime_services.h".
bool bBindHostServices(void* runtimeModule);

/// Whether the runtime has lent what all of the driver's work needs: its text and memory services, and every function
/// of it that the driver calls. Otherwise `error` says which is missing. The error service, the proxy and the language
/// are not needed: without them only the values that use them fail.
bool bCheckRuntimeServices(CErrorState& error);

/// Asks for services that the runtime expects every module to ask for, in order, although the driver has no use for
/// them. Only the runtime knows what their numbers mean.
void RequestRuntimeServices(std::initializer_list<uint64_t> numbers);

}  // namespace korvan
