#include "support/databases/fresh_database.h"

#include <atomic>
#include <cstdio>
#include <stdexcept>

#include "platform/win32.h"
#include "standins/ado/backend/text.h"
#include "support/databases/database_settings.h"
#include "support/databases/server_control.h"

namespace korvan::test {
namespace {

using adostandin::ToUtf16;

std::string NewName() {
    static std::atomic<int> count = 0;
    return "kv_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++count);
}

}  // namespace

std::u16string DataSource::ConnectionString() const {
    return u"Provider=" + provider + u";Data source=" + name + u";Database=" + database + u";user id=" + user +
           u";password=" + password;
}

CFreshDatabase::CFreshDatabase(const DatabaseTraits& traits, Start start)
    : traits_(traits),
      name_(traits.isServer ? NewName() : DatabasesSetting("KV_DATABASES_DIR") + "/" + NewName() + ".db") {
    source_.name = ToUtf16(traits.dataSource);
    source_.database = ToUtf16(name_);
    const Login login = LoginTo(traits);
    source_.user = ToUtf16(login.user);
    source_.password = ToUtf16(login.password);
    if (start == Start::Missing) return;
    if (traits.isServer) {
        CSecondConnection(OdbcString(false)).Run("CREATE DATABASE " + name_);
    } else {
        sql();  // Plain ODBC creates the file.
    }
}

CFreshDatabase::~CFreshDatabase() {
    try {
        if (serverKilled_) StartServer();
        connection_.reset();
        if (traits_.isServer) {
            CSecondConnection(OdbcString(false)).Run("DROP DATABASE IF EXISTS " + name_);
        } else {
            std::remove(name_.c_str());
        }
    } catch (const std::exception& error) {
        ADD_FAILURE() << "The database cannot be dropped. Is a connection still open? " << error.what();
    }
}

CSecondConnection& CFreshDatabase::sql() {
    if (!connection_) connection_.emplace(OdbcString(true));
    return *connection_;
}

void CFreshDatabase::KillServer() {
    connection_.reset();
    serverKilled_ = true;
    ControlServer("--kill");
}

void CFreshDatabase::StartServer() {
    serverKilled_ = false;
    ControlServer("--start");
}

std::string CFreshDatabase::OdbcString(bool inDatabase) const {
    return OdbcStringOf(traits_, inDatabase ? std::string_view(name_) : std::string_view());
}

void CFreshDatabase::ControlServer(const char* option) const {
    if (nRunServerControl(DatabasesSetting("KV_DATABASES_SCRIPT"), option, traits_.name) != 0) {
        throw std::runtime_error(std::string("with-databases ") + option + " " + traits_.name + " failed");
    }
}

}  // namespace korvan::test

/// For LeakSanitizer: PostgreSQL's driver keeps a few bytes of each connection.
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions() { return "leak:psqlodbc\n"; }
