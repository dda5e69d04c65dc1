#include "oledb/adox/adox_catalog.h"

#include "oledb/adox/adox_column.h"
#include "oledb/adox/adox_members.h"
#include "oledb/adox/adox_table.h"
#include "oledb/adox/adox_view.h"

namespace korvan {

CAdoxCatalog::CAdoxCatalog() = default;

CAdoxCatalog::~CAdoxCatalog() = default;

void CAdoxCatalog::SetConnection(CAdoConnection* connection) { connection_ = connection; }

std::u16string_view CAdoxCatalog::pszGetDataSource() const {
    return connection_ ? connection_->pszGetDataSource() : u"";
}

AdoFailure CAdoxCatalog::FailureAt(uint32_t site, ErrorId id) const {
    return {id, {ErrorSource::AdoxCatalog, site}, {pszGetDataSource()}};
}

template <class Body>
auto CAdoxCatalog::Guard(uint32_t site, Body&& body, ErrorId id) {
    return GuardAdo(connection_.get(), body, [&] { return FailureAt(site, id); });
}

ComPtr<ado::_Catalog> CAdoxCatalog::pCreateCatalogObject(uint32_t site, ErrorId id) const {
    ComPtr<ado::_Catalog> catalog;
    const auto describe = [&] { return FailureAt(site, id); };
    const HRESULT result = GuardAdo(
        connection_.get(), [&] { return catalog.CreateInstance(ado::CLSID_Catalog); }, describe);
    if (result != S_OK) ThrowHresultError(describe(), result);
    return catalog;
}

ComPtr<ado::Tables> CAdoxCatalog::pGetTables() const { return ReadProperty(catalog_, &ado::_Catalog::get_Tables); }

ComPtr<ado::Views> CAdoxCatalog::pGetViews() const { return ReadProperty(catalog_, &ado::_Catalog::get_Views); }

void CAdoxCatalog::OpenOnConnection(CAdoConnection& connection, bool createIfMissing) {
    SetConnection(&connection);
    Open(createIfMissing);
}

void CAdoxCatalog::Open(bool createIfMissing) {
    if (const std::optional<_com_error> failure = connection_->ConnectAdoConnectionOrReport()) {
        if (failure->Error() != E_FAIL || !createIfMissing) {
            throw MakeComError({ErrorId::ConnectionOpen,
                                {ErrorSource::AdoxCatalog, 1},
                                {pszGetDataSource(), connection_->pszGetName()}},
                               *failure, connection_.get());
        }
        CreateDatabase();
    }
    Attach();
}

void CAdoxCatalog::CreateDatabase() {
    const ComPtr<ado::_Catalog> creator = pCreateCatalogObject(2, ErrorId::DatabaseCreate);
    const CWideString connectionString = connection_->BuildConnectionString();
    const auto create = [&] {
        CheckAdo(creator, creator->Create(CBstr(connectionString).get(), CVariant().pReceive()));
    };
    Guard(3, create, ErrorId::DatabaseCreate);
    connection_->ConnectAdoConnection();
}

void CAdoxCatalog::Attach() {
    catalog_.Reset();
    connection_->ConnectAdoConnection();
    const ComPtr<ado::_Catalog> catalog = pCreateCatalogObject(4, ErrorId::PropertyRead);
    Guard(5, [&] { CheckAdo(catalog, catalog->put_ActiveConnection(connection_->GetConnectionVariant())); });
    catalog_ = catalog;
}

uint32_t CAdoxCatalog::nGetTableCount() {
    return Guard(6, [&] { return nCountItems(pGetTables()); });
}

Ref<CAdoxTable> CAdoxCatalog::pGetTableAt(uint32_t position) {
    return MakeRef<CAdoxTable>(*this, Guard(7, [&] { return pGetItem<ado::_Table>(pGetTables(), position); }));
}

Ref<CAdoxTable> CAdoxCatalog::pGetTable(std::u16string_view name) {
    return MakeRef<CAdoxTable>(*this, Guard(8, [&] { return pGetItem<ado::_Table>(pGetTables(), name); }));
}

bool CAdoxCatalog::bTableExists(std::u16string_view name, bool raiseIfMissing) {
    try {
        pGetTable(name);
        return true;
    } catch (_CXErrorModule17& error) {
        if (!ado::bIsError(error.nGetItemNumber(EIT_ADOCODE), ado::adErrItemNotFound)) throw;
        if (!raiseIfMissing) return false;
        error.AddError(ErrorId::CatalogTableMissing, {name});
        throw;
    }
}

uint32_t CAdoxCatalog::nGetViewCount() {
    return Guard(11, [&] { return nCountItems(pGetViews()); });
}

Ref<CAdoxView> CAdoxCatalog::pGetViewAt(uint32_t position) {
    return MakeRef<CAdoxView>(*this, Guard(9, [&] { return pGetItem<ado::View>(pGetViews(), position); }));
}

CWideString CAdoxCatalog::GetObjectOwner(ado::ObjectTypeEnum type, std::u16string_view name) {
    CBstr owner;
    Guard(12, [&] {
        CheckAdo(catalog_, catalog_->GetObjectOwner(CBstr(name).get(), type, CVariant::Missing(), owner.pReceive()));
    });
    return owner.view();
}

void CAdoxCatalog::AppendTable(CAdoxTable& table, std::u16string_view columnName, eItemType itemType) {
    const std::u16string_view name = table.GetName();
    const auto append = [&] {
        const ComPtr<ado::Tables> tables = pGetTables();
        CheckAdo(tables, tables->Append(CVariant::FromDispatch(table.GetInterface().get())));
    };
    GuardAdo(connection_.get(), append, [&](HRESULT result) -> AdoFailure {
        if (result != ado::kDbBadType && result != ado::kDbBadPrecision) {
            return {.id = ErrorId::TableChange,
                    .position = {ErrorSource::AdoxCatalog, 18},
                    .args = {name},
                    .table = name,
                    .item = columnName,
                    .unexpectedSite = 25};
        }
        return {ErrorId::ColumnTypeRefused,
                {ErrorSource::AdoxCatalog, 19},
                {name, columnName},
                name,
                columnName,
                MessageId::ColumnTypeDetail,
                {name, columnName, itemType, table.pGetColumnAt(0)->nGetAdoType()}};
    });
}

DropResult CAdoxCatalog::nDeleteTable(std::u16string_view name) {
    const auto drop = [&] {
        const ComPtr<ado::Tables> tables = pGetTables();
        const HRESULT result = tables->Delete(ItemIndex(name));
        if (ado::bIsError(result, ado::adErrItemNotFound) || result == ado::kDbNoTable) return DropResult::NoSuchTable;
        CheckAdo(tables, result);
        return DropResult::Dropped;
    };
    return GuardAdo(connection_.get(), drop, [&] {
        return AdoFailure{.id = ErrorId::TableChange,
                          .position = {ErrorSource::AdoxCatalog, 17},
                          .args = {name},
                          .table = name,
                          .unexpectedSite = 26};
    });
}

}  // namespace korvan
