/*
 * Ties the loading and binding of the driver's library to the life of an object. The constructor
 * checks versions, starts the library, binds it and sets the message callback, and the destructor
 * detaches before it shuts the library down.
 */
#include "standins/runtime/driver_library.h"

#include <stdexcept>

#include "standins/runtime/runtime.h"

namespace korvan::runtime {

CDriverLibrary::CDriverLibrary(BindingSteps steps) {
    const MessageCallback callback = GetRuntime().pGetMessageCallback();
    if (!bIsCompatible()) throw std::runtime_error("The driver is not compatible with this runtime.");
    exports_.bExternalInitLibrary();
    if (!bAttach(steps)) {
        // The destructor does not run when a constructor throws, so the start-up is undone by
        // hand.
        exports_.ExternalTermLibrary();
        throw std::runtime_error("The driver cannot bind this runtime.");
    }
    exports_.CommandeComposante(ComponentCommand::SetMessageCallback, reinterpret_cast<uint64_t>(callback));
}

CDriverLibrary::~CDriverLibrary() {
    exports_.Execution(ExecutionCode::Detach, nullptr);
    exports_.ExternalTermLibrary();
}

std::u16string CDriverLibrary::GetMessageText(uint32_t number) const {
    constexpr uint32_t kCapacity = 4096;
    std::u16string text(kCapacity, u'\0');
    MessageRecord record{.number = number, .buffer = text.data(), .capacity = kCapacity};
    exports_.CommandeComposante(ComponentCommand::GetMessageText, reinterpret_cast<uint64_t>(&record));
    // Cuts the buffer down to what the driver reports as written.
    text.resize(record.written);
    return text;
}

// Both sides must agree: the driver accepts this interface version and reports one at least as
// high.
bool CDriverLibrary::bIsCompatible() const {
    uint32_t driverVersion = 0;
    return exports_.CheckVersion() == kModuleVersionNumber &&
           exports_.bDLLCompatible(CompatibilityKind::Check, kModuleInterfaceVersion, &driverVersion) &&
           driverVersion >= kModuleInterfaceVersion;
}

bool CDriverLibrary::bAttach(BindingSteps steps) const {
    void* const runtime = pGetRuntimeModule();
    AttachRecord record{.level = AttachRecord::kLevelWithOption,
                        .runtimeModule = steps.runtimeModule ? runtime : nullptr};
    // A step that is left out counts as passed, and the first refusal stops the rest.
    return (!steps.calculation ||
            exports_.bInitKLCalcFromVM(runtime, kRuntimeFunctionsVersion, kRuntimeFunctionsVersion)) &&
           (!steps.conversion ||
            exports_.bInitKLConvFromVM(runtime, kRuntimeFunctionsVersion, kRuntimeFunctionsVersion)) &&
           exports_.Execution(ExecutionCode::Attach, &record) != 0;
}

}  // namespace korvan::runtime
