// ADOX's Catalog: the tables and views of a connection's data source, and the creation of a database.
#pragma once

#include "standins/ado/adox/tables.h"

namespace korvan::adostandin {

class CCatalogObject final : public CComObject<ado::_Catalog> {
public:
    CCatalogObject() : CComObject("Catalog") {}

    HRESULT get_Tables(ado::Tables** tables) override;
    /// Takes an open Connection object.
    HRESULT put_ActiveConnection(VARIANT connection) override;
    HRESULT get_Views(ado::Views** views) override;
    /// A new connection to the new database becomes the active one, and is the answer.
    HRESULT Create(BSTR connectionString, VARIANT* connection) override;
    HRESULT GetObjectOwner(BSTR name, ado::ObjectTypeEnum type, VARIANT typeId, BSTR* owner) override;

private:
    void Attach(const ComPtr<CConnectionObject>& connection);
    void RequireConnection() const { CatalogOf(connection_); }

    ComPtr<CConnectionObject> connection_;
    ComPtr<CTablesObject> tables_ = MakeObject<CTablesObject>();
    ComPtr<CViewsObject> views_ = MakeObject<CViewsObject>();
};

}  // namespace korvan::adostandin
