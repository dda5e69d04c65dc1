/*
 * Reads and writes one ADO field and turns each failure into a module error that names table,
 * column and call site. Descriptions pass through GetProperty, and the base class keeps some of
 * the answers. Values pass through GetValue and SetValue, or through the transfer helpers for long
 * and host values, which get this field to work on. Table name and connection come from the
 * recordset, which is held by plain reference and so must outlive the use of the field.
 */
#include "oledb/recordset/ado_field.h"

#include "host/values/variant_conversion.h"
#include "korvan/typed_value.h"
#include "oledb/errors/ado_call.h"
#include "oledb/recordset/ado_recordset.h"
#include "oledb/values/field_transfer.h"

namespace korvan {

namespace {

AdoFailure PropertyFailure(std::u16string_view table, std::u16string_view column, uint32_t site) {
    return {ErrorId::PropertyRead, {ErrorSource::AdoField, site}, {table}, table, column};
}

// Runs while another failure is being described, so it takes name and type from the quiet getters:
// a provider that refuses those too leaves them empty and does not replace the first error.
AdoFailure ValueFailure(CAdoField& field, ErrorId id, uint32_t site, std::u16string_view valueText = {}) {
    const auto table = field.pszGetTableName(), column = field.pszGetNameTextQuietly();
    return {
        id, {ErrorSource::AdoField, site}, {table, column, field.pszGetAdoTypeNameQuietly(), valueText}, table, column};
}

}  // namespace

// The type of the result follows from the getter's out parameter, so one body serves getters of
// different widths. `site` tells the properties apart in the error position.
template <class Value>
Value CAdoField::GetProperty(HRESULT (ado::Field20::*get)(Value*), uint32_t site) {
    Value value{};
    CallAdo(
        pGetAdoConnection(), field_, [&] { return (*field_.*get)(&value); },
        [&] { return PropertyFailure(pszGetTableName(), pszGetNameTextQuietly(), site); });
    return value;
}

void CAdoField::GetName() {
    CBstr name;
    // The failure is described with name_ itself and not with pszGetNameTextQuietly, which would
    // call GetName again while name_ is empty and so recurse.
    CallAdo(
        pGetAdoConnection(), field_, [&] { return field_->get_Name(name.pReceive()); },
        [&] { return PropertyFailure(pszGetTableName(), name_, 2); });
    name_ = name.view();
}

ado::DataTypeEnum CAdoField::nGetAdoType() { return GetProperty(&ado::Field20::get_Type, 3); }
int32_t CAdoField::nGetDefinedSize() { return nNarrowDefinedSize(GetProperty(&ado::Field20::get_DefinedSize, 4)); }
int32_t CAdoField::nGetNumericScale() { return GetProperty(&ado::Field20::get_NumericScale, 6); }
int32_t CAdoField::nGetPrecision() { return GetProperty(&ado::Field20::get_Precision, 7); }

int32_t CAdoField::nGetAttributes() {
    // Each write asks them of every field. They are fixed while the recordset is open, and this object goes when it
    // closes, so a reopened recordset's fields ask again.
    if (!attributes_) attributes_ = GetProperty(&ado::Field20::get_Attributes, 26);
    return *attributes_;
}

int64_t CAdoField::nGetActualSize() {
    const int64_t size = GetProperty(&ado::Field20::get_ActualSize, 10);
    // A provider with 32-bit sizes gives its -1 without the sign.
    return size < 0 || size == UINT32_MAX ? kUnlimitedSize : size;
}

std::u16string_view CAdoField::pszGetTableName() { return recordset_.pszGetRecordsetName(); }
CAdoConnection* CAdoField::pGetAdoConnection() { return &recordset_.GetConnection(); }

bool CAdoField::bIsAutoIncrement() {
    bool generated = false;
    try {
        ComPtr<ado::Properties> properties;
        ComPtr<ado::Property> property;
        CVariant value;
        // Each step needs the one before it, and the first that fails ends the chain with false.
        // The value is converted in place, so a provider may answer with a number or a text as
        // well as a boolean.
        generated = SUCCEEDED(field_->get_Properties(properties.pReceive())) && properties &&
                    SUCCEEDED(properties->get_Item(CVariant::FromText(u"ISAUTOINCREMENT"), property.pReceive())) &&
                    property && SUCCEEDED(property->get_Value(value.pReceive())) &&
                    SUCCEEDED(VariantChangeType(&value, &value, 0, VT_BOOL)) && value.boolVal != VARIANT_FALSE;
    } catch (...) {
        // Not every provider has the property, and some refuse it rudely.
    }
    AfterAdoCall(pGetAdoConnection());
    return generated;
}

void CAdoField::GetValue(CVariant& value) {
    CallAdo(
        pGetAdoConnection(), field_, [&] { return field_->get_Value(value.pReceive()); },
        [&] { return ValueFailure(*this, ErrorId::FieldRead, 8); });
}

void CAdoField::SetValue(const VARIANT& value) {
    // Declared outside the lambda because the failure may refer to the text in this buffer after
    // the lambda has returned.
    CWideString shown;
    CallAdo(
        pGetAdoConnection(), field_, [&] { return field_->put_Value(value); },
        [&] { return ValueFailure(*this, ErrorId::FieldWrite, 9, VariantToText(shown, value, kMaxShownValueLength)); });
}

// Long wide text goes to the text reader. The rest is read as binary, where 0 as size means
// "whole": a long binary of 5000 bytes passes 5000, the same with unknown size passes 0, and
// another type passes 0 whatever its size.
void CAdoField::ReadLongValue(CTypedValue& value) {
    const int64_t size = nGetActualSize();
    const ado::DataTypeEnum type = nGetAdoTypeCached();
    if (type == ado::adLongVarWChar) return ReadTextFieldValue(*this, value);
    // Without a size the value is read whole.
    ReadBinaryFieldValue(*this, value, type == ado::adLongVarBinary && size != kUnlimitedSize ? size : 0);
}

void CAdoField::WriteValue(const CTypedValue& value) {
    // NULL needs no conversion to the column's type, so it bypasses the host value transfer.
    if (value.bIsNull()) return SetValue(CVariant::Null());
    WriteHostValueToField(*this, value);
}

}  // namespace korvan
