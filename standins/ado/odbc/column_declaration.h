// The databases' column types for those of ADO.
#pragma once

#include <string>

#include "standins/ado/backend/backend.h"
#include "standins/ado/odbc/product.h"

namespace korvan::adostandin {

/// What follows a column's name in CREATE TABLE. A type is never replaced by one that holds less: it is refused, with
/// kDbBadType or kDbBadPrecision.
std::string DeclareColumn(Product product, const ColumnInfo& column);

}  // namespace korvan::adostandin
