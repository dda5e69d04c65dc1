#include "../library.h"

#include <windows.h>

namespace korvan {

void* pLoadDriverLibrary(std::string& failure) {
    HMODULE library = LoadLibraryW(L"kv270oldb64.dll");
    if (!library) failure = "LoadLibrary failed with error " + std::to_string(GetLastError());
    return library;
}

void* pGetProgramModule() { return GetModuleHandleW(nullptr); }

void* pFindExport(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

}  // namespace korvan
