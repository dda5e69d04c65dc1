/*
 * Holds the SQL fragments and behaviour flags in which the three databases differ, one constant
 * set for each, and picks the set by the name that a database reports.
 */
#include "standins/ado/odbc/product.h"

#include <string>

#include "standins/ado/backend/provider_error.h"

namespace korvan::adostandin {
namespace {

constexpr ProductTraits kSqlite{
    .product = Product::Sqlite,
    .nameQuote = '"',
    .readOnlySql = "PRAGMA query_only = ON",
    .timeoutSql = {"PRAGMA busy_timeout = ", ""},
    .defaultRowSql = " DEFAULT VALUES",
    // The driver keeps the rows of a statement only if it starts like a query.
    .returningPrefix = "WITH kv_unused AS (SELECT 1) ",
    .sameTextSql = "CAST(@ AS TEXT) = ? COLLATE BINARY",
    .sameFractionSql = "CAST(@ + 0.0 AS TEXT) = CAST(? + 0.0 AS TEXT)",
    .updateCanReturn = true,
    .failureAbortsTransaction = false,
    .preparesTypedParameters = true,
    .describesPreparedOnce = true,
};

// The server counts this timeout in seconds, so 1500 milliseconds become "1500 / 1000". Comparing
// as BINARY goes byte by byte, where a collation could take "a" for "A".
constexpr ProductTraits kMariaDb{
    .product = Product::MariaDb,
    .nameQuote = '`',
    .readOnlySql = "SET SESSION TRANSACTION READ ONLY",
    .timeoutSql = {"SET max_statement_time = ", " / 1000"},
    .defaultRowSql = " () VALUES ()",
    .likeEscape = "\\",
    .sameTextSql = "CAST(CONVERT(@ USING utf8mb4) AS BINARY) = CAST(? AS BINARY)",
    .sameFractionSql = "@ = ?",
    .updateCanReturn = false,
    .failureAbortsTransaction = false,
    .preparesTypedParameters = true,
    .describesPreparedOnce = false,
};

// In PostgreSQL concat turns NULL into an empty text, so without the second condition a NULL would
// equal "".
constexpr ProductTraits kPostgreSql{
    .product = Product::PostgreSql,
    .nameQuote = '"',
    .readOnlySql = "SET default_transaction_read_only = on",
    .timeoutSql = {"SET statement_timeout = ", ""},
    .defaultRowSql = " DEFAULT VALUES",
    .likeEscape = "\\",
    .sameTextSql = "concat(@) = ? AND @ IS NOT NULL",
    .sameFractionSql = "@ = ?",
    .updateCanReturn = true,
    .failureAbortsTransaction = true,
    .preparesTypedParameters = false,
    .describesPreparedOnce = false,
};

}  // namespace

// The match is exact, case included. The reference is to a constant and stays valid throughout the
// program.
const ProductTraits& TraitsOf(std::string_view dbmsName) {
    if (dbmsName == "SQLite") return kSqlite;
    if (dbmsName == "MariaDB") return kMariaDb;
    if (dbmsName == "PostgreSQL") return kPostgreSql;
    throw CProviderError(E_FAIL, "The database " + std::string(dbmsName) + " is not supported.", "HYC00");
}

}  // namespace korvan::adostandin
