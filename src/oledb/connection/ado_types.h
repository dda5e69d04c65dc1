// ADO's data types, as diagnostic texts and the type catalogue show them.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvan {

class CAdoConnection;

// Types that only SQL Server's providers report.
inline constexpr int32_t kSqlServerXmlType = 141;
inline constexpr int32_t kSqlServerTimeType = 145;
inline constexpr int32_t kSqlServerDateTimeOffsetType = 146;

/// The name of a DataTypeEnum value. The text is static.
std::u16string_view AdoTypeName(int32_t adoType);

/// The code under which the type catalogue lists a type. Raises for a type that has none.
uint32_t nCatalogTypeCode(const CAdoConnection& connection, int32_t adoType, bool isLong);

}  // namespace korvan
