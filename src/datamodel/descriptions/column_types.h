// How column types relate to the host's value types and to decimal digits.
#pragma once

#include <cstdint>
#include <optional>

#include "korvan/descriptions.h"
#include "korvan/host_type.h"

namespace korvan {

/// The type of a column's values; no type for an unknown code.
eHostType nValueTypeOfColumnType(eItemType type);
inline eHostType nValueTypeOfDesc(IColumnDesc& column) { return nValueTypeOfColumnType(column.nGetType()); }

/// The type of a column made for a value. Host strings give memos, owned texts plain texts.
eItemType nColumnTypeOfValueType(eHostType type);

/// The column type for the type code of a query's item. Unknown codes give a text memo.
eItemType nColumnTypeOfQueryType(uint32_t queryType);

/// The plain integer that holds an automatic identifier; any other type itself.
constexpr eItemType WithoutAutoId(eItemType type) {
    return type == IT_AUTO_ID8 ? IT_INT8 : type == IT_AUTO_ID4 ? IT_INT4 : type;
}

struct SizedItemType {
    eItemType type = IT_NONE;
    uint32_t size = 0;
};

/// The smallest column that holds numbers with these digits before and after the point.
SizedItemType MapNumericToItemType(int32_t integerDigits, int32_t decimalDigits);

struct HostTypeDigits {
    uint32_t digits = 0;
    uint32_t scale = 0;
};

/// The decimal digits that a whole-number type or the currency can hold; nothing for any other type.
std::optional<HostTypeDigits> bGetHostTypeDigits(eHostType type);

}  // namespace korvan
