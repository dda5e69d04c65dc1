// A table of a catalog, or one that is being created. Keep it while you use the columns and indexes that it hands out.
#pragma once

#include <cstdint>
#include <string_view>

#include "oledb/adox/adox_catalog_item.h"

namespace korvan {

class CAdoxColumn;
class CAdoxIndex;
class IColumnDesc;

class CAdoxTable final : public CAdoxCatalogItem {
public:
    /// Without `table`, go on with InitNew.
    explicit CAdoxTable(CAdoxCatalog& catalog, ComPtr<ado::_Table> table = nullptr)
        : CAdoxCatalogItem(catalog), table_(std::move(table)) {}

    const ComPtr<ado::_Table>& GetInterface() const { return table_; }

    std::u16string_view GetName() override;
    CWideString GetTypeText() override;
    CWideString GetOwnerName() override { return catalog_->GetObjectOwner(ado::adPermObjTable, GetName()); }

    uint32_t nGetColumnCount();
    Ref<CAdoxColumn> pGetColumnAt(uint32_t position);
    Ref<CAdoxColumn> pGetColumn(std::u16string_view name);
    uint32_t nGetIndexCount();
    Ref<CAdoxIndex> pGetIndexAt(uint32_t position);

    /// The failure to read something of this table or of its parts.
    AdoFailure ReadFailure(ErrorPosition position, std::u16string_view column = {});

    // Creating (adox_table_creation.cpp).

    void InitNew(std::u16string_view name);
    /// Gives the column the first data type that the provider takes. The table is created with its first column.
    void AddColumn(IColumnDesc& item);
    void AddIndex(IColumnDesc& key);
    /// Whether this object has created the table in the data source.
    bool bIsAppended() const { return appended_; }

private:
    using Column = ComPtr<ado::_Column>;

    template <class Body>
    auto Read(uint32_t site, Body&& body);
    ComPtr<ado::Columns> pGetColumns() const;
    ComPtr<ado::Indexes> pGetIndexes() const;

    AdoFailure ChangeFailure(ErrorId id, uint32_t site, IColumnDesc& item) const;
    template <class Body>
    auto Change(const AdoFailure& failure, Body&& body);
    template <class Interface>
    ComPtr<Interface> pCreateObject(REFCLSID clsid, const AdoFailure& failure);
    void SetColumnNameAndSize(const Column& column, IColumnDesc& item);
    void SetAutoIncrement(const Column& column, IColumnDesc& item);
    void SetColumnNullable(const Column& column, IColumnDesc& item);
    void SetColumnPrecision(const Column& column, ado::DataTypeEnum type, IColumnDesc& item);
    void AppendColumnAs(const Column& column, ado::DataTypeEnum type, IColumnDesc& item);
    void AppendToCatalog(IColumnDesc& item);
    void AddIndexColumn(const ComPtr<ado::_Index>& index, IColumnDesc& item);

    ComPtr<ado::_Table> table_;
    bool appended_ = false;
};

}  // namespace korvan
