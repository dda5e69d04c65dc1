// The driver as a component of the runtime: attach and detach, notifications and commands.
#pragma once

#include <cstdint>

#include "korvan/exports.h"

namespace korvan {

/// Carries out a call of the `Execution` export. An unknown code answers 0.
uint64_t nExecuteRuntimeCall(ExecutionCode code, void* argument) noexcept;

/// Carries out a call of the `CommandeComposante` export. An unknown command answers 0.
int64_t nRunComponentCommand(ComponentCommand command, uint64_t argument) noexcept;

/// Ends the attachment, so that the next attach binds again. The count of attaches stays.
void FreeRuntimeComponent() noexcept;

}  // namespace korvan
