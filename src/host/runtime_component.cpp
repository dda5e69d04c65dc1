#include "host/runtime_component.h"

#include <optional>

#include "foundation/errors/messages.h"
#include "foundation/runtime_services.h"
#include "host/runtime_binding.h"

namespace korvan {
namespace {

/// Stands for the driver while the runtime has it attached. The driver has nothing to do on a notification, and its
/// answers to the runtime's queries are fixed.
struct CRuntimeComponent {
    void* runtimeModule = nullptr;
};

std::optional<CRuntimeComponent> gRuntimeComponent;
uint32_t gRuntimeAttachCount = 0;

bool bBindRuntimeComponent(CRuntimeComponent& component, void* runtimeModule, uint64_t option) {
    if (!runtimeModule) return true;
    component.runtimeModule = runtimeModule;
    if (!bBindHostServices(runtimeModule)) return false;
    if (option == 0) RequestRuntimeServices({7});
    RequestRuntimeServices({1, 5, 3, 4, 8});
    return true;
}

bool bAttach(const AttachRecord* record) {
    if (!record) return false;
    if (!gRuntimeComponent) {
        const uint64_t option = record->level >= AttachRecord::kLevelWithOption ? record->option : 0;
        if (!bBindRuntimeComponent(gRuntimeComponent.emplace(), record->runtimeModule, option)) {
            // Left in place, it would make the next attach succeed with nothing bound.
            FreeRuntimeComponent();
            return false;
        }
    }
    ++gRuntimeAttachCount;
    return true;
}

void Detach() {
    if (gRuntimeAttachCount > 0) --gRuntimeAttachCount;
    if (gRuntimeAttachCount == 0) FreeRuntimeComponent();
}

uint64_t nAnswerQuery4963() {
    constexpr uint64_t kYes = 1, kNo = 2;
    return !gErrorService || gRuntimeComponent ? kYes : kNo;
}

uint32_t nCopyMessage(MessageRecord* record) {
    if (!record) return 0;
    record->written = nGetMessageText(MessageId{record->number}, record->buffer, record->capacity);
    return record->written;
}

}  // namespace

uint64_t nExecuteRuntimeCall(ExecutionCode code, void* argument) noexcept {
    switch (code) {
        case ExecutionCode::Attach: return bAttach(static_cast<const AttachRecord*>(argument));
        case ExecutionCode::Detach: Detach(); return 1;
        case ExecutionCode::SetTextService:
            // The names that the driver has filed were compared by the service it has; it cannot do without one.
            if (argument) gTextService = static_cast<ITextService*>(argument);
            return 1;
        case ExecutionCode::Notify4879:
        case ExecutionCode::Notify5684:
        case ExecutionCode::Notify5864: return 1;
        case ExecutionCode::Query4963: return nAnswerQuery4963();
        case ExecutionCode::Query5238: return 0;
    }
    return 0;
}

int64_t nRunComponentCommand(ComponentCommand command, uint64_t argument) noexcept {
    switch (command) {
        case ComponentCommand::SetMessageCallback:
            gMessageCallback = reinterpret_cast<MessageCallback>(argument);
            return 1;
        case ComponentCommand::GetMessageText: return nCopyMessage(reinterpret_cast<MessageRecord*>(argument));
        case ComponentCommand::GetMessageKind: return nGetMessageAttribute(MessageId{static_cast<uint32_t>(argument)});
    }
    return 0;
}

void FreeRuntimeComponent() noexcept { gRuntimeComponent.reset(); }

}  // namespace korvan
