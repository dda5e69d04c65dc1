#include "host/runtime_binding.h"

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

/// A function that the runtime must export. `bind` is null for those that the driver never calls.
struct RequiredFunction {
    const char* name;
    bool (*bind)(void* module, const char* name) = nullptr;
};

template <auto member>
bool bKeep(void* module, const char* name) {
    return bBind(module, name, gRuntimeFunctions.*member);
}

constexpr RequiredFunction kCalculationFunctions[] = {
    {"bCanCompareEx"},
    {"wAjouteEx"},
    {"wSoustraitEx"},
    {"wMultiplieEx"},
    {"wDiviseEx"},
    {"wModuloEx"},
    {"nComparaisonEx", bKeep<&RuntimeFunctions::nComparaisonEx>},
    {"nEgaliteEx", bKeep<&RuntimeFunctions::nEgaliteEx>},
    {"nSuperieurEx"},
    {"nInferieurEx", bKeep<&RuntimeFunctions::nInferieurEx>},
    {"nPresqueEgalEx"},
    {"nSoupleEgalEx"},
    {"nCommenceParEx"},
    {"nCommenceParSoupleEx"},
    {"nCommenceParTresSoupleEx"},
    {"nContientEx"},
    {"nContientSoupleEx"},
    {"nContientTresSoupleEx"},
    {"nTermineParEx"},
    {"nTermineParSoupleEx"},
    {"nTermineParTresSoupleEx"},
    {"nETLogiqueEx"},
    {"nOULogiqueEx"},
    {"nNONLogiqueEx"},
    {"nNegationEx", bKeep<&RuntimeFunctions::nNegationEx>},
    {"nAdditionEx"},
    {"nSoustractionEx"},
    {"nMultiplicationEx", bKeep<&RuntimeFunctions::nMultiplicationEx>},
    {"nDivisionEx"},
    {"nModuloEx"},
};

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
    for (const auto& [name, bind] : kCalculationFunctions) {
        const bool found =
            bind ? bind(runtimeModule, name) : GetProcAddress(static_cast<HMODULE>(runtimeModule), name) != nullptr;
        if (!found) return false;
    }
    return true;
}

bool bBindConversionFunctions(void* runtimeModule, int32_t lowestVersion, int32_t highestVersion) {
    return bVersionsFit(lowestVersion, highestVersion) &&
           bBind(runtimeModule, "nConversionDepassementExt", gRuntimeFunctions.nConversionDepassementExt) &&
           bBind(runtimeModule, "FinConversion", gRuntimeFunctions.FinConversion) && bQueryProxy(runtimeModule);
}

bool bQueryProxy(void* runtimeModule) {
    QueryProxyFunction* queryProxy = nullptr;
    if (!bBind(runtimeModule, "pQueryProxy", queryProxy)) return false;
    gProxyInterface = static_cast<INumericProxy*>(queryProxy(kNumericProxyId));
    return true;
}

bool bCheckRuntimeServices(CErrorState& error) {
    const auto missingService = [&](RuntimeService service) {
        return bFail(&error, {ErrorId::RuntimeServiceMissing, {ErrorSource::Driver, 20}, {service}});
    };
    if (!gTextService) return missingService(RuntimeService::Text);
    if (!gMemoryService) return missingService(RuntimeService::Memory);

    const RuntimeFunctions& bound = gRuntimeFunctions;
    const std::pair<const char16_t*, bool> functions[] = {
        {u"nNegationEx", bound.nNegationEx != nullptr},
        {u"nMultiplicationEx", bound.nMultiplicationEx != nullptr},
        {u"nComparaisonEx", bound.nComparaisonEx != nullptr},
        {u"nEgaliteEx", bound.nEgaliteEx != nullptr},
        {u"nInferieurEx", bound.nInferieurEx != nullptr},
        {u"nConversionDepassementExt", bound.nConversionDepassementExt != nullptr},
        {u"FinConversion", bound.FinConversion != nullptr},
    };
    for (const auto& [name, isBound] : functions) {
        if (!isBound) return bFail(&error, {ErrorId::RuntimeFunctionMissing, {ErrorSource::Driver, 21}, {name}});
    }
    return true;
}

void RequestRuntimeServices(std::initializer_list<uint64_t> numbers) {
    for (uint64_t number : numbers) nGetRuntimeService(RuntimeService{number});
}

bool bBindHostServices(void* runtimeModule) {
    if (!bBind(runtimeModule, "Execution", gRuntimeExecution)) return false;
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
