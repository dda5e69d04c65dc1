// ADOX's Catalog and the objects that describe and create the tables of a data source.
#pragma once

#include "platform/ado/constants.h"
#include "platform/ado/interface.h"

namespace korvan::ado {

// Declares the slots through which the tables, columns, indexes and keys of a data source are read
// and created. A catalog needs its connection first; it then leads to tables and views, and a
// table leads to its columns, indexes and keys. A new table is filled through its setters and its
// Columns, and appending it to Tables creates it. The order of the virtual functions is the binary
// contract, so a further member may only take the place of its reserved slot.
inline constexpr CLSID CLSID_Catalog = AdoId(0x602);
inline constexpr CLSID CLSID_Table = AdoId(0x609);
inline constexpr CLSID CLSID_Column = AdoId(0x61B);
inline constexpr CLSID CLSID_Index = AdoId(0x61E);

// Declared ahead because _Column takes a _Catalog pointer, while the definition of _Catalog itself
// needs Tables and Views.
struct _Catalog;

struct _Column : IDispatch {
    static constexpr IID kIid = AdoId(0x61C);
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;
    virtual HRESULT get_Attributes(ColumnAttributesEnum* attributes) = 0;
    virtual HRESULT put_Attributes(ColumnAttributesEnum attributes) = 0;
    // Has 32 bits here, against 64 in Field20::get_DefinedSize. The precision differs too: a LONG
    // here, a BYTE there.
    virtual HRESULT get_DefinedSize(LONG* size) = 0;
    virtual HRESULT put_DefinedSize(LONG size) = 0;
    virtual HRESULT get_NumericScale(BYTE* scale) = 0;
    virtual HRESULT put_NumericScale(BYTE scale) = 0;
    virtual HRESULT get_Precision(LONG* precision) = 0;
    virtual HRESULT put_Precision(LONG precision) = 0;
    // For a column of a foreign key, the name of the matching column in the related table.
    virtual HRESULT get_RelatedColumn(BSTR* name) = 0;
    KV_RESERVED_SLOTS(put_RelatedColumn, get_SortOrder, put_SortOrder)
    virtual HRESULT get_Type(DataTypeEnum* type) = 0;
    virtual HRESULT put_Type(DataTypeEnum type) = 0;
    // For a column that is not yet in a table, the provider's own properties can be reached only
    // after putref_ParentCatalog has named the catalog.
    virtual HRESULT get_Properties(Properties** properties) = 0;
    KV_RESERVED_SLOTS(get_ParentCatalog, put_ParentCatalog)
    virtual HRESULT putref_ParentCatalog(_Catalog* catalog) = 0;
};

// Serves three owners: _Table, _Index and _Key hand out their columns through this same type.
struct Columns : _Collection {
    static constexpr IID kIid = AdoId(0x61D);
    virtual HRESULT get_Item(VARIANT index, _Column** column) = 0;
    /// `item` is a Column object, or the name of a new column of that type and size.
    virtual HRESULT Append(VARIANT item, DataTypeEnum type, LONG definedSize) = 0;
    virtual HRESULT Delete(VARIANT index) = 0;
};

// Uniqueness can be read and set here, but the primary key flag only read, its setter being a
// reserved slot.
struct _Index : IDispatch {
    static constexpr IID kIid = AdoId(0x61F);
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;
    KV_RESERVED_SLOTS(get_Clustered, put_Clustered, get_IndexNulls, put_IndexNulls)
    virtual HRESULT get_PrimaryKey(VARIANT_BOOL* primary) = 0;
    KV_RESERVED_SLOTS(put_PrimaryKey)
    virtual HRESULT get_Unique(VARIANT_BOOL* unique) = 0;
    virtual HRESULT put_Unique(VARIANT_BOOL unique) = 0;
    virtual HRESULT get_Columns(Columns** columns) = 0;
};

struct Indexes : _Collection {
    static constexpr IID kIid = AdoId(0x620);
    virtual HRESULT get_Item(VARIANT index, _Index** item) = 0;
    virtual HRESULT Append(VARIANT item, VARIANT columns) = 0;
};

// Can only be read as declared. A Reserved_ function must not be called on ADOX's own object: its
// slot there holds the real member, which expects arguments that the call would not pass.
struct _Key : IDispatch {
    static constexpr IID kIid = AdoId(0x622);
    virtual HRESULT get_Name(BSTR* name) = 0;
    KV_RESERVED_SLOTS(put_Name)
    virtual HRESULT get_DeleteRule(RuleEnum* rule) = 0;
    KV_RESERVED_SLOTS(put_DeleteRule)
    virtual HRESULT get_Type(KeyTypeEnum* type) = 0;
    KV_RESERVED_SLOTS(put_Type)
    virtual HRESULT get_RelatedTable(BSTR* name) = 0;
    KV_RESERVED_SLOTS(put_RelatedTable)
    virtual HRESULT get_UpdateRule(RuleEnum* rule) = 0;
    KV_RESERVED_SLOTS(put_UpdateRule)
    virtual HRESULT get_Columns(Columns** columns) = 0;
};

struct Keys : _Collection {
    static constexpr IID kIid = AdoId(0x623);
    virtual HRESULT get_Item(VARIANT index, _Key** key) = 0;
};

struct _Table : IDispatch {
    static constexpr IID kIid = AdoId(0x610);
    virtual HRESULT get_Columns(Columns** columns) = 0;
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;
    // A text rather than an enumeration, for example TABLE or VIEW.
    virtual HRESULT get_Type(BSTR* type) = 0;
    virtual HRESULT get_Indexes(Indexes** indexes) = 0;
    virtual HRESULT get_Keys(Keys** keys) = 0;
    KV_RESERVED_SLOTS(get_Properties, get_DateCreated, get_DateModified, get_ParentCatalog, put_ParentCatalog)
    virtual HRESULT putref_ParentCatalog(_Catalog* catalog) = 0;
};

struct Tables : _Collection {
    static constexpr IID kIid = AdoId(0x611);
    virtual HRESULT get_Item(VARIANT index, _Table** table) = 0;
    // A _Table goes in as CVariant::FromDispatch(table), which adds a reference and releases it
    // when the CVariant is cleared.
    virtual HRESULT Append(VARIANT item) = 0;
    virtual HRESULT Delete(VARIANT index) = 0;
};

struct View : IDispatch {
    static constexpr IID kIid = AdoId(0x613);
    KV_RESERVED_SLOTS(get_Command, put_Command, putref_Command)
    virtual HRESULT get_Name(BSTR* name) = 0;
};

struct Views : _Collection {
    static constexpr IID kIid = AdoId(0x614);
    virtual HRESULT get_Item(VARIANT index, View** view) = 0;
};

struct _Catalog : IDispatch {
    static constexpr IID kIid = AdoId(0x603);
    virtual HRESULT get_Tables(Tables** tables) = 0;
    KV_RESERVED_SLOTS(get_ActiveConnection)
    virtual HRESULT put_ActiveConnection(VARIANT connection) = 0;
    KV_RESERVED_SLOTS(putref_ActiveConnection, get_Procedures)
    virtual HRESULT get_Views(Views** views) = 0;
    KV_RESERVED_SLOTS(get_Groups, get_Users)
    virtual HRESULT Create(BSTR connectionString, VARIANT* connection) = 0;
    // `typeId` is for object types that a provider defines itself; for the listed ones it is
    // CVariant::Missing().
    virtual HRESULT GetObjectOwner(BSTR name, ObjectTypeEnum type, VARIANT typeId, BSTR* owner) = 0;
};

}  // namespace korvan::ado
