#include "standins/ado/ado_classes.h"

#include "standins/ado/com/class_registration.h"
#include "standins/ado/objects/command.h"
#include "standins/ado/objects/connection.h"
#include "standins/ado/objects/recordset.h"
#include "standins/ado/odbc/odbc_backend.h"

namespace korvan::adostandin {
namespace {

class CComInitialization {
public:
    CComInitialization() : result_(CoInitialize(nullptr)) {}
    ~CComInitialization() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }

private:
    HRESULT result_;
};

template <class Object, class Interface>
ComPtr<IUnknown> pCreate() {
    return ComPtr<Interface>(MakeObject<Object>());
}

}  // namespace

struct CAdoClasses::Registrations {
    CComInitialization com;
    COdbcBackend odbc;
    CBackendRegistration provider{kDefaultProvider, odbc};
    CClassRegistration connection{ado::CLSID_Connection, "Connection", pCreate<CConnectionObject, ado::_Connection>};
    CClassRegistration command{ado::CLSID_Command, "Command", pCreate<CCommandObject, ado::_Command>};
    CClassRegistration recordset{ado::CLSID_Recordset, "Recordset", pCreate<CRecordsetObject, ado::_Recordset>};
};

CAdoClasses::CAdoClasses() : registrations_(std::make_unique<Registrations>()) {}

CAdoClasses::~CAdoClasses() = default;

}  // namespace korvan::adostandin
