/*
 * Represents tables and views, and carries out the creation and dropping of tables. A table begins
 * as a description in memory; Bind links its columns, indexes and keys to the data source, either
 * when the table is loaded or at the end of Create. The table collection caches what the catalogue
 * lists and forgets it before a change, so that the next access reads the new state. Views come
 * from the same listing, filtered by type.
 */
#include "standins/ado/adox/tables.h"

namespace korvan::adostandin {

CTableObject::CTableObject(TableEntry entry) : CComObject("Table"), entry_(std::move(entry)) {}

void CTableObject::Bind(const ComPtr<CConnectionObject>& connection) {
    // The three collections look the table up by the name in this link, and put_Name keeps that
    // name from changing once bound_ is set.
    const TableLink link{connection, entry_.name};
    columns_->Bind(link);
    indexes_->Bind(link);
    keys_->Bind(link);
    SetErrorLog(connection->errorLog());
    bound_ = true;
}

void CTableObject::Create(const ComPtr<CConnectionObject>& connection) {
    // Refuses a table that was loaded from a data source as well as one that was already appended.
    if (bound_) throw CProviderError(ado::adErrObjectInCollection);
    std::vector<ColumnInfo> columns;
    // Must happen before Bind, while columns_ still holds what the caller appended.
    for (const ComPtr<CColumnObject>& column : columns_->items()) columns.push_back(column->Definition());
    if (columns.empty()) throw CProviderError(ado::adErrInvalidArgument);
    CatalogOf(connection).CreateTable(entry_.name, columns);
    // Comes after CreateTable, so a table whose creation failed stays unbound and can be corrected
    // and appended again.
    Bind(connection);
}

HRESULT CTableObject::get_Columns(ado::Columns** columns) {
    return Get("get_Columns", columns, [&] { return columns_; });
}

HRESULT CTableObject::get_Name(BSTR* name) {
    return Get("get_Name", name, [&] { return NewBstr(entry_.name); });
}

HRESULT CTableObject::put_Name(BSTR name) {
    const auto put = [&] {
        if (bound_) throw CProviderError(ado::adErrFeatureNotAvailable);
        entry_.name = ToUtf8(name);
    };
    return Call("put_Name", put, name);
}

HRESULT CTableObject::get_Type(BSTR* type) {
    return Get("get_Type", type, [&] { return NewBstr(entry_.type); });
}

HRESULT CTableObject::get_Indexes(ado::Indexes** indexes) {
    return Get("get_Indexes", indexes, [&] { return indexes_; });
}

HRESULT CTableObject::get_Keys(ado::Keys** keys) {
    return Get("get_Keys", keys, [&] { return keys_; });
}

// A table has no provider properties here, so it needs nothing of its catalogue.
HRESULT CTableObject::putref_ParentCatalog(ado::_Catalog* catalog) {
    return Call(
        "putref_ParentCatalog", [] {}, catalog);
}

ComPtr<CTableObject> CTablesObject::pFind(const VARIANT& index) {
    // Anything but a string is left to nFind, which gives a position in the list.
    if (index.vt != VT_BSTR) {
        const size_t position = nFind(index);
        return items()[position];
    }
    const std::string name = ToUtf8(index.bstrVal);
    if (bIsLoaded()) {
        // A hit in the cached list is returned without asking the data source. On a miss the list
        // may be out of date, for example when an SQL statement has just created the table, so it
        // is dropped and searched once more. If nothing was loaded yet, the single search below
        // already reads a new list.
        if (ComPtr<CTableObject> table = pFindKnown(name)) return table;
        Forget();
    }
    if (ComPtr<CTableObject> table = pFindKnown(name)) return table;
    throw CProviderError(ado::adErrItemNotFound);
}

// Where case tells tables apart, a name in another case must never find, let alone drop, its neighbour.
ComPtr<CTableObject> CTablesObject::pFindKnown(std::string_view name) {
    const bool ignoreCase = link().catalog().bNamesIgnoreCase();
    for (const ComPtr<CTableObject>& table : items()) {
        if (ignoreCase ? bEqualsNoCase(table->name(), name) : table->name() == name) return table;
    }
    // Null tells pFind to reload or to throw; it does not reach pFind's callers.
    return nullptr;
}

HRESULT CTablesObject::get_Item(VARIANT index, ado::_Table** table) {
    return Get(
        "get_Item", table, [&] { return pFind(index); }, index);
}

HRESULT CTablesObject::Append(VARIANT item) {
    const auto append = [&] {
        Forget();
        AppendedObject(item).Create(link().connection);
    };
    return Call("Append", append, item);
}

HRESULT CTablesObject::Delete(VARIANT index) {
    const auto remove = [&] {
        // Found before Forget() empties the list; this pointer keeps the table alive until its
        // name has been used. The name dropped is the one listed, not the caller's spelling.
        const ComPtr<CTableObject> table = pFind(index);
        Forget();
        link().catalog().DropTable(table->name());
    };
    return Call("Delete", remove, index);
}

CTablesObject::Items CTablesObject::Load() {
    Items tables;
    for (TableEntry& entry : link().catalog().Tables()) {
        // Each table is bound at once, so its collections read from the data source and its name
        // can no longer be changed.
        tables.emplace_back(MakeObject<CTableObject>(std::move(entry)))->Bind(link().connection);
    }
    return tables;
}

HRESULT CViewObject::get_Name(BSTR* name) {
    return Get("get_Name", name, [&] { return NewBstr(name_); });
}

CViewsObject::Items CViewsObject::Load() {
    Items views;
    for (TableEntry& entry : link().catalog().Tables()) {
        // The type is tested before the name is moved out, and the match is exact.
        if (entry.type == kViewType) views.push_back(MakeObject<CViewObject>(std::move(entry.name)));
    }
    return views;
}

}  // namespace korvan::adostandin
