#include "support/databases/database_traits.h"

#include <cstdlib>
#include <ostream>

namespace korvan::test {

std::vector<DatabaseTraits> AskedDatabases(bool DatabaseTraits::*having) {
    const char* asked = std::getenv("KV_DATABASES");
    std::vector<DatabaseTraits> databases;
    for (const DatabaseTraits& traits : kDatabases) {
        if (asked && std::string_view(asked).find(traits.name) == std::string_view::npos) continue;
        if (!having || traits.*having) databases.push_back(traits);
    }
    return databases;
}

void PrintTo(const DatabaseTraits& traits, std::ostream* out) { *out << traits.name; }

}  // namespace korvan::test
