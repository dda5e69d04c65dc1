#include "standins/runtime/loaded_module.h"

#include <stdexcept>

#include "platform/win32.h"

namespace korvan::runtime {

CLoadedModule::CLoadedModule(std::string_view name)
    : name_(name), handle_(LoadLibraryW((std::u16string(name.begin(), name.end()) + kLibraryExtension).c_str())) {
    if (!handle_) throw std::runtime_error("The library " + name_ + " cannot be loaded.");
}

CLoadedModule::~CLoadedModule() { FreeLibrary(static_cast<HMODULE>(handle_)); }

void* CLoadedModule::pGetAddress(const char* name) const {
    const FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name);
    if (!address) throw std::runtime_error("The library " + name_ + " does not export " + name + ".");
    return reinterpret_cast<void*>(address);
}

}  // namespace korvan::runtime
