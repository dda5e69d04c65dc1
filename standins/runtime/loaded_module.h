// A library that a host has loaded from the folder of its program.
#pragma once

#include <string>
#include <string_view>

namespace korvan::runtime {

class CLoadedModule {
public:
    /// `name` has no extension. Throws std::runtime_error when the library cannot be loaded.
    explicit CLoadedModule(std::string_view name);
    CLoadedModule(const CLoadedModule&) = delete;
    CLoadedModule& operator=(const CLoadedModule&) = delete;
    ~CLoadedModule();

    void* handle() const { return handle_; }

    /// Throws std::runtime_error when the library has no such export.
    template <class Function>
    Function& GetExport(const char* name) const {
        return *reinterpret_cast<Function*>(pGetAddress(name));
    }

private:
    void* pGetAddress(const char* name) const;

    std::string name_;
    void* handle_;
};

}  // namespace korvan::runtime
