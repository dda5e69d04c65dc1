// The exports that start, bind and stop the library. This folder is built into the loadable library only, so that a
// program which links the driver's archive gains no exports.
#include "korvan/exports.h"

#include "host/library.h"
#include "host/runtime_binding.h"
#include "host/runtime_component.h"
#include "platform/win32.h"

namespace korvan {

// Declared by their published types, so that a definition which differs does not compile.
KV_EXPORT exports::CheckVersion CheckVersion;
KV_EXPORT exports::bDLLCompatible bDLLCompatible;
KV_EXPORT exports::bExternalInitLibrary bExternalInitLibrary;
KV_EXPORT exports::ExternalTermLibrary ExternalTermLibrary;
KV_EXPORT exports::bInitKLCalcFromVM bInitKLCalcFromVM;
KV_EXPORT exports::bInitKLConvFromVM bInitKLConvFromVM;
KV_EXPORT exports::Execution Execution;
KV_EXPORT exports::CommandeComposante CommandeComposante;

KV_EXPORT int32_t CheckVersion() { return kModuleVersionNumber; }

KV_EXPORT Bool32 bDLLCompatible(CompatibilityKind kind, uint32_t hostVersion, uint32_t* moduleVersion) {
    if (kind != CompatibilityKind::Check && kind != CompatibilityKind::CheckAndAnnounce) return false;
    if (kind == CompatibilityKind::CheckAndAnnounce) gHostInterfaceVersion = hostVersion;
    if (moduleVersion) *moduleVersion = kModuleInterfaceVersion;
    return hostVersion >= kModuleInterfaceVersion;
}

KV_EXPORT Bool32 bExternalInitLibrary() {
    AddLibraryUser();
    return true;
}

KV_EXPORT void ExternalTermLibrary() { RemoveLibraryUser(); }

KV_EXPORT Bool32 bInitKLCalcFromVM(void* runtimeModule, int32_t lowestVersion, int32_t highestVersion) {
    return bBindCalculationFunctions(runtimeModule, lowestVersion, highestVersion);
}

KV_EXPORT Bool32 bInitKLConvFromVM(void* runtimeModule, int32_t lowestVersion, int32_t highestVersion) {
    return bBindConversionFunctions(runtimeModule, lowestVersion, highestVersion);
}

KV_EXPORT uint64_t Execution(ExecutionCode code, void* argument) { return nExecuteRuntimeCall(code, argument); }

KV_EXPORT int64_t CommandeComposante(ComponentCommand command, uint64_t argument) {
    return nRunComponentCommand(command, argument);
}

}  // namespace korvan
