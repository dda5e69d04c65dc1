// The texts that create, empty and drop a table. Each builder appends to the query; running it is a separate step.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/text/wide_string.h"

namespace korvan {

class CConnection;
class CErrorState;
class CSqlItem;
class CSqlQuery;
class CTable;

bool bBuildCreateTable(CSqlQuery& query, const CTable& table, CErrorState* error);
/// An index on the item, or on the components of a composite key. `name` stands as it is.
bool bBuildCreateIndex(CSqlQuery& query, const CTable& table, const CSqlItem& key, std::u16string_view name);
bool bBuildDeleteAll(CSqlQuery& query, const CTable& table);
bool bBuildDropTable(CSqlQuery& query, const CTable& table);

/// `sql` with `replacement` for each "typeName(n)" whose n is above `maximum`. Nothing when there is none, and when
/// `maximum` is negative.
std::optional<CWideString> bReplaceOversizedType(const CConnection& connection, std::u16string_view sql,
                                                 std::u16string_view typeName, int32_t maximum,
                                                 std::u16string_view replacement);

}  // namespace korvan
