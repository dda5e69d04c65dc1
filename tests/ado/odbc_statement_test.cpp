// What an ODBC statement tells of the result that it has run.
#include <gtest/gtest.h>

#include "standins/ado/backend/text.h"
#include "standins/ado/odbc/handles.h"
#include "standins/ado/odbc/product.h"
#include "support/databases/database_settings.h"
#include "support/databases/fresh_database.h"

namespace korvan::test {
namespace {

using adostandin::COdbcStatement;

using OdbcStatements = testing::TestWithParam<DatabaseTraits>;
// Runs the suite once for each database, with its traits as the parameter.
KV_ON_EVERY_DATABASE(OdbcStatements);

// Each expected description differs from the real one in at most one member, so a comparison that
// passes over a member fails at the row for it.
TEST_P(OdbcStatements, SeeADescriptionChangeInAnyPartOfIt) {
    const adostandin::COdbcEnvironment environment;
    const adostandin::COdbcConnection connection(environment, OdbcStringOf(GetParam()));
    COdbcStatement statement(connection);
    const std::string longName(256, 'n');
    statement.ExecuteDirect("SELECT 1 AS ab, 2 AS " + longName);
    const COdbcStatement::Description ab = statement.Describe(0);
    const COdbcStatement::Description cut = statement.Describe(1);
    ASSERT_EQ(ab.name, "ab");
    // The length comes from the name that Describe gave, so the test asks for a prefix and does
    // not fix how much is kept.
    ASSERT_EQ(cut.name, longName.substr(0, cut.name.size()));

    // Takes its description by value, so that ab and cut stay as they were for the later rows.
    const auto Renamed = [](COdbcStatement::Description description, std::string name) {
        description.name = std::move(name);
        return description;
    };
    // The sums below need their casts: SQLSMALLINT plus 1 is an int, which braces do not narrow.
    const struct {
        size_t column;
        COdbcStatement::Description expected;
        bool same;
    } cases[] = {
        {0, ab, true},
        {0, Renamed(ab, "a"), false},
        {0, Renamed(ab, "abc"), false},
        {0, Renamed(ab, "AB"), false},
        {0, Renamed(ab, ""), false},
        {0, {ab.name, ab.sqlType, ab.size + 1, ab.scale}, false},
        {0, {ab.name, static_cast<SQLSMALLINT>(ab.sqlType + 1), ab.size, ab.scale}, false},
        {0, {ab.name, ab.sqlType, ab.size, static_cast<SQLSMALLINT>(ab.scale + 1)}, false},
        // A name too long for the buffer compares by the part that Describe keeps of it.
        {1, cut, true},
        {1, Renamed(cut, cut.name.substr(1)), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(statement.bIsDescribedAs(c.column, c.expected), c.same) << c.column << " " << c.expected.name;
    }
}

using PreparedStatements = DatabaseTest;
KV_ON_EVERY_DATABASE(PreparedStatements);

// The provider leaves a prepared statement undescribed where the traits say that its driver never describes it anew.
TEST_P(PreparedStatements, AreDescribedAnewOnlyWhereTheTraitsSaySo) {
    sql().Run("CREATE TABLE t (v INTEGER, w INTEGER)");
    const adostandin::COdbcEnvironment environment;
    // The connection string names the fresh database, since this connection has to see the table t
    // made above.
    const adostandin::COdbcConnection connection(
        environment, OdbcStringOf(GetParam(), adostandin::ToUtf8(database.source().database)));
    const adostandin::ProductTraits& traits = adostandin::TraitsOf(connection.Info(SQL_DBMS_NAME));
    COdbcStatement statement(connection);
    // The star makes the columns depend on the table as it stands. The parameter is 1 in both
    // runs, so nothing but the table differs between them.
    statement.Prepare("SELECT * FROM t WHERE ? = 1");
    const adostandin::ValueView one{adostandin::ValueKind::Integer, 1};
    statement.Execute({&one, 1});
    const COdbcStatement::Description before = statement.Describe(0);
    // Ends the first run before the table goes. The statement stays prepared, as it is executed
    // again below with no second Prepare.
    statement.Reset();

    sql().Run("DROP TABLE t");
    sql().Run("CREATE TABLE t (v VARCHAR(5), w DOUBLE PRECISION)");
    try {
        statement.Execute({&one, 1});
    } catch (const adostandin::CProviderError&) {
        // PostgreSQL refuses a prepared statement whose result has changed its type.
        EXPECT_FALSE(traits.describesPreparedOnce);
        return;
    }
    // Holds the traits to account both ways: the old description must come back where they say so,
    // and must not where they don't.
    EXPECT_EQ(statement.Describe(0) == before, traits.describesPreparedOnce) << statement.Describe(0).sqlType;
}

}  // namespace
}  // namespace korvan::test
