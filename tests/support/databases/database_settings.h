// What scripts/with-databases tells the programs that it runs: where the databases are, and how to log in to them.
// Every function throws outside it.
#pragma once

#include <string>
#include <string_view>

#include "support/databases/database_traits.h"

namespace korvan::test {

/// The value of one of its variables, such as KV_DATABASES_DIR.
std::string DatabasesSetting(const char* name);

/// The account that the servers share; empty for a file, which has none.
struct Login {
    std::string user;
    std::string password;
};

Login LoginTo(const DatabaseTraits& traits);

/// The ODBC text that connects to the data source: to `database` where one is named, or else to the source's own.
std::string OdbcStringOf(const DatabaseTraits& traits, std::string_view database = {});

}  // namespace korvan::test
