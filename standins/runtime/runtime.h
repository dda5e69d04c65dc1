// The stand-in runtime, as the program that acts as a host reaches it.
//
// The first use loads it for the rest of the process, and binds it to the program's own copy of the string and value
// classes that host and driver share. Call it before making one of those.
#pragma once

#include "standins/runtime/runtime_control.h"

namespace korvan::runtime {

/// The module handle that a driver is given.
void* pGetRuntimeModule();

IRuntimeControl& GetRuntime();

}  // namespace korvan::runtime
