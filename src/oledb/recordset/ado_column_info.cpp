/*
 * Answers questions about a column by calling the virtual reads that a derived class supplies.
 * Name, type and auto-increment flag are kept after the first successful read, while attributes,
 * scale and precision go through the virtual method at each call. The quiet variants wrap the
 * raising ones, so that an error report can be built without a second error.
 */
#include "oledb/recordset/ado_column_info.h"

#include "oledb/connection/ado_types.h"

namespace korvan {

std::u16string_view CAdoColumnInfo::pszGetNameText() {
    if (name_.empty()) GetName();
    return name_;
}

ado::DataTypeEnum CAdoColumnInfo::nGetAdoTypeCached() {
    // adEmpty doubles as the mark for "not read yet", so a column whose provider really answers
    // adEmpty is asked again at each call.
    if (adoType_ == ado::adEmpty) adoType_ = nGetAdoType();
    return adoType_;
}

std::u16string_view CAdoColumnInfo::pszGetAdoTypeName() { return AdoTypeName(nGetAdoTypeCached()); }

bool CAdoColumnInfo::bIsAutoIncrementCached() {
    if (!autoIncrement_) autoIncrement_ = bIsAutoIncrement();
    return *autoIncrement_;
}

std::u16string_view CAdoColumnInfo::pszGetNameTextQuietly() noexcept {
    try {
        return pszGetNameText();
    } catch (...) {
        return name_;
    }
}

std::u16string_view CAdoColumnInfo::pszGetAdoTypeNameQuietly() noexcept {
    try {
        return pszGetAdoTypeName();
    } catch (...) {
        return u"";
    }
}

int32_t CAdoColumnInfo::nIsUpdatable() {
    const int32_t attributes = nGetAttributes();
    // The unknown bit is tested before the updatable bit, so a column that carries both yields -1.
    if (attributes == ado::adFldUnspecified || (attributes & ado::adFldUnknownUpdatable) != 0) return -1;
    return (attributes & ado::adFldUpdatable) != 0;
}

// Precision 10 with scale 2 gives 8 integer digits and 2 decimals. Precision 10 with scale 255
// gives 10 and 0, as does a negative scale.
ColumnDigits CAdoColumnInfo::GetDigits() {
    const int32_t scale = nGetNumericScale();
    const int32_t precision = nGetPrecision();
    if (scale < 0 || scale > precision) return {precision, 0};
    return {precision - scale, scale};
}

}  // namespace korvan
