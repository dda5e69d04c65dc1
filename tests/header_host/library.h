// How this host finds libraries and their exports: the one part of it that differs by platform.
#pragma once

#include <string>

namespace korvan {

/// The driver's library, which stands beside this program, or null; `failure` then says why.
void* pLoadDriverLibrary(std::string& failure);
/// The module that the driver binds the runtime from: this program, which exports the runtime's functions.
void* pGetProgramModule();
/// Null when the module has no such export.
void* pFindExport(void* module, const char* name);

}  // namespace korvan
