// The objects of an Oracle database, from its SYS.ALL_ views.
#pragma once

#include <optional>
#include <string_view>

#include "foundation/text/wide_string.h"
#include "korvan/catalogue_options.h"

namespace korvan {

class CConnection;
class CErrorState;
class CTypedValue;

/// The query for owner, name and type; empty when the options ask for no kind of object. No option at all stands for
/// the tables. `owner` restricts the tables only.
CWideString BuildOracleCatalogQuery(CatalogueOptions options, std::optional<std::u16string_view> owner);

/// One line for each object, with its name as it must stand in SQL. When the query fails, `list` is NULL.
bool bListOracleObjects(CConnection& connection, CTypedValue& list, CatalogueOptions options,
                        std::optional<std::u16string_view> owner, CErrorState* error);

}  // namespace korvan
