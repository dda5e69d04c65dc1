#include "oledb/adox/adox_column.h"

#include "oledb/adox/adox_members.h"

namespace korvan {

template <class Getter>
auto CAdoxColumn::Read(Getter getter, uint32_t site, Naming naming) {
    const auto describe = [&] {
        return table_.ReadFailure({ErrorSource::AdoxColumn, site},
                                  naming == Naming::Table ? u"" : pszGetNameTextQuietly());
    };
    return GuardAdo(
        pGetAdoConnection(), [&] { return ReadProperty(column_, getter); }, describe);
}

void CAdoxColumn::GetName() { name_ = Read(&ado::_Column::get_Name, 2, Naming::Table); }

ado::DataTypeEnum CAdoxColumn::nGetAdoType() { return Read(&ado::_Column::get_Type, 3, Naming::TableAndColumn); }

int32_t CAdoxColumn::nGetDefinedSize() { return Read(&ado::_Column::get_DefinedSize, 4, Naming::TableAndColumn); }

int32_t CAdoxColumn::nGetNumericScale() { return Read(&ado::_Column::get_NumericScale, 6, Naming::Table); }

int32_t CAdoxColumn::nGetPrecision() { return Read(&ado::_Column::get_Precision, 7, Naming::Table); }

int32_t CAdoxColumn::nGetAttributes() {
    const int32_t attributes = Read(&ado::_Column::get_Attributes, 8, Naming::TableAndColumn);
    return (attributes & ado::adColNullable ? ado::adFldIsNullable : 0) |
           (attributes & ado::adColFixed ? ado::adFldFixed : 0);
}

bool CAdoxColumn::bIsAutoIncrement() {
    bool counts = false;
    try {
        CVariant value;
        CheckCom(pGetAutoIncrementProperty(column_)->get_Value(&value));
        CheckCom(VariantChangeType(&value, &value, 0, VT_BOOL));
        counts = value.boolVal != VARIANT_FALSE;
    } catch (...) {
        // Many providers have no such property.
    }
    AfterAdoCall(pGetAdoConnection());
    return counts;
}

}  // namespace korvan
