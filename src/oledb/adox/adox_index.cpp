#include "oledb/adox/adox_index.h"

#include "oledb/adox/adox_column.h"
#include "oledb/adox/adox_members.h"

namespace korvan {

template <class Body>
auto CAdoxIndex::Read(uint32_t site, Body&& body) {
    return GuardAdo(pGetAdoConnection(), body, [&] { return table_.ReadFailure({ErrorSource::AdoxIndex, site}); });
}

ComPtr<ado::Columns> CAdoxIndex::pGetColumns() const { return ReadProperty(index_, &ado::_Index::get_Columns); }

std::u16string_view CAdoxIndex::pszGetName() {
    if (name_.empty()) name_ = Read(2, [&] { return ReadProperty(index_, &ado::_Index::get_Name); });
    return name_;
}

bool CAdoxIndex::bIsPrimaryKey() {
    if (pGetAdoConnection()->nGetDatabaseKind() == DBK_ORACLE) return false;
    return Read(3, [&] { return ReadProperty(index_, &ado::_Index::get_PrimaryKey) != VARIANT_FALSE; });
}

bool CAdoxIndex::bIsUnique() {
    return Read(4, [&] { return ReadProperty(index_, &ado::_Index::get_Unique) != VARIANT_FALSE; });
}

uint32_t CAdoxIndex::nGetColumnCount() {
    return Read(5, [&] { return nCountItems(pGetColumns()); });
}

Ref<CAdoxColumn> CAdoxIndex::pGetColumnAt(uint32_t position) {
    return MakeRef<CAdoxColumn>(table_, Read(6, [&] { return pGetItem<ado::_Column>(pGetColumns(), position); }));
}

}  // namespace korvan
