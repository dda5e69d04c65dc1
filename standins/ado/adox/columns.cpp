/*
 * Holds columns in two states, new ones that a caller may still edit and ones read from the data
 * source that are fixed, along with the collection that contains them. Setters reach the stored
 * info through changeable(), which throws for a fixed column, and Definition() hands the finished
 * description to whoever creates something from it. The collection behaves in two ways as well:
 * linked to a table of the data source, Append alters that table through the catalogue, while
 * without a link it only gathers columns in memory.
 */
#include "standins/ado/adox/columns.h"

namespace korvan::adostandin {

// A new column starts as not nullable, against ColumnInfo's own default of true, until
// put_Attributes sets the nullable bit.
CColumnObject::CColumnObject() : CComObject("Column"), info_{.nullable = false}, isNew_(true) {}

CColumnObject::CColumnObject(ColumnInfo info, std::string relatedColumn)
    : CComObject("Column"), info_(std::move(info)), relatedColumn_(std::move(relatedColumn)) {
    // isNew_ is still false here, and the property is created with that value. A new column gets
    // its property later, from putref_ParentCatalog.
    OfferProperties();
}

ColumnInfo CColumnObject::Definition() const {
    ColumnInfo definition = info_;
    // The live auto-increment value is in the property object, not in info_, so it has to be read
    // back here. Without a property the answer is false.
    definition.autoIncrement = autoIncrement_ && autoIncrement_->value().boolVal != VARIANT_FALSE;
    return definition;
}

ColumnInfo& CColumnObject::changeable() {
    if (!isNew_) throw CProviderError(ado::adErrFeatureNotAvailable);
    return info_;
}

void CColumnObject::OfferProperties() {
    // Created only once, so giving the column a parent catalogue again keeps a value already set
    // on the property.
    if (!autoIncrement_)
        autoIncrement_ = MakeObject<CProperty>("AutoIncrement", CVariant::FromBool(info_.autoIncrement), isNew_);
}

HRESULT CColumnObject::get_Name(BSTR* name) {
    return Get("get_Name", name, [&] { return NewBstr(info_.name); });
}

HRESULT CColumnObject::put_Name(BSTR name) {
    return Call(
        "put_Name", [&] { changeable().name = ToUtf8(name); }, name);
}

HRESULT CColumnObject::get_Attributes(ado::ColumnAttributesEnum* attributes) {
    return Get("get_Attributes", attributes, [&] { return info_.nullable ? ado::adColNullable : 0; });
}

HRESULT CColumnObject::put_Attributes(ado::ColumnAttributesEnum attributes) {
    // Only the nullable bit is kept: adColFixed | adColNullable reads back as adColNullable alone.
    return Call(
        "put_Attributes", [&] { changeable().nullable = attributes & ado::adColNullable; }, attributes);
}

HRESULT CColumnObject::get_DefinedSize(LONG* size) {
    return Get("get_DefinedSize", size, [&] { return info_.definedSize; });
}

HRESULT CColumnObject::put_DefinedSize(LONG size) {
    return Call(
        "put_DefinedSize", [&] { changeable().definedSize = size; }, size);
}

HRESULT CColumnObject::get_NumericScale(BYTE* scale) {
    return Get("get_NumericScale", scale, [&] { return info_.scale; });
}

HRESULT CColumnObject::put_NumericScale(BYTE scale) {
    return Call(
        "put_NumericScale", [&] { changeable().scale = scale; }, scale);
}

HRESULT CColumnObject::get_Precision(LONG* precision) {
    return Get("get_Precision", precision, [&] { return info_.precision; });
}

HRESULT CColumnObject::put_Precision(LONG precision) {
    const auto put = [&] {
        // Must come before the cast to uint8_t, which would turn 256 into 0. It also runs before
        // changeable(), so a bad value on a fixed column gives the invalid-argument error.
        if (precision < 0 || precision > UINT8_MAX) throw CProviderError(ado::adErrInvalidArgument);
        changeable().precision = static_cast<uint8_t>(precision);
    };
    return Call("put_Precision", put, precision);
}

HRESULT CColumnObject::get_RelatedColumn(BSTR* name) {
    return Get("get_RelatedColumn", name, [&] { return NewBstr(relatedColumn_); });
}

HRESULT CColumnObject::get_Type(ado::DataTypeEnum* type) {
    return Get("get_Type", type, [&] { return info_.type; });
}

HRESULT CColumnObject::put_Type(ado::DataTypeEnum type) {
    return Call(
        "put_Type", [&] { changeable().type = type; }, type);
}

HRESULT CColumnObject::get_Properties(ado::Properties** properties) {
    return Get("get_Properties", properties, [&] {
        // The collection has one entry, or none before a parent catalogue is set. It is built anew
        // for each call.
        return MakeObject<CProperties>(std::vector<ComPtr<CProperty>>(autoIncrement_ ? 1 : 0, autoIncrement_));
    });
}

HRESULT CColumnObject::putref_ParentCatalog(ado::_Catalog* catalog) {
    const auto put = [&] {
        if (catalog) OfferProperties();
    };
    return Call("putref_ParentCatalog", put, catalog);
}

HRESULT CColumnsObject::Append(VARIANT item, ado::DataTypeEnum type, LONG definedSize) {
    const auto append = [&] {
        // type and definedSize count only when item is a name; a Column object brings its own. A
        // column made from a name is nullable and already fixed.
        const ComPtr<CColumnObject> column =
            item.vt == VT_BSTR ? MakeObject<CColumnObject>(ColumnInfo{ToUtf8(item.bstrVal), type, definedSize})
                               : &AppendedObject(item);
        if (link().bIsLive()) {
            // Drops the cached columns first, so the next read loads them again, whether or not
            // AddColumn succeeds.
            Forget();
            return link().catalog().AddColumn(link().name, column->Definition());
        }
        for (const ComPtr<CColumnObject>& other : items()) {
            if (other->name() == column->name()) throw CProviderError(ado::adErrObjectInCollection);
        }
        items().push_back(column);
    };
    return Call("Append", append, item, type, definedSize);
}

HRESULT CColumnsObject::Delete(VARIANT index) {
    const auto remove = [&] {
        if (link().bIsLive()) throw CProviderError(ado::adErrFeatureNotAvailable);
        const size_t position = nFind(index);
        items().erase(items().begin() + position);
    };
    return Call("Delete", remove, index);
}

CColumnsObject::Items CColumnsObject::Load() {
    Items columns;
    // The vector returned by Columns() lives as long as the loop and belongs to it, so each info
    // can be moved out.
    for (ColumnInfo& info : link().catalog().Columns(link().name))
        columns.push_back(MakeObject<CColumnObject>(std::move(info)));
    return columns;
}

}  // namespace korvan::adostandin
