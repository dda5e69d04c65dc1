// A system library that is loaded for the length of a call, so that the driver does not import it.
#pragma once

#include "platform/win32.h"

namespace korvan {

class CSystemLibrary {
public:
    explicit CSystemLibrary(const char16_t* name) noexcept : module_(LoadLibraryW(name)) {}
    CSystemLibrary(const CSystemLibrary&) = delete;
    CSystemLibrary& operator=(const CSystemLibrary&) = delete;
    ~CSystemLibrary() {
        if (module_) FreeLibrary(module_);
    }

    /// Null when the library or the function is missing.
    template <class Function>
    Function* pFind(const char* name) const noexcept {
        return module_ ? pFindExport<Function>(module_, name) : nullptr;
    }

private:
    HMODULE module_;
};

}  // namespace korvan
