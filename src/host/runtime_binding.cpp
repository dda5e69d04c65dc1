#include "host/runtime_binding.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <tuple>
#include <utility>

#include "foundation/errors/raise.h"
#include "foundation/runtime_services.h"
#include "korvan/numeric.h"
#include "platform/win32.h"

namespace korvan {
namespace {

template <class Function>
bool bBind(void* module, const char* name, Function*& function) {
    function = pFindExport<Function>(static_cast<HMODULE>(module), name);
    return function != nullptr;
}

template <auto member>
bool bKeep(void* module, const char* name) {
    return bBind(module, name, gRuntimeFunctions.*member);
}

struct CalledFunction {
    std::string_view name;
    bool (*bind)(void* module, const char* name);
};

/// The calculation functions that the driver calls; the others of kCalculationExports it only looks for.
constexpr CalledFunction kCalledCalculationFunctions[] = {
    {"nComparaisonEx", bKeep<&RuntimeFunctions::nComparaisonEx>},
    {"nEgaliteEx", bKeep<&RuntimeFunctions::nEgaliteEx>},
    {"nInferieurEx", bKeep<&RuntimeFunctions::nInferieurEx>},
    {"nNegationEx", bKeep<&RuntimeFunctions::nNegationEx>},
    {"nMultiplicationEx", bKeep<&RuntimeFunctions::nMultiplicationEx>},
};

bool bFindCalculationFunction(void* module, const char* name) {
    const auto called = std::ranges::find(kCalledCalculationFunctions, std::string_view(name), &CalledFunction::name);
    if (called != std::end(kCalledCalculationFunctions)) return called->bind(module, name);
    return GetProcAddress(static_cast<HMODULE>(module), name) != nullptr;
}

/// A function that the driver calls, by the member that holds it.
template <auto member>
struct CheckedFunction {
    const char16_t* name;
    bool bIsBound() const { return gRuntimeFunctions.*member != nullptr; }
};

/// Every function that the driver calls, in the order in which a missing one is reported. A tuple rather than an array,
/// so that the check on every host call is a few plain loads, not calls through a table.
constexpr std::tuple kCheckedFunctions{
    CheckedFunction<&RuntimeFunctions::nNegationEx>{u"nNegationEx"},
    CheckedFunction<&RuntimeFunctions::nMultiplicationEx>{u"nMultiplicationEx"},
    CheckedFunction<&RuntimeFunctions::nComparaisonEx>{u"nComparaisonEx"},
    CheckedFunction<&RuntimeFunctions::nEgaliteEx>{u"nEgaliteEx"},
    CheckedFunction<&RuntimeFunctions::nInferieurEx>{u"nInferieurEx"},
    CheckedFunction<&RuntimeFunctions::nConversionDepassementExt>{u"nConversionDepassementExt"},
    CheckedFunction<&RuntimeFunctions::FinConversion>{u"FinConversion"},
};

/// The name of the first function in kCheckedFunctions that is not bound, or null.
const char16_t* pszFirstUnboundFunction() {
    const char16_t* missing = nullptr;
    std::apply([&](const auto&... checked) { ((checked.bIsBound() || (missing = checked.name, false)) && ...); },
               kCheckedFunctions);
    return missing;
}

bool bVersionsFit(int32_t lowest, int32_t highest) {
    return lowest >= kRuntimeFunctionsVersion && highest <= kRuntimeFunctionsVersion;
}

uint64_t nGetRuntimeService(RuntimeService service) {
    return gRuntimeExecution(kExecutionGetService, static_cast<uint64_t>(service));
}

template <class Service>
Service* pGetService(RuntimeService service) {
    return reinterpret_cast<Service*>(nGetRuntimeService(service));
}

}  // namespace

bool bBindCalculationFunctions(void* runtimeModule, int32_t lowestVersion, int32_t highestVersion) {
    if (!bVersionsFit(lowestVersion, highestVersion)) return false;
    return std::ranges::all_of(kCalculationExports,
                               [&](const char* name) { return bFindCalculationFunction(runtimeModule, name); });
}

bool bBindConversionFunctions(void* runtimeModule, int32_t lowestVersion, int32_t highestVersion) {
    return bVersionsFit(lowestVersion, highestVersion) &&
           bBind(runtimeModule, kConversionExports[0], gRuntimeFunctions.nConversionDepassementExt) &&
           bBind(runtimeModule, kConversionExports[1], gRuntimeFunctions.FinConversion) && bQueryProxy(runtimeModule);
}

bool bQueryProxy(void* runtimeModule) {
    QueryProxyFunction* queryProxy = nullptr;
    if (!bBind(runtimeModule, kConversionExports[2], queryProxy)) return false;
    gProxyInterface = static_cast<INumericProxy*>(queryProxy(kNumericProxyId));
    return true;
}

bool bCheckRuntimeServices(CErrorState& error) {
    const auto missingService = [&](RuntimeService service) {
        return bFail(&error, {ErrorId::RuntimeServiceMissing, {ErrorSource::Driver, 20}, {service}});
    };
    if (!gTextService) return missingService(RuntimeService::Text);
    if (!gMemoryService) return missingService(RuntimeService::Memory);
    const char16_t* missing = pszFirstUnboundFunction();
    return !missing || bFail(&error, {ErrorId::RuntimeFunctionMissing, {ErrorSource::Driver, 21}, {missing}});
}

void RequestRuntimeServices(std::initializer_list<uint64_t> numbers) {
    for (uint64_t number : numbers) nGetRuntimeService(RuntimeService{number});
}

bool bBindHostServices(void* runtimeModule) {
    if (!bBind(runtimeModule, kRuntimeExecutionExport, gRuntimeExecution)) return false;
    gErrorService = pGetService<IErrorService>(RuntimeService::Error);
    RequestRuntimeServices({10});
    gTextService = pGetService<ITextService>(RuntimeService::Text);
    gMemoryService = pGetService<IMemoryService>(RuntimeService::Memory);
    RequestRuntimeServices({21});
    gLanguage = static_cast<uint32_t>(nGetRuntimeService(RuntimeService::Language));
    if (const auto* language = pGetService<const uint32_t>(RuntimeService::LanguageAddress)) gpLanguage = language;
    RequestRuntimeServices({15, 20, 14, 17});
    return true;
}

}  // namespace korvan
