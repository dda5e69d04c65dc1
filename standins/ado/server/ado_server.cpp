// The stand-in as a library of its own, kv_ado, which serves ADO's classes as an in-process server does: to whoever
// asks for the factory of one. Where a system has no ADO, a host that uses the driver needs nothing else of it.
#include "standins/ado/ado_classes.h"

using namespace korvan;
using namespace korvan::adostandin;

namespace {

/// Made at the first request. The library is never unloaded (`DllCanUnloadNow`), so they serve until the process ends.
void ServeProviders() { [[maybe_unused]] static const auto* providers = new CAdoProviders; }

}  // namespace

KV_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object);
KV_EXPORT HRESULT DllCanUnloadNow();

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    for (const AdoClass& adoClass : AdoClassList()) {
        if (adoClass.clsid != clsid) continue;
        try {
            ServeProviders();
            return pMakeClassFactory(adoClass.name, adoClass.create)->QueryInterface(iid, object);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (const _com_error& error) {
            return error.Error();
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DllCanUnloadNow() { return S_FALSE; }
