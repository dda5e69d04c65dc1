// The driver's library, loaded and attached to the runtime for the life of this object.
#pragma once

#include <cstdint>
#include <string>

#include "korvan/exports.h"
#include "standins/runtime/loaded_module.h"

namespace korvan::runtime {

inline constexpr char kDriverLibraryName[] = "kv270oldb64";

/// The driver's library and its exports, with nothing called yet.
struct DriverExports {
    CLoadedModule module{kDriverLibraryName};
    exports::CheckVersion& CheckVersion = module.GetExport<exports::CheckVersion>("CheckVersion");
    exports::bDLLCompatible& bDLLCompatible = module.GetExport<exports::bDLLCompatible>("bDLLCompatible");
    exports::bExternalInitLibrary& bExternalInitLibrary =
        module.GetExport<exports::bExternalInitLibrary>("bExternalInitLibrary");
    exports::ExternalTermLibrary& ExternalTermLibrary =
        module.GetExport<exports::ExternalTermLibrary>("ExternalTermLibrary");
    exports::bInitKLCalcFromVM& bInitKLCalcFromVM = module.GetExport<exports::bInitKLCalcFromVM>("bInitKLCalcFromVM");
    exports::bInitKLConvFromVM& bInitKLConvFromVM = module.GetExport<exports::bInitKLConvFromVM>("bInitKLConvFromVM");
    exports::Execution& Execution = module.GetExport<exports::Execution>("Execution");
    exports::CommandeComposante& CommandeComposante =
        module.GetExport<exports::CommandeComposante>("CommandeComposante");
    exports::piQueryInterface& piQueryInterface = module.GetExport<exports::piQueryInterface>("piQueryInterface");
};

/// How a host binds the driver to the runtime. One may leave a step out, or attach without the runtime's module.
struct BindingSteps {
    bool calculation = true;
    bool conversion = true;
    bool runtimeModule = true;
};

class CDriverLibrary {
public:
    /// Goes through handshake, start-up, the binding steps and attach. Throws std::runtime_error when the driver
    /// refuses a step.
    explicit CDriverLibrary(BindingSteps steps = {});
    /// Detaches and shuts down. Every driver object must have been released.
    ~CDriverLibrary();

    /// A new driver object, with one reference for the caller.
    IDriver* pCreateDriver() const { return exports_.piQueryInterface(); }

    /// The driver's text for a message, in the runtime's language; empty when it has none.
    std::u16string GetMessageText(uint32_t number) const;

    const DriverExports& GetExports() const { return exports_; }

private:
    bool bIsCompatible() const;
    bool bAttach(BindingSteps steps) const;

    DriverExports exports_;
};

}  // namespace korvan::runtime
