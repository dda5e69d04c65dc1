// How the jobs reach a database that scripts/with-databases has started, as a row of the tests' table of databases.
#pragma once

#include <string>

#include "support/databases/database_traits.h"

namespace korvan::bench {

using test::DatabaseTraits;

/// The account that the servers share; empty for a file, which has none.
struct Login {
    std::string user;
    std::string password;
};

/// Throws outside scripts/with-databases.
Login LoginTo(const DatabaseTraits& database);

/// Connects to the data source's own database, with the account.
std::string OdbcStringOf(const DatabaseTraits& database);

}  // namespace korvan::bench
