// ADOX's Column, and the Columns of a table, an index or a key.
#pragma once

#include <string>

#include "platform/ado/adox.h"
#include "standins/ado/adox/cached_collection.h"
#include "standins/ado/com/properties.h"

namespace korvan::adostandin {

class CColumnObject final : public CComObject<ado::_Column> {
public:
    /// A new column. It has no provider properties until it is given a parent catalogue.
    CColumnObject();
    /// A column of the data source, which cannot be changed.
    explicit CColumnObject(ColumnInfo info, std::string relatedColumn = {});

    const std::string& name() const { return info_.name; }
    ColumnInfo Definition() const;

    HRESULT get_Name(BSTR* name) override;
    HRESULT put_Name(BSTR name) override;
    HRESULT get_Attributes(ado::ColumnAttributesEnum* attributes) override;
    HRESULT put_Attributes(ado::ColumnAttributesEnum attributes) override;
    HRESULT get_DefinedSize(LONG* size) override;
    HRESULT put_DefinedSize(LONG size) override;
    HRESULT get_NumericScale(BYTE* scale) override;
    HRESULT put_NumericScale(BYTE scale) override;
    HRESULT get_Precision(LONG* precision) override;
    HRESULT put_Precision(LONG precision) override;
    HRESULT get_RelatedColumn(BSTR* name) override;
    HRESULT get_Type(ado::DataTypeEnum* type) override;
    HRESULT put_Type(ado::DataTypeEnum type) override;
    HRESULT get_Properties(ado::Properties** properties) override;
    HRESULT putref_ParentCatalog(ado::_Catalog* catalog) override;

private:
    /// Throws for a column of the data source.
    ColumnInfo& changeable();
    void OfferProperties();

    ColumnInfo info_;
    std::string relatedColumn_;
    bool isNew_ = false;
    ComPtr<CProperty> autoIncrement_;
};

class CColumnsObject final : public CCachedCollection<ado::Columns, ado::_Column, CColumnObject> {
public:
    CColumnsObject() : CCachedCollection("Columns") {}

    /// On a table of the data source, this alters the table.
    HRESULT Append(VARIANT item, ado::DataTypeEnum type, LONG definedSize) override;
    /// Not on a table of the data source.
    HRESULT Delete(VARIANT index) override;

private:
    Items Load() override;
};

}  // namespace korvan::adostandin
