#include "standins/ado/com/class_registration.h"

namespace korvan::adostandin {
namespace {

class CClassFactory final : public CUnknownObject<IClassFactory> {
public:
    CClassFactory(const char* objectName, CClassRegistration::Create create)
        : CUnknownObject(objectName), create_(create) {}

    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return Call("CreateInstance", [&] { CheckCom(create_()->QueryInterface(iid, object)); });
    }

    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    CClassRegistration::Create create_;
};

}  // namespace

ComPtr<IClassFactory> pMakeClassFactory(const char* objectName, CClassRegistration::Create create) {
    return MakeObject<CClassFactory>(objectName, create);
}

CClassRegistration::CClassRegistration(REFCLSID clsid, const char* objectName, Create create) {
    const ComPtr<IClassFactory> factory = pMakeClassFactory(objectName, create);
    CheckCom(CoRegisterClassObject(clsid, factory.get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_));
}

CClassRegistration::~CClassRegistration() { CoRevokeClassObject(cookie_); }

}  // namespace korvan::adostandin
