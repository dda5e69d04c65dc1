/*
 * Presents the indexes and keys of a table, and adds new indexes to a table that exists in the
 * data source. Each index or key owns a column collection that is not linked to a table, so its
 * columns carry little more than names. To add an index, a caller names it, appends columns to its
 * collection and passes it to Append, which takes a Definition() and sends that to the catalogue.
 * Keys are not stored as such by the catalogue: they are put together from its unique indexes and
 * its foreign keys.
 */
#include "standins/ado/adox/indexes.h"

namespace korvan::adostandin {
namespace {

/// The columns of an index or key have names, but no types of their own.
ComPtr<CColumnsObject> pMakeColumns(const std::vector<std::string>& names,
                                    const std::vector<std::string>& related = {}) {
    ComPtr<CColumnsObject> columns = MakeObject<CColumnsObject>();
    for (size_t i = 0; i < names.size(); ++i) {
        // related may be shorter than names: {"a", "b"} with {"x"} relates a to x and b to an
        // empty name. For an index, every related name is empty.
        columns->items().push_back(
            MakeObject<CColumnObject>(ColumnInfo{names[i]}, i < related.size() ? related[i] : ""));
    }
    return columns;
}

}  // namespace

CIndexObject::CIndexObject(const IndexInfo& info)
    : CComObject("Index"),
      name_(info.name),
      unique_(info.unique),
      primary_(info.primary),
      columns_(pMakeColumns(info.columns)) {}

IndexInfo CIndexObject::Definition() const {
    IndexInfo definition{name_, {}, unique_, primary_};
    // Read from the collection at the time of the call, so columns appended since construction are
    // included. Only their names are taken; types and sizes play no part.
    for (const ComPtr<CColumnObject>& column : columns_->items()) definition.columns.push_back(column->name());
    return definition;
}

HRESULT CIndexObject::get_Name(BSTR* name) {
    return Get("get_Name", name, [&] { return NewBstr(name_); });
}

HRESULT CIndexObject::put_Name(BSTR name) {
    return Call(
        "put_Name", [&] { name_ = ToUtf8(name); }, name);
}

HRESULT CIndexObject::get_PrimaryKey(VARIANT_BOOL* primary) {
    // Set by the constructor alone, so an index that a caller builds from the default info stays
    // non-primary.
    return Get("get_PrimaryKey", primary, [&] { return ToVariantBool(primary_); });
}

HRESULT CIndexObject::get_Unique(VARIANT_BOOL* unique) {
    return Get("get_Unique", unique, [&] { return ToVariantBool(unique_); });
}

HRESULT CIndexObject::put_Unique(VARIANT_BOOL unique) {
    // Anything but VARIANT_FALSE means true, so 1 is accepted as well as -1.
    return Call(
        "put_Unique", [&] { unique_ = unique != VARIANT_FALSE; }, unique);
}

HRESULT CIndexObject::get_Columns(ado::Columns** columns) {
    return Get("get_Columns", columns, [&] { return columns_; });
}

HRESULT CIndexesObject::Append(VARIANT item, VARIANT columns) {
    const auto append = [&] {
        // The columns must already be in the Index object; passing them as the second argument is
        // refused.
        if (!link().bIsLive() || !bIsMissing(columns)) throw CProviderError(ado::adErrFeatureNotAvailable);
        const IndexInfo index = AppendedObject(item).Definition();
        if (index.columns.empty()) throw CProviderError(ado::adErrInvalidArgument);
        for (const ComPtr<CIndexObject>& other : items()) {
            // Case is ignored, so "IX_A" clashes with an existing "ix_a".
            if (bEqualsNoCase(other->name(), index.name)) throw CProviderError(ado::adErrObjectInCollection);
        }
        // The appended object does not join the list itself. The next read loads the indexes again
        // and makes a new object for it.
        Forget();
        link().catalog().AddIndex(link().name, index);
    };
    return Call("Append", append, item, columns);
}

CIndexesObject::Items CIndexesObject::Load() {
    Items indexes;
    for (const IndexInfo& info : link().catalog().Indexes(link().name))
        indexes.push_back(MakeObject<CIndexObject>(info));
    return indexes;
}

// columns_ is built from info_, since info has been moved from by then. This relies on info_ being
// declared before columns_ in the class.
CKeyObject::CKeyObject(ado::KeyTypeEnum type, ForeignKeyInfo info)
    : CComObject("Key"),
      type_(type),
      info_(std::move(info)),
      columns_(pMakeColumns(info_.columns, info_.relatedColumns)) {}

HRESULT CKeyObject::get_Name(BSTR* name) {
    return Get("get_Name", name, [&] { return NewBstr(info_.name); });
}

HRESULT CKeyObject::get_DeleteRule(ado::RuleEnum* rule) {
    return Get("get_DeleteRule", rule, [&] { return info_.deleteRule; });
}

HRESULT CKeyObject::get_Type(ado::KeyTypeEnum* type) {
    return Get("get_Type", type, [&] { return type_; });
}

HRESULT CKeyObject::get_RelatedTable(BSTR* name) {
    return Get("get_RelatedTable", name, [&] { return NewBstr(info_.relatedTable); });
}

HRESULT CKeyObject::get_UpdateRule(ado::RuleEnum* rule) {
    return Get("get_UpdateRule", rule, [&] { return info_.updateRule; });
}

HRESULT CKeyObject::get_Columns(ado::Columns** columns) {
    return Get("get_Columns", columns, [&] { return columns_; });
}

CKeysObject::Items CKeysObject::Load() {
    Items keys;
    for (const IndexInfo& index : link().catalog().Indexes(link().name)) {
        // A plain index is no key, and a primary index counts only if it is also marked unique.
        // With a primary PK, a plain IX, a unique UQ and a foreign key FK, the keys are PK, UQ,
        // FK.
        if (!index.unique) continue;
        const ado::KeyTypeEnum type = index.primary ? ado::adKeyPrimary : ado::adKeyUnique;
        // The related table and columns stay empty and both rules stay adRINone.
        keys.push_back(MakeObject<CKeyObject>(type, ForeignKeyInfo{index.name, index.columns}));
    }
    for (ForeignKeyInfo& key : link().catalog().ForeignKeys(link().name))
        keys.push_back(MakeObject<CKeyObject>(ado::adKeyForeign, std::move(key)));
    return keys;
}

}  // namespace korvan::adostandin
