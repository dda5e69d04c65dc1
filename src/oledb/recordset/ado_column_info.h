// A column as ADO describes it: a field of an open recordset, or a column of a table in the catalog.
//
// What is costly to ask is asked once, and only when it is needed. Operations raise module errors.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"
#include "platform/ado/constants.h"

namespace korvan {

class CAdoConnection;

/// The defined size of a column that has no limit, and the actual size of a value that is not known.
inline constexpr int32_t kUnlimitedSize = -1;

struct ColumnDigits {
    int32_t integerDigits = 0;
    int32_t scale = 0;
};

class CAdoColumnInfo : public CKVUnknown {
public:
    virtual int32_t nGetDefinedSize() = 0;
    virtual int32_t nGetNumericScale() = 0;
    virtual int32_t nGetPrecision() = 0;
    virtual bool bIsAutoIncrement() = 0;
    virtual ado::DataTypeEnum nGetAdoType() = 0;
    /// FieldAttributeEnum bits, or adFldUnspecified.
    virtual int32_t nGetAttributes() = 0;
    /// The table or recordset, as errors name it.
    virtual std::u16string_view pszGetTableName() = 0;
    virtual CAdoConnection* pGetAdoConnection() = 0;

    std::u16string_view pszGetNameText();
    ado::DataTypeEnum nGetAdoTypeCached();
    std::u16string_view pszGetAdoTypeName();
    bool bIsAutoIncrementCached();
    /// For error reports: what cannot be read is empty.
    std::u16string_view pszGetNameTextQuietly() noexcept;
    std::u16string_view pszGetAdoTypeNameQuietly() noexcept;

    /// 1 or 0, and -1 when the provider does not know.
    int32_t nIsUpdatable();
    bool bIsNullable() { return (nGetAttributes() & ado::adFldIsNullable) != 0; }
    bool bIsLong() { return (nGetAttributes() & ado::adFldLong) != 0; }
    /// The precision, split at the point. A scale that exceeds it counts as 0.
    ColumnDigits GetDigits();

protected:
    /// Reads the column's name into name_.
    virtual void GetName() = 0;

    CWideString name_;

private:
    ado::DataTypeEnum adoType_ = ado::adEmpty;
    std::optional<bool> autoIncrement_;
};

/// A 64-bit size of ADO as nGetDefinedSize answers it.
constexpr int32_t nNarrowDefinedSize(int64_t size) {
    return size >= 0 && size <= INT32_MAX ? static_cast<int32_t>(size) : kUnlimitedSize;
}

}  // namespace korvan
