// The class registry, the task allocator and each thread's error information. There are no apartments: any thread may
// create and call any object.
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com.h"
#include "platform/linux/native.h"

using namespace korvan;

namespace {

/// A factory is never released under the lock, since that may run any code.
class CClassRegistry {
public:
    /// It is never destroyed: static objects of other libraries may revoke their classes after ours are gone.
    static CClassRegistry& Instance() {
        static auto* registry = new CClassRegistry;
        return *registry;
    }

    DWORD nAdd(REFCLSID clsid, IUnknown* factory) {
        const std::lock_guard lock(mutex_);
        classes_.push_back({++lastCookie_, clsid, factory});
        return lastCookie_;
    }

    ComPtr<IUnknown> pTake(DWORD cookie) {
        const std::lock_guard lock(mutex_);
        const auto found = std::find_if(classes_.begin(), classes_.end(), [&](auto& c) { return c.cookie == cookie; });
        if (found == classes_.end()) return nullptr;
        ComPtr<IUnknown> factory = std::move(found->factory);
        classes_.erase(found);
        return factory;
    }

    ComPtr<IUnknown> pFind(REFCLSID clsid) {
        const std::lock_guard lock(mutex_);
        const auto found = std::find_if(classes_.rbegin(), classes_.rend(), [&](auto& c) { return c.clsid == clsid; });
        return found == classes_.rend() ? nullptr : found->factory;
    }

private:
    struct Registration {
        DWORD cookie;
        CLSID clsid;
        ComPtr<IUnknown> factory;
    };

    std::mutex mutex_;
    std::vector<Registration> classes_;
    DWORD lastCookie_ = 0;
};

using GetClassObjectFunction = HRESULT(REFCLSID clsid, REFIID iid, void** object);

/// This system has no registry of classes. In its place, the file com_servers beside this library names, a line each,
/// the libraries beside it that serve classes in the process. They are loaded at the first class that nothing in the
/// process has registered, and stay loaded; one that cannot be loaded is left out.
const std::vector<GetClassObjectFunction*>& ClassServers() {
    static const std::vector<GetClassObjectFunction*> servers = [] {
        std::vector<GetClassObjectFunction*> found;
        Dl_info self{};
        if (!dladdr(reinterpret_cast<void*>(&CoCreateInstance), &self) || !self.dli_fname) return found;
        const std::string folder(self.dli_fname, std::string_view(self.dli_fname).rfind('/') + 1);
        std::ifstream list(folder + "com_servers");
        for (std::string name; std::getline(list, name);) {
            if (name.empty() || name.find('/') != name.npos) continue;
            void* server = dlopen((folder + name).c_str(), RTLD_NOW | RTLD_LOCAL);
            if (void* function = server ? dlsym(server, "DllGetClassObject") : nullptr)
                found.push_back(reinterpret_cast<GetClassObjectFunction*>(function));
        }
        return found;
    }();
    return servers;
}

/// The factory of the first server that makes the class, registered so that later requests find it at once.
ComPtr<IUnknown> pFactoryFromServer(REFCLSID clsid) {
    for (GetClassObjectFunction* getClassObject : ClassServers()) {
        ComPtr<IUnknown> factory;
        if (FAILED(getClassObject(clsid, IID_IClassFactory, factory.pReceiveVoid()))) continue;
        CClassRegistry::Instance().nAdd(clsid, factory.get());
        return factory;
    }
    return nullptr;
}

thread_local uint32_t gInitializations = 0;
thread_local ComPtr<IErrorInfo> gErrorInfo;

}  // namespace

HRESULT CoInitialize(void*) noexcept { return gInitializations++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() noexcept {
    if (gInitializations > 0) --gInitializations;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD, DWORD, DWORD* cookie) noexcept {
    if (!factory || !cookie) return E_INVALIDARG;
    return native::FailOnShortMemory(E_OUTOFMEMORY, [&] {
        *cookie = CClassRegistry::Instance().nAdd(clsid, factory);
        return S_OK;
    });
}

HRESULT CoRevokeClassObject(DWORD cookie) noexcept {
    return CClassRegistry::Instance().pTake(cookie) ? S_OK : E_INVALIDARG;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    ComPtr<IUnknown> registered = CClassRegistry::Instance().pFind(clsid);
    if (!registered)
        registered = native::FailOnShortMemory<ComPtr<IUnknown>>(nullptr, [&] { return pFactoryFromServer(clsid); });
    if (!registered) return REGDB_E_CLASSNOTREG;
    ComPtr<IClassFactory> factory;
    const HRESULT result = registered.QueryInterface(factory);
    return FAILED(result) ? result : factory->CreateInstance(outer, iid, object);
}

// An object in the process runs from its creation.
HRESULT OleRun(IUnknown* object) noexcept { return object ? S_OK : E_INVALIDARG; }

void* CoTaskMemAlloc(size_t size) noexcept { return std::malloc(size); }

void CoTaskMemFree(void* memory) noexcept { std::free(memory); }

HRESULT GetErrorInfo(ULONG, IErrorInfo** info) noexcept {
    if (!info) return E_INVALIDARG;
    *info = gErrorInfo.pDetach();
    return *info ? S_OK : S_FALSE;
}

HRESULT SetErrorInfo(ULONG, IErrorInfo* info) noexcept {
    gErrorInfo = info;
    return S_OK;
}
