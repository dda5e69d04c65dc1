#include "standins/runtime/runtime.h"

#include <stdexcept>
#include <type_traits>

#include "host/runtime_binding.h"
#include "standins/runtime/loaded_module.h"

namespace korvan::runtime {
namespace {

struct LoadedRuntime {
    LoadedRuntime() {
        const bool bound =
            bBindHostServices(module.handle()) &&
            bBindCalculationFunctions(module.handle(), kRuntimeFunctionsVersion, kRuntimeFunctionsVersion) &&
            bBindConversionFunctions(module.handle(), kRuntimeFunctionsVersion, kRuntimeFunctionsVersion);
        if (!bound) throw std::runtime_error("The runtime's library lacks one of its functions.");
    }

    CLoadedModule module{"korvan_runtime"};
    IRuntimeControl* control = reinterpret_cast<IRuntimeControl*>(
        module.GetExport<std::remove_pointer_t<RuntimeExecutionFunction>>("Execution")(kExecutionGetControl, 0));
};

/// Never unloaded: static objects may still hold its strings when the program ends.
LoadedRuntime& GetLoadedRuntime() {
    static auto* const loaded = new LoadedRuntime;
    return *loaded;
}

}  // namespace

void* pGetRuntimeModule() { return GetLoadedRuntime().module.handle(); }

IRuntimeControl& GetRuntime() { return *GetLoadedRuntime().control; }

}  // namespace korvan::runtime
