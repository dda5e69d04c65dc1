// What the suites count on in the databases themselves.
#include "support/databases/fresh_database.h"

namespace korvan::test {
namespace {

using TestDatabase = DatabaseTest;
KV_ON_EVERY_DATABASE(TestDatabase);

TEST_P(TestDatabase, KeepsTextWholeAndInCodePointOrder) {
    sql().Run("CREATE TABLE t (s VARCHAR(10))");
    // The values are inserted out of order. Code points put capitals before small letters, and the
    // emoji last. The space after the a must survive and make a value of its own.
    sql().Run("INSERT INTO t VALUES ('😀'), ('a '), ('é'), ('B'), ('a'), (NULL)");
    EXPECT_EQ(sql().Rows("SELECT s FROM t WHERE s IS NOT NULL ORDER BY s"), (Lines{"B", "a", "a ", "é", "😀"}));
}

using TestServer = DatabaseTest;
KV_ON_DATABASES_WITH(TestServer, isServer);

TEST_P(TestServer, KeepsWhatWasCommittedThroughACrash) {
    sql().Run("CREATE TABLE t (n INTEGER)");
    sql().Run("INSERT INTO t VALUES (1)");
    // The second row is never committed, so it must be gone after the restart, while the first
    // must not.
    sql().Run("BEGIN");
    sql().Run("INSERT INTO t VALUES (2)");
    database.KillServer();
    // With the server down, even asking for the connection throws.
    EXPECT_ANY_THROW(sql());
    database.StartServer();
    EXPECT_EQ(sql().Rows("SELECT n FROM t"), Lines{"1"});
}

}  // namespace
}  // namespace korvan::test
