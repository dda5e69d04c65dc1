// How each database is asked about its tables. A query about one table has one marker, for the table's name.
#pragma once

#include <string_view>

#include "standins/ado/odbc/product.h"

namespace korvan::adostandin {

struct CatalogQueries {
    /// Name, type.
    std::string_view tables;
    /// Index, column, unique, primary; the primary index first. Indexes on expressions or on some rows are left out.
    std::string_view indexes;
    /// Key, column, related table, related column, update rule, delete rule.
    std::string_view foreignKeys;
    /// Empty where tables have no owner.
    std::string_view owner;
    /// A row if the name is taken. Empty where the name of an index counts only within its table.
    std::string_view nameTaken;
};

const CatalogQueries& CatalogQueriesOf(Product product);

}  // namespace korvan::adostandin
