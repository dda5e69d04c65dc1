// The ADO types of the databases' column types.
#pragma once

#include <string_view>

#include "standins/ado/backend/backend.h"
#include "standins/ado/odbc/product.h"

namespace korvan::adostandin {

/// Type, sizes and put limit of a column declared as, say, "DECIMAL(10,2)" or "int(10) unsigned". All text is wide,
/// and a type that ADO does not have is a long text.
ColumnInfo DescribeType(Product product, std::string_view declaration);

}  // namespace korvan::adostandin
