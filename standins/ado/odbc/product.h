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
    /// Takes the meaning from a wildcard of LIKE, without an ESCAPE clause.
    std::string_view likeEscape;
    /// Compares the column that stands for "@" with a text, character by character.
    std::string_view sameTextSql;
    /// Compares it with a fraction, as exactly as the driver delivers one.
    std::string_view sameFractionSql;
    bool updateCanReturn;
    bool failureAbortsTransaction;
    /// Otherwise its driver has the server guess the types of a prepared statement's parameters from the text alone, so
    /// that only a statement that runs unprepared takes them with the types they are bound with.
    bool preparesTypedParameters;
    /// Its driver describes the result of a prepared statement when it prepares it, and answers that description for
    /// every execution, whatever the schema has become since.
    bool describesPreparedOnce;
};

/// The traits for ODBC's SQL_DBMS_NAME. Throws for any other database.
const ProductTraits& TraitsOf(std::string_view dbmsName);

}  // namespace korvan::adostandin
