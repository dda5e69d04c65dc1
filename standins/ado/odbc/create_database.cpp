// COdbcBackend: creating a database.
#include "standins/ado/backend/text.h"
#include "standins/ado/odbc/odbc_backend.h"
#include "standins/ado/odbc/session.h"

namespace korvan::adostandin {
namespace {

constexpr std::string_view kDatabase = "Database";

bool bConnects(const CConnectionString& keywords) {
    try {
        const COdbcSession session(ToOdbcString(keywords), {});
        return true;
    } catch (const CProviderError&) {
        return false;
    }
}

CConnectionString Without(const CConnectionString& keywords, std::string_view keyword) {
    CConnectionString rest;
    for (const CConnectionString::Pair& pair : keywords.pairs()) {
        if (!bEqualsNoCase(pair.keyword, keyword)) rest.Set(pair.keyword, pair.value);
    }
    return rest;
}

}  // namespace

void COdbcBackend::CreateDatabase(const CConnectionString& connectionString) {
    const CConnectionString keywords = ToOdbcKeywords(connectionString);
    if (bConnects(keywords)) throw CProviderError(E_FAIL, "The database already exists.");

    // SQLite makes a missing file when it is allowed to, and leaves any other as it is.
    CConnectionString creating = keywords;
    creating.Set("NoCreat", "0");
    if (bConnects(creating)) return;

    // A server is asked from the data source's own database.
    COdbcSession session(ToOdbcString(Without(keywords, kDatabase)), {});
    const std::string* name = keywords.pFind(kDatabase);
    if (!name || session.traits().product == Product::Sqlite)
        throw CProviderError(E_FAIL, "The database cannot be created.");
    session.Execute("CREATE DATABASE " + session.QuotedName(*name), {}, 0);
}

}  // namespace korvan::adostandin
