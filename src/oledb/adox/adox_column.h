// A column of a catalog's table, which must outlive it.
#pragma once

#include <cstdint>
#include <string_view>

#include "oledb/adox/adox_table.h"
#include "oledb/recordset/ado_column_info.h"

namespace korvan {

class CAdoxColumn final : public CAdoColumnInfo {
public:
    CAdoxColumn(CAdoxTable& table, ComPtr<ado::_Column> column) : table_(table), column_(std::move(column)) {}

    int32_t nGetDefinedSize() override;
    int32_t nGetNumericScale() override;
    int32_t nGetPrecision() override;
    /// False when it cannot be found out.
    bool bIsAutoIncrement() override;
    ado::DataTypeEnum nGetAdoType() override;
    /// ADOX numbers its attributes otherwise; the answer has the bits of a field.
    int32_t nGetAttributes() override;
    std::u16string_view pszGetTableName() override { return table_.GetName(); }
    CAdoConnection* pGetAdoConnection() override { return table_.pGetCatalogConnection(); }

private:
    enum class Naming { Table, TableAndColumn };

    void GetName() override;
    template <class Getter>
    auto Read(Getter getter, uint32_t site, Naming naming);

    CAdoxTable& table_;
    ComPtr<ado::_Column> column_;
};

}  // namespace korvan
