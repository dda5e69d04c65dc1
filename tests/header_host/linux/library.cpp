#include "../library.h"

#include <dlfcn.h>
#include <unistd.h>

namespace korvan {

void* pLoadDriverLibrary(std::string& failure) {
    char program[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    std::string path(program, length > 0 ? static_cast<size_t>(length) : 0);
    path = path.substr(0, path.rfind('/') + 1) + "kv270oldb64.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) failure = dlerror();
    return library;
}

/// The program's own symbols are dynamic, since it is linked to export them.
void* pGetProgramModule() { return dlopen(nullptr, RTLD_NOW); }

void* pFindExport(void* module, const char* name) { return dlsym(module, name); }

}  // namespace korvan
