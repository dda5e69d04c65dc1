#include "standins/ado/adox/catalog.h"

namespace korvan::adostandin {

void CCatalogObject::Attach(const ComPtr<CConnectionObject>& connection) {
    CatalogOf(connection);
    connection_ = connection;
    SetErrorLog(connection->errorLog());
    tables_->Bind({connection});
    views_->Bind({connection});
}

HRESULT CCatalogObject::get_Tables(ado::Tables** tables) {
    return Get("get_Tables", tables, [&] {
        RequireConnection();
        return tables_;
    });
}

HRESULT CCatalogObject::put_ActiveConnection(VARIANT connection) {
    return Call(
        "put_ActiveConnection", [&] { Attach(pObjectOf<CConnectionObject>(connection)); }, connection);
}

HRESULT CCatalogObject::get_Views(ado::Views** views) {
    return Get("get_Views", views, [&] {
        RequireConnection();
        return views_;
    });
}

HRESULT CCatalogObject::Create(BSTR connectionString, VARIANT* connection) {
    const auto create = [&] {
        const CConnectionString keywords(ToUtf8(connectionString));
        CBackendRegistration::Find(keywords).CreateDatabase(keywords);
        const ComPtr<CConnectionObject> created = MakeObject<CConnectionObject>();
        created->Connect(keywords);
        Attach(created);
        return CVariant::FromDispatch(created.get());
    };
    return Get("Create", connection, create, connectionString);
}

HRESULT CCatalogObject::GetObjectOwner(BSTR name, ado::ObjectTypeEnum type, VARIANT typeId, BSTR* owner) {
    const auto find = [&] {
        CCatalogBackend& catalog = CatalogOf(connection_);
        return NewBstr(catalog.Owner(tables_->pFind(CVariant::FromText(BstrView(name)))->name()));
    };
    return Get("GetObjectOwner", owner, find, name, type, typeId);
}

}  // namespace korvan::adostandin
