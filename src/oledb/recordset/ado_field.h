// One column of an open recordset: its description, and its value in the current row.
//
// It must not be used after its recordset has closed. Operations raise module errors.
#pragma once

#include <cstdint>
#include <optional>

#include "oledb/recordset/ado_column_info.h"
#include "platform/ado/ado.h"

namespace korvan {

class CAdoRecordset;
class CTypedValue;

class CAdoField final : public CAdoColumnInfo {
public:
    CAdoField(CAdoRecordset& recordset, ComPtr<ado::Field20> field) : field_(std::move(field)), recordset_(recordset) {}

    const ComPtr<ado::Field20>& GetFieldInterface() const { return field_; }

    int32_t nGetDefinedSize() override;
    int32_t nGetNumericScale() override;
    int32_t nGetPrecision() override;
    /// False when the provider does not tell.
    bool bIsAutoIncrement() override;
    ado::DataTypeEnum nGetAdoType() override;
    int32_t nGetAttributes() override;
    std::u16string_view pszGetTableName() override;
    CAdoConnection* pGetAdoConnection() override;

    /// The bytes of the value, or kUnlimitedSize when the provider does not know.
    int64_t nGetActualSize();
    void GetValue(CVariant& value);
    void SetValue(const VARIANT& value);
    /// Reads a value that may be large. One without bytes is NULL.
    void ReadLongValue(CTypedValue& value);
    void WriteValue(const CTypedValue& value);

private:
    void GetName() override;

    template <class Value>
    Value GetProperty(HRESULT (ado::Field20::*get)(Value*), uint32_t site);

    ComPtr<ado::Field20> field_;
    CAdoRecordset& recordset_;
    std::optional<int32_t> attributes_;
};

}  // namespace korvan
