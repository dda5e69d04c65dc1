// ADOX's Table and View, and the Tables and Views of a catalogue.
#pragma once

#include <string>

#include "standins/ado/adox/columns.h"
#include "standins/ado/adox/indexes.h"

namespace korvan::adostandin {

class CTableObject final : public CComObject<ado::_Table> {
public:
    explicit CTableObject(TableEntry entry = {"", kPlainTableType});

    const std::string& name() const { return entry_.name; }

    /// Makes this the table of its name in the connection's data source.
    void Bind(const ComPtr<CConnectionObject>& connection);
    /// Creates the table, with the columns that it has so far, and binds it.
    void Create(const ComPtr<CConnectionObject>& connection);

    HRESULT get_Columns(ado::Columns** columns) override;
    HRESULT get_Name(BSTR* name) override;
    HRESULT put_Name(BSTR name) override;
    HRESULT get_Type(BSTR* type) override;
    HRESULT get_Indexes(ado::Indexes** indexes) override;
    HRESULT get_Keys(ado::Keys** keys) override;
    HRESULT putref_ParentCatalog(ado::_Catalog* catalog) override;

private:
    TableEntry entry_;
    bool bound_ = false;
    ComPtr<CColumnsObject> columns_ = MakeObject<CColumnsObject>();
    ComPtr<CIndexesObject> indexes_ = MakeObject<CIndexesObject>();
    ComPtr<CKeysObject> keys_ = MakeObject<CKeysObject>();
};

/// As in ADOX, the views are among the tables too.
class CTablesObject final : public CCachedCollection<ado::Tables, ado::_Table, CTableObject> {
public:
    CTablesObject() : CCachedCollection("Tables") {}

    /// The table that a name or position stands for. A name that is not known is looked for in the data source again.
    ComPtr<CTableObject> pFind(const VARIANT& index);

    HRESULT get_Item(VARIANT index, ado::_Table** table) override;
    HRESULT Append(VARIANT item) override;
    HRESULT Delete(VARIANT index) override;

private:
    Items Load() override;
    ComPtr<CTableObject> pFindKnown(std::string_view name);
};

class CViewObject final : public CComObject<ado::View> {
public:
    explicit CViewObject(std::string name) : CComObject("View"), name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    HRESULT get_Name(BSTR* name) override;

private:
    std::string name_;
};

class CViewsObject final : public CCachedCollection<ado::Views, ado::View, CViewObject> {
public:
    CViewsObject() : CCachedCollection("Views") {}

private:
    Items Load() override;
};

}  // namespace korvan::adostandin
