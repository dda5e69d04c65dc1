// A database of its own for each test, inside scripts/with-databases.
//
//     using Orders = DatabaseTest;
//     KV_ON_EVERY_DATABASE(Orders);
//
//     TEST_P(Orders, AreKept) {
//         sql().Run("CREATE TABLE orders (id INTEGER)");
//         ...  // connects to database.source()
//         EXPECT_EQ(sql().Rows("SELECT id FROM orders"), (Lines{"1", "2"}));
//     }
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/databases/database_traits.h"
#include "support/databases/second_connection.h"

namespace korvan::test {

/// What a host tells the driver to make it connect.
struct DataSource {
    std::u16string provider = u"MSDASQL";
    std::u16string name;
    std::u16string database;
    std::u16string user;
    std::u16string password;

    /// The same as ADO's Open takes it.
    std::u16string ConnectionString() const;
};

/// Made empty, and dropped with this object. Whatever cannot be reached throws, which fails the test.
class CFreshDatabase {
public:
    enum class Start { Empty, Missing };

    /// A database that starts as missing has only its name, and is for the test to create.
    explicit CFreshDatabase(const DatabaseTraits& traits, Start start = Start::Empty);
    ~CFreshDatabase();

    const DatabaseTraits& traits() const { return traits_; }
    const DataSource& source() const { return source_; }

    /// Connects on first use.
    CSecondConnection& sql();

    /// Ends a server as a crash would. It is started again by StartServer, or else when this object is destroyed.
    void KillServer();
    void StartServer();

private:
    std::string OdbcString(bool inDatabase) const;
    void ControlServer(const char* option) const;

    DatabaseTraits traits_;
    /// The path of a file database.
    std::string name_;
    DataSource source_;
    std::optional<CSecondConnection> connection_;
    bool serverKilled_ = false;
};

class DatabaseTest : public testing::TestWithParam<DatabaseTraits> {
protected:
    const DatabaseTraits& traits() const { return database.traits(); }
    CSecondConnection& sql() { return database.sql(); }

    CFreshDatabase database{GetParam()};
};

}  // namespace korvan::test

/// Runs the tests of `suite` on each database that is asked for, as <suite>.<test>/<database>.
#define KV_ON_EVERY_DATABASE(suite) KV_ON_DATABASES(suite, ::korvan::test::AskedDatabases())

/// The same on those of which a member of DatabaseTraits is true.
#define KV_ON_DATABASES_WITH(suite, trait)                \
    GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(suite); \
    KV_ON_DATABASES(suite, ::korvan::test::AskedDatabases(&::korvan::test::DatabaseTraits::trait))

#define KV_ON_DATABASES(suite, databases) \
    INSTANTIATE_TEST_SUITE_P(, suite, testing::ValuesIn(databases), testing::PrintToStringParamName())
