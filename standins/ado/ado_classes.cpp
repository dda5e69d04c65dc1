#include "standins/ado/ado_classes.h"

#include "standins/ado/adox/catalog.h"
#include "standins/ado/com/class_registration.h"
#include "standins/ado/enumerator/enumerator.h"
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
    CBackendRegistration provider{kDefaultProvider, odbc, "OLE DB provider for ODBC drivers"};
    CClassRegistration connection{ado::CLSID_Connection, "Connection", pCreate<CConnectionObject, ado::_Connection>};
    CClassRegistration command{ado::CLSID_Command, "Command", pCreate<CCommandObject, ado::_Command>};
    CClassRegistration recordset{ado::CLSID_Recordset, "Recordset", pCreate<CRecordsetObject, ado::_Recordset>};
    CClassRegistration catalog{ado::CLSID_Catalog, "Catalog", pCreate<CCatalogObject, ado::_Catalog>};
    CClassRegistration table{ado::CLSID_Table, "Table", pCreate<CTableObject, ado::_Table>};
    CClassRegistration column{ado::CLSID_Column, "Column", pCreate<CColumnObject, ado::_Column>};
    CClassRegistration index{ado::CLSID_Index, "Index", pCreate<CIndexObject, ado::_Index>};
    CClassRegistration enumerator{ado::CLSID_OLEDB_ENUMERATOR, "Enumerator",
                                  pCreate<CEnumeratorObject, ado::ISourcesRowset>};
};

CAdoClasses::CAdoClasses() : registrations_(std::make_unique<Registrations>()) {}

CAdoClasses::~CAdoClasses() = default;

}  // namespace korvan::adostandin
