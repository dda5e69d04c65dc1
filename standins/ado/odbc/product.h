// What differs between the databases that the ODBC backend knows.
#pragma once

#include <string_view>

namespace korvan::adostandin {

enum class Product { Sqlite, MariaDb, PostgreSql };

struct ProductTraits {
    Product product;
    char nameQuote;
    /// Makes the session refuse writes.
    std::string_view readOnlySql;
    /// Limits how long a statement runs or waits: the milliseconds go between the two texts.
    std::string_view timeoutSql[2];
    /// Ends an INSERT that names no column.
    std::string_view defaultRowSql;
    /// Stands before a write that is to answer rows.
    std::string_view returningPrefix;
    bool updateCanReturn;
    bool failureAbortsTransaction;
};

/// The traits for ODBC's SQL_DBMS_NAME. Throws for any other database.
const ProductTraits& TraitsOf(std::string_view dbmsName);

}  // namespace korvan::adostandin
