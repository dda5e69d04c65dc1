// The class registry, the task allocator and each thread's error information. There are no apartments: any thread may
// create and call any object.
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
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

/// This system has no registry of classes, and one server: ADO's, the library kv_ado.so beside this one. It is loaded
/// at the first class that nothing in the process has registered, and stays loaded; null when it is not there.
GetClassObjectFunction* pFindClassServer() {
    static GetClassObjectFunction* const getClassObject = []() -> GetClassObjectFunction* {
        Dl_info self{};
        if (!dladdr(reinterpret_cast<void*>(&CoCreateInstance), &self) || !self.dli_fname) return nullptr;
        std::string path = self.dli_fname;
        path.replace(path.rfind('/') + 1, path.npos, "kv_ado.so");
        void* server = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        return server ? reinterpret_cast<GetClassObjectFunction*>(dlsym(server, "DllGetClassObject")) : nullptr;
    }();
    return getClassObject;
}

/// The factory of a class that the server makes, registered so that later requests find it at once.
ComPtr<IUnknown> pFactoryFromServer(REFCLSID clsid) {
    GetClassObjectFunction* const getClassObject = pFindClassServer();
    ComPtr<IUnknown> factory;
    if (!getClassObject || FAILED(getClassObject(clsid, IID_IClassFactory, factory.pReceiveVoid()))) return nullptr;
    CClassRegistry::Instance().nAdd(clsid, factory.get());
    return factory;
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
