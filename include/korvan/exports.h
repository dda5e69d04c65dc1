// The nine functions that the driver's library exports, and the records that they take.
//
// A host calls them in this order, from one thread and never during a request: CheckVersion and bDLLCompatible,
// bExternalInitLibrary, bInitKLCalcFromVM and bInitKLConvFromVM, Execution(Attach),
// CommandeComposante(SetMessageCallback), piQueryInterface. After releasing the driver it calls Execution(Detach)
// and ExternalTermLibrary.
#pragma once

#include <cstdint>

#include "korvan/interface.h"

namespace korvan {

class IDriver;

/// The answer of CheckVersion.
inline constexpr int32_t kModuleVersionNumber = 27;
/// The driver's interface version, and the lowest one that it accepts of a host.
inline constexpr uint32_t kModuleInterfaceVersion = 40;
/// The driver's number among the runtime's modules.
inline constexpr uint32_t kModuleNumber = 17;
/// The version of the runtime's calculation and conversion functions that the driver binds.
inline constexpr int32_t kRuntimeFunctionsVersion = 2;

enum class CompatibilityKind : int32_t {
    Check = 7,
    CheckAndAnnounce = 28,  ///< the driver also keeps the host's version
};

enum class ExecutionCode : uint32_t {
    Attach = 3985,  ///< takes an AttachRecord; counted
    Detach = 4875,
    SetTextService = 4878,  ///< takes an ITextService
    // The runtime alone knows what these stand for.
    Notify4879 = 4879,
    Query4963 = 4963,
    Query5238 = 5238,
    Notify5684 = 5684,
    Notify5864 = 5864,
};

/// What a host fills in for Execution(Attach): `level` kLevelWithOption, its module, and 0 in the other fields.
struct AttachRecord {
    /// The lowest `level` of a record that has `option`.
    static constexpr uint64_t kLevelWithOption = 16;

    uint64_t level;
    /// The module that exports the functions of calculation.h, as the platform names a loaded library: an HMODULE on
    /// Windows, a handle of dlopen on Linux (of the runtime's library, or of a program that exports them itself). The
    /// same goes for bInitKLCalcFromVM and bInitKLConvFromVM. Null attaches without binding anything.
    void* runtimeModule;
    /// Handed to the driver's component, which does not read them.
    uint32_t firstValue;
    uint32_t secondValue;
    /// 0 has the driver also ask the runtime for service 7 (services.h); the answer is not used either way.
    uint64_t option;
};

enum class ComponentCommand : int64_t {
    SetMessageCallback = 2,  ///< takes a MessageCallback
    GetMessageText = 3,      ///< takes a MessageRecord, and answers its `written`
    GetMessageKind = 4,      ///< takes a message number; answers -1 for an unknown one
};

struct MessageRecord {
    uint32_t reserved;
    uint32_t number;
    char16_t* buffer;
    uint32_t capacity;  ///< in characters, with the terminator
    uint32_t written;   ///< out: characters without the terminator; 0 when there is no text
};

/// The types of the exports, each under the name that it is exported by.
namespace exports {
using CheckVersion = int32_t();
using bDLLCompatible = Bool32(CompatibilityKind kind, uint32_t hostVersion, uint32_t* moduleVersion);
using bExternalInitLibrary = Bool32();
using ExternalTermLibrary = void();
using bInitKLCalcFromVM = Bool32(void* runtimeModule, int32_t lowestVersion, int32_t highestVersion);
using bInitKLConvFromVM = Bool32(void* runtimeModule, int32_t lowestVersion, int32_t highestVersion);
using Execution = uint64_t(ExecutionCode code, void* argument);
using CommandeComposante = int64_t(ComponentCommand command, uint64_t argument);
/// A new driver object with one reference for the host.
using piQueryInterface = IDriver*();
}  // namespace exports

}  // namespace korvan
