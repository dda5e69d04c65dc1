// ADOX's Index and Key, and the Indexes and Keys of a table.
#pragma once

#include <string>

#include "standins/ado/adox/columns.h"

namespace korvan::adostandin {

class CIndexObject final : public CComObject<ado::_Index> {
public:
    explicit CIndexObject(const IndexInfo& info = {});

    const std::string& name() const { return name_; }
    IndexInfo Definition() const;

    HRESULT get_Name(BSTR* name) override;
    HRESULT put_Name(BSTR name) override;
    HRESULT get_PrimaryKey(VARIANT_BOOL* primary) override;
    HRESULT get_Unique(VARIANT_BOOL* unique) override;
    HRESULT put_Unique(VARIANT_BOOL unique) override;
    HRESULT get_Columns(ado::Columns** columns) override;

private:
    std::string name_;
    bool unique_;
    bool primary_;
    ComPtr<CColumnsObject> columns_;
};

class CIndexesObject final : public CCachedCollection<ado::Indexes, ado::_Index, CIndexObject> {
public:
    CIndexesObject() : CCachedCollection("Indexes") {}

    /// Only an Index object, and only on a table of the data source.
    HRESULT Append(VARIANT item, VARIANT columns) override;

private:
    Items Load() override;
};

class CKeyObject final : public CComObject<ado::_Key> {
public:
    /// Only a foreign key has a related table and related columns.
    CKeyObject(ado::KeyTypeEnum type, ForeignKeyInfo info);

    const std::string& name() const { return info_.name; }

    HRESULT get_Name(BSTR* name) override;
    HRESULT get_DeleteRule(ado::RuleEnum* rule) override;
    HRESULT get_Type(ado::KeyTypeEnum* type) override;
    HRESULT get_RelatedTable(BSTR* name) override;
    HRESULT get_UpdateRule(ado::RuleEnum* rule) override;
    HRESULT get_Columns(ado::Columns** columns) override;

private:
    ado::KeyTypeEnum type_;
    ForeignKeyInfo info_;
    ComPtr<CColumnsObject> columns_;
};

/// The primary key, the unique keys, and then the foreign keys.
class CKeysObject final : public CCachedCollection<ado::Keys, ado::_Key, CKeyObject> {
public:
    CKeysObject() : CCachedCollection("Keys") {}

private:
    Items Load() override;
};

}  // namespace korvan::adostandin
