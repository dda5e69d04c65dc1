// An index of a catalog's table, which must outlive it. Operations that ask ADOX raise module errors.
#pragma once

#include <cstdint>
#include <string_view>

#include "oledb/adox/adox_table.h"

namespace korvan {

class CAdoxIndex final : public CKVUnknown {
public:
    CAdoxIndex(CAdoxTable& table, ComPtr<ado::_Index> index) : table_(table), index_(std::move(index)) {}

    std::u16string_view pszGetName();
    /// Never true through Oracle's own provider.
    bool bIsPrimaryKey();
    bool bIsUnique();
    uint32_t nGetColumnCount();
    /// It says what the index knows of the column, which may be no more than its name.
    Ref<CAdoxColumn> pGetColumnAt(uint32_t position);

    std::u16string_view GetTableName() { return table_.GetName(); }
    CAdoConnection* pGetAdoConnection() const { return table_.pGetCatalogConnection(); }

private:
    template <class Body>
    auto Read(uint32_t site, Body&& body);
    ComPtr<ado::Columns> pGetColumns() const;

    CAdoxTable& table_;
    ComPtr<ado::_Index> index_;
    CWideString name_;
};

}  // namespace korvan
