/*
 * Turns a database's traits into an ODBC connection string, with the servers' account from
 * KV_DATABASES_USER and KV_DATABASES_PASSWORD, and without an account for a file.
 */
#include "bench/data_sources.h"

#include <cstdlib>
#include <stdexcept>

namespace korvan::bench {
namespace {

// A variable that is set but empty passes; only a missing one throws.
std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    if (!value) throw std::runtime_error(std::string("Run it through scripts/with-databases, which sets ") + name);
    return value;
}

}  // namespace

Login LoginTo(const DatabaseTraits& database) {
    if (!database.isServer) return {};
    return {.user = Setting("KV_DATABASES_USER"), .password = Setting("KV_DATABASES_PASSWORD")};
}

std::string OdbcStringOf(const DatabaseTraits& database) {
    const Login login = LoginTo(database);
    std::string text = std::string("DSN=") + database.dataSource;
    if (database.isServer) text += ";UID=" + login.user + ";PWD=" + login.password;
    return text;
}

}  // namespace korvan::bench
