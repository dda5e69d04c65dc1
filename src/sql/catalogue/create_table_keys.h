// The foreign keys in the CREATE TABLE text that MySQL shows for a table.
#pragma once

#include <string_view>
#include <vector>

#include "sql/catalogue/catalogue_text.h"

namespace korvan {

/// The keys in the order of the text, without their own table's name. A constraint of another kind or of an unknown
/// shape is left out. A table of another database is named "database.table".
std::vector<ForeignKey> ParseCreateTableForeignKeys(std::u16string_view createTable);

}  // namespace korvan
