// CAdoxTable: creating a table, column by column.
#include "datamodel/descriptions/description_access.h"
#include "oledb/adox/ado_type_candidates.h"
#include "oledb/adox/adox_members.h"
#include "oledb/adox/adox_table.h"

namespace korvan {
namespace {

std::u16string_view NameOf(IColumnDesc& item) { return TextView(item.pszGetName()); }

AdoFailure WithInfo(AdoFailure failure, MessageId info, const MessageArgs& args) {
    failure.info = info;
    failure.infoArgs = args;
    return failure;
}

AdoFailure WithUnexpectedSite(AdoFailure failure, uint32_t site) {
    failure.unexpectedSite = site;
    return failure;
}

}  // namespace

AdoFailure CAdoxTable::ChangeFailure(ErrorId id, uint32_t site, IColumnDesc& item) const {
    return {id, {ErrorSource::AdoxTable, site}, {name_, NameOf(item)}, name_, NameOf(item)};
}

template <class Body>
auto CAdoxTable::Change(const AdoFailure& failure, Body&& body) {
    return GuardAdo(pGetCatalogConnection(), body, [&] { return failure; });
}

template <class Interface>
ComPtr<Interface> CAdoxTable::pCreateObject(REFCLSID clsid, const AdoFailure& failure) {
    ComPtr<Interface> object;
    const HRESULT result = Change(failure, [&] { return object.CreateInstance(clsid); });
    if (SUCCEEDED(result)) return object;

    _CXErrorModule17 error;
    BeginError(error, {failure.id, failure.position, failure.args, failure.table, failure.item});
    AddHresultErrorInfo(error, result, pGetCatalogConnection());
    AddModulePosition(error, failure.position);
    throw error;
}

void CAdoxTable::InitNew(std::u16string_view name) {
    name_ = name;
    appended_ = false;
    table_.Reset();
    table_ = pCreateObject<ado::_Table>(
        ado::CLSID_Table, {ErrorId::PropertyRead, {ErrorSource::AdoxTable, 17}, {catalog_->pszGetDataSource()}, name_});
    Change({ErrorId::PropertyRead, {ErrorSource::AdoxTable, 18}, {name_}, name_}, [&] {
        CheckAdo(table_, table_->put_Name(CBstr(name_).get()));
        table_->putref_ParentCatalog(catalog_->GetInterface().get());
    });
}

void CAdoxTable::AddColumn(IColumnDesc& item) {
    const AdoFailure creation = ChangeFailure(ErrorId::TableChange, 3, item);
    const Column column = pCreateObject<ado::_Column>(ado::CLSID_Column, creation);
    // Only a column that knows its catalog has the provider's properties. One that does not will do without them.
    Change(creation, [&] { column->putref_ParentCatalog(catalog_->GetInterface().get()); });
    SetColumnNameAndSize(column, item);
    SetColumnNullable(column, item);

    CAdoTypeCandidates candidates;
    candidates.FillForItemType(item.nGetType(), name_, NameOf(item));
    for (size_t n = 0; n < candidates.size(); ++n) {
        try {
            return AppendColumnAs(column, candidates.nGetAt(n), item);
        } catch (const _CXErrorModule17& error) {
            if (error.nGetCode() != ErrorId::ColumnTypeRefused && error.nGetCode() != ErrorId::ColumnAppend) throw;
        }
    }
    // The failure to report is that of the best type.
    AppendColumnAs(column, candidates.nGetAt(0), item);
}

void CAdoxTable::SetColumnNameAndSize(const Column& column, IColumnDesc& item) {
    const std::u16string_view name = NameOf(item);
    Change(ChangeFailure(ErrorId::TableChange, 4, item),
           [&] { CheckAdo(column, column->put_Name(CBstr(name).get())); });
    if (item.nGetChildCount() > 1)
        ThrowError({ErrorId::KeyNotComposite, {ErrorSource::AdoxTable, 5}, {name_, name}, name_, name});

    const auto size = static_cast<LONG>(item.nGetDataLength(0));
    Change(WithInfo(ChangeFailure(ErrorId::TableChange, 6, item), MessageId::ColumnSize, {name, size}),
           [&] { CheckAdo(column, column->put_DefinedSize(size)); });
    if (bIsAutoIdItemType(item.nGetType())) SetAutoIncrement(column, item);
}

void CAdoxTable::SetAutoIncrement(const Column& column, IColumnDesc& item) {
    Change(WithUnexpectedSite(ChangeFailure(ErrorId::TableChange, 7, item), 28), [&] {
        try {
            const ComPtr<ado::Property> property = pGetAutoIncrementProperty(column);
            if (property) CheckAdo(property, property->put_Value(CVariant::FromInt16(VARIANT_TRUE)));
        } catch (const _com_error& failure) {
            if (!ado::bIsError(failure.Error(), ado::adErrItemNotFound)) throw;
        }
    });
}

void CAdoxTable::SetColumnNullable(const Column& column, IColumnDesc& item) {
    Change(ChangeFailure(ErrorId::TableChange, 8, item),
           [&] { CheckAdo(column, column->put_Attributes(ado::adColNullable)); });
}

void CAdoxTable::SetColumnPrecision(const Column& column, ado::DataTypeEnum type, IColumnDesc& item) {
    const auto failureAt = [&](uint32_t site) {
        return WithInfo(ChangeFailure(ErrorId::ColumnAppend, site, item), MessageId::ColumnType, {NameOf(item), type});
    };
    const DecimalShape shape = DecimalShapeOf(item);
    Change(failureAt(22), [&] { CheckAdo(column, column->put_Precision(shape.precision)); });
    if (shape.scale) Change(failureAt(30), [&] { CheckAdo(column, column->put_NumericScale(*shape.scale)); });
}

void CAdoxTable::AppendColumnAs(const Column& column, ado::DataTypeEnum type, IColumnDesc& item) {
    const std::u16string_view name = NameOf(item);
    Change(WithInfo(ChangeFailure(ErrorId::ColumnTypeRefused, 9, item), MessageId::ColumnType, {name, type}),
           [&] { CheckAdo(column, column->put_Type(type)); });
    if (type == ado::adNumeric || type == ado::adDecimal) SetColumnPrecision(column, type, item);

    const MessageArgs detail{name_, name, item.nGetType(), type};
    Change(WithInfo(ChangeFailure(ErrorId::ColumnAppend, 10, item), MessageId::ColumnTypeDetail, detail), [&] {
        const ComPtr<ado::Columns> columns = pGetColumns();
        CheckAdo(columns, columns->Append(CVariant::FromDispatch(column.get()), type, 0));
    });
    if (!appended_) AppendToCatalog(item);
}

void CAdoxTable::AppendToCatalog(IColumnDesc& item) {
    try {
        catalog_->AppendTable(*this, NameOf(item), item.nGetType());
        appended_ = true;
    } catch (const _CXErrorModule17&) {
        // The column may come again, with another type.
        Change(WithUnexpectedSite(ChangeFailure(ErrorId::TableChange, 16, item), 29), [&] {
            const ComPtr<ado::Columns> columns = pGetColumns();
            CheckAdo(columns, columns->Delete(ItemIndex(0u)));
        });
        throw;
    }
}

void CAdoxTable::AddIndex(IColumnDesc& key) {
    const auto index = pCreateObject<ado::_Index>(ado::CLSID_Index, ChangeFailure(ErrorId::TableChange, 11, key));
    Change(WithInfo(ChangeFailure(ErrorId::TableChange, 25, key), MessageId::IndexName, {NameOf(key)}),
           [&] { CheckAdo(index, index->put_Name(CBstr(NameOf(key)).get())); });

    if (key.nGetChildCount() == 0) AddIndexColumn(index, key);
    for (uint32_t i = 0; i < key.nGetChildCount(); ++i) AddIndexColumn(index, *pComponentAt(key, i));

    Change(ChangeFailure(ErrorId::IndexAppend, 14, key), [&] {
        if (key.bIsUniqueKey()) index->put_Unique(VARIANT_TRUE);
        const ComPtr<ado::Indexes> indexes = pGetIndexes();
        CheckAdo(indexes, indexes->Append(CVariant::FromDispatch(index.get()), CVariant::Missing()));
    });
}

void CAdoxTable::AddIndexColumn(const ComPtr<ado::_Index>& index, IColumnDesc& item) {
    const auto readOfColumn = [&](uint32_t site, auto getter) {
        return Change(ChangeFailure(ErrorId::TableChange, site, item),
                      [&] { return ReadProperty(pGetItem<ado::_Column>(pGetColumns(), NameOf(item)), getter); });
    };
    const ado::DataTypeEnum type = readOfColumn(23, &ado::_Column::get_Type);
    const LONG size = readOfColumn(24, &ado::_Column::get_DefinedSize);
    Change(ChangeFailure(ErrorId::IndexColumnAppend, 13, item), [&] {
        const ComPtr<ado::Columns> columns = ReadProperty(index, &ado::_Index::get_Columns);
        CheckAdo(columns, columns->Append(CVariant::FromText(NameOf(item)), type, size));
    });
}

}  // namespace korvan
