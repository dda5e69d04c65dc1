#include "support/databases/database_settings.h"

#include <cstdlib>
#include <stdexcept>

namespace korvan::test {

std::string DatabasesSetting(const char* name) {
    const char* value = std::getenv(name);
    if (!value) throw std::runtime_error(std::string("Run it through scripts/with-databases, which sets ") + name);
    return value;
}

Login LoginTo(const DatabaseTraits& traits) {
    if (!traits.isServer) return {};
    return {.user = DatabasesSetting("KV_DATABASES_USER"), .password = DatabasesSetting("KV_DATABASES_PASSWORD")};
}

std::string OdbcStringOf(const DatabaseTraits& traits, std::string_view database) {
    std::string text = std::string("DSN=") + traits.dataSource;
    if (!database.empty()) text.append(";Database=").append(database);
    if (!traits.isServer) return text;
    const Login login = LoginTo(traits);
    return text + ";UID=" + login.user + ";PWD=" + login.password;
}

}  // namespace korvan::test
