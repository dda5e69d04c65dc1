#include "oledb/adox/adox_table.h"

#include "oledb/adox/adox_column.h"
#include "oledb/adox/adox_index.h"
#include "oledb/adox/adox_members.h"

namespace korvan {

AdoFailure CAdoxTable::ReadFailure(ErrorPosition position, std::u16string_view column) {
    CatchErrors(nullptr, nullptr, [&] { GetName(); });
    return {ErrorId::PropertyRead, position, {name_}, name_, column};
}

template <class Body>
auto CAdoxTable::Read(uint32_t site, Body&& body) {
    return GuardAdo(pGetCatalogConnection(), body, [&] { return ReadFailure({ErrorSource::AdoxTable, site}); });
}

ComPtr<ado::Columns> CAdoxTable::pGetColumns() const { return ReadProperty(table_, &ado::_Table::get_Columns); }

ComPtr<ado::Indexes> CAdoxTable::pGetIndexes() const { return ReadProperty(table_, &ado::_Table::get_Indexes); }

std::u16string_view CAdoxTable::GetName() {
    if (!name_.empty()) return name_;
    GuardAdo(
        pGetCatalogConnection(), [&] { name_ = ReadProperty(table_, &ado::_Table::get_Name); },
        [] {
            return AdoFailure{ErrorId::PropertyRead, {ErrorSource::AdoxTable, 1}};
        });
    return name_;
}

CWideString CAdoxTable::GetTypeText() {
    return GuardAdo(
        pGetCatalogConnection(), [&] { return ReadProperty(table_, &ado::_Table::get_Type); },
        [&] {
            return AdoFailure{ErrorId::PropertyRead, {ErrorSource::AdoxTable, 2}, {name_}};
        });
}

uint32_t CAdoxTable::nGetColumnCount() {
    return Read(19, [&] { return nCountItems(pGetColumns()); });
}

Ref<CAdoxColumn> CAdoxTable::pGetColumnAt(uint32_t position) {
    return MakeRef<CAdoxColumn>(*this, Read(20, [&] { return pGetItem<ado::_Column>(pGetColumns(), position); }));
}

Ref<CAdoxColumn> CAdoxTable::pGetColumn(std::u16string_view name) {
    return MakeRef<CAdoxColumn>(*this, Read(21, [&] { return pGetItem<ado::_Column>(pGetColumns(), name); }));
}

uint32_t CAdoxTable::nGetIndexCount() {
    const auto describe = [&] {
        AdoFailure failure = ReadFailure({ErrorSource::AdoxTable, 26});
        failure.args = {catalog_->pszGetDataSource()};
        return failure;
    };
    return GuardAdo(
        pGetCatalogConnection(), [&] { return nCountItems(pGetIndexes()); }, describe);
}

Ref<CAdoxIndex> CAdoxTable::pGetIndexAt(uint32_t position) {
    return MakeRef<CAdoxIndex>(*this, Read(27, [&] { return pGetItem<ado::_Index>(pGetIndexes(), position); }));
}

}  // namespace korvan
