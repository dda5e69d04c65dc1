#include "standins/ado/ado_classes.h"

#include <vector>

#include "standins/ado/adox/catalog.h"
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

constexpr AdoClass kAdoClasses[] = {
    {ado::CLSID_Connection, "Connection", pCreate<CConnectionObject, ado::_Connection>},
    {ado::CLSID_Command, "Command", pCreate<CCommandObject, ado::_Command>},
    {ado::CLSID_Recordset, "Recordset", pCreate<CRecordsetObject, ado::_Recordset>},
    {ado::CLSID_Catalog, "Catalog", pCreate<CCatalogObject, ado::_Catalog>},
    {ado::CLSID_Table, "Table", pCreate<CTableObject, ado::_Table>},
    {ado::CLSID_Column, "Column", pCreate<CColumnObject, ado::_Column>},
    {ado::CLSID_Index, "Index", pCreate<CIndexObject, ado::_Index>},
    {ado::CLSID_OLEDB_ENUMERATOR, "Enumerator", pCreate<CEnumeratorObject, ado::ISourcesRowset>},
};

}  // namespace

std::span<const AdoClass> AdoClassList() { return kAdoClasses; }

struct CAdoProviders::Backends {
    COdbcBackend odbc;
    CBackendRegistration provider{kDefaultProvider, odbc, "OLE DB provider for ODBC drivers"};
};

CAdoProviders::CAdoProviders() : backends_(std::make_unique<Backends>()) {}

CAdoProviders::~CAdoProviders() = default;

struct CAdoClasses::Registrations {
    CComInitialization com;
    CAdoProviders providers;
    std::vector<std::unique_ptr<CClassRegistration>> classes;
};

CAdoClasses::CAdoClasses() : registrations_(std::make_unique<Registrations>()) {
    for (const AdoClass& adoClass : kAdoClasses) {
        registrations_->classes.push_back(
            std::make_unique<CClassRegistration>(adoClass.clsid, adoClass.name, adoClass.create));
    }
}

CAdoClasses::~CAdoClasses() = default;

}  // namespace korvan::adostandin
