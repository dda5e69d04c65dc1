// Libraries by name, over dlopen. A module handle is dlopen's.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/linux/native.h"

using namespace korvan::native;

namespace {

std::string ProgramPath() {
    char path[PATH_MAX];
    // readlink writes no terminator, so its count sets the length; its -1 on failure becomes an
    // empty path.
    return {path, static_cast<size_t>(std::max<ssize_t>(readlink("/proc/self/exe", path, sizeof path), 0))};
}

// Without a slash, rfind gives npos, and npos + 1 wraps to 0: the whole path is the name.
std::string_view FileNameOf(std::string_view path) { return path.substr(path.rfind('/') + 1); }

// core becomes core.so, core.DLL becomes core.so, and libcore.so.2 stays as it is. Only a dot in
// the file name counts, not one in a directory.
std::string LibraryPathOf(const char16_t* name) {
    std::string path = ToNativePath(name);
    const std::string_view file = FileNameOf(path);
    const size_t dot = file.rfind('.');
    if (dot == file.npos) return path + ".so";
    if (bEqualNoCase(file.substr(dot), ".dll")) path.replace(path.rfind('.'), path.npos, ".so");
    return path;
}

/// The path from which a library with this file name was loaded, or null.
const char* pFindLoaded(std::string_view fileName) {
    struct Search {
        std::string_view fileName;
        const char* path;
    } search{fileName, nullptr};
    dl_iterate_phdr(
        [](dl_phdr_info* library, size_t, void* data) -> int {
            auto& search = *static_cast<Search*>(data);
            if (bEqualNoCase(FileNameOf(library->dlpi_name), search.fileName)) search.path = library->dlpi_name;
            // A result other than 0 ends the walk at the first match.
            return search.path != nullptr;
        },
        &search);
    return search.path;
}

/// A bare file name means the library that is already loaded, else the one beside the program, else the system's.
std::string Locate(const char16_t* name) {
    std::string path = LibraryPathOf(name);
    if (path.find('/') != path.npos) return path;
    if (const char* loaded = pFindLoaded(path)) return loaded;
    std::string beside = ProgramPath();
    beside.replace(beside.rfind('/') + 1, beside.npos, path);
    return access(beside.c_str(), F_OK) == 0 ? beside : path;
}

HMODULE Open(const char16_t* name, int flags) noexcept {
    return FailOnShortMemory<HMODULE>(nullptr, [&] {
        // A null name asks dlopen for the program itself. RTLD_NOW makes a missing symbol fail
        // here, not at a later call.
        void* library = dlopen(name ? Locate(name).c_str() : nullptr, RTLD_NOW | RTLD_LOCAL | flags);
        return library ? static_cast<HMODULE>(library) : Fail<HMODULE>(ERROR_MOD_NOT_FOUND);
    });
}

}  // namespace

HMODULE LoadLibraryW(const char16_t* name) noexcept {
    return name ? Open(name, 0) : Fail<HMODULE>(ERROR_INVALID_PARAMETER);
}

HMODULE GetModuleHandleW(const char16_t* name) noexcept {
    const HMODULE module = Open(name, RTLD_NOLOAD);
    // RTLD_NOLOAD loads nothing, but a successful dlopen still adds a reference. It is given back,
    // so the handle lives only as long as another reference does, and the caller must not free it.
    if (module) dlclose(module);
    return module;
}

DWORD GetModuleFileNameW(HMODULE module, char16_t* path, DWORD size) noexcept {
    link_map* library = nullptr;
    if (module && dlinfo(module, RTLD_DI_LINKMAP, &library) != 0) return Fail(ERROR_MOD_NOT_FOUND);
    if (size == 0) return Fail(ERROR_INSUFFICIENT_BUFFER);
    return FailOnShortMemory<DWORD>(0, [&]() -> DWORD {
        // The program itself has an empty l_name, so its path comes from ProgramPath, as for a
        // null module.
        const std::u16string name = FromUtf8(library && *library->l_name ? library->l_name : ProgramPath());
        path[name.copy(path, size - 1)] = 0;
        // Ten units with a size of 10 are cut to nine and a terminator, and the answer is 10 with
        // the error set.
        return name.size() < size ? name.size() : Fail(ERROR_INSUFFICIENT_BUFFER, size);
    });
}

FARPROC GetProcAddress(HMODULE module, const char* name) noexcept {
    void* symbol = dlsym(module, name);
    return symbol ? reinterpret_cast<FARPROC>(symbol) : Fail<FARPROC>(ERROR_PROC_NOT_FOUND);
}

BOOL FreeLibrary(HMODULE module) noexcept { return module && dlclose(module) == 0 ? TRUE : Fail(ERROR_INVALID_HANDLE); }
