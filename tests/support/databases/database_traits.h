// The databases that the suites run on, and the one table of how they differ.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::test {

struct DatabaseTraits {
    /// As scripts/with-databases knows it.
    const char* name;
    /// The ODBC data source.
    const char* dataSource;
    /// The driver's eSqlDialect, which it takes from the name of the ODBC driver.
    int dialect;
    char nameQuote;

    // Column types. The first includes "PRIMARY KEY".
    const char* autoIdType;
    const char* floatType;
    const char* timestampType;
    const char* longTextType;
    const char* blobType;

    /// A server checks passwords and can be crashed; otherwise the database is a file.
    bool isServer;
    /// Its ODBC driver keeps the blanks around a user or a password, even in braces, so a password may start or end
    /// with one.
    bool keepsBlanksOfLogins;
    /// Tables have rowids or are declared WITHOUT ROWID, and a column may resolve a conflict by ignoring the row.
    bool hasRowidTables;
    /// Otherwise decimals are kept as doubles.
    bool hasExactDecimals;
    /// Otherwise every real is a double.
    bool hasSingleFloats;
    bool hasUnsignedIntegers;
    /// Otherwise a GUID column is created as a text.
    bool hasGuidType;
    /// Otherwise every automatic identifier is described as one of 4 bytes.
    bool reportsAutoIdWidth;
    bool hasLockTable;
    /// LOCK TABLE commits the transaction, and the lock outlasts it.
    bool lockTableCommits;
    /// What follows a table's name in LOCK TABLE to lock it for writing.
    const char* writeLockMode;
    /// Makes a connection give up after a second on a lock that another holds.
    const char* shortLockWait;
    /// The generic dialect compares times through TO_CHAR.
    bool hasToChar;
    /// Otherwise a statement that changes the schema commits the transaction.
    bool undoesSchemaChanges;
    /// An index's name is one of the whole schema, so another table's index can hold it; otherwise of its table alone.
    bool namesIndexesInSchema;
    /// Another program can have a function run before each statement of a kind, as a test's way to fail or hold one.
    bool hasEventTriggers;
    /// A name without quotes is taken in lower case.
    bool lowersBareNames;
    /// Otherwise a foreign key is reported under a name made up for it.
    bool reportsForeignKeyNames;
    /// A foreign key can wait for the commit, which then fails. Otherwise nothing that a transaction holds makes its
    /// commit fail; a second connection does, which holds every commit back for longer than a commit waits.
    bool defersForeignKeys;
    /// Its ODBC driver sends the begin of a transaction with the first statement in it, so that a begin cannot fail on
    /// a lost connection, and that statement fails in its place.
    bool beginsWithFirstStatement;
    bool hasInformationSchema;
    bool hasShowCreateTable;
    /// One of the system tables that a database with an automatic identifier lists, or null when it lists none.
    const char* systemTable;
    /// Counts the connections to this database but the asking one; null for a file.
    const char* otherConnectionsQuery;
    /// Opens a literal of bytes, whose hexadecimal digits run to a closing quote.
    const char* bytesLiteralStart;
    /// A backslash in a text literal stands for the character behind it.
    bool escapesInTexts;
    /// A text longer than its column is refused, not kept.
    bool checksTextLength;
    /// Keeps a date or a time as the very text that it was given; this function reads the moment in it. Null otherwise.
    const char* momentReader;

    /// `name` as an identifier that keeps its case.
    std::string Quote(std::string_view name) const { return nameQuote + std::string(name) + nameQuote; }
};

inline constexpr DatabaseTraits kSqlite{
    .name = "sqlite",
    .dataSource = "kv_sqlite",
    .dialect = 0,
    .nameQuote = '"',
    .autoIdType = "INTEGER PRIMARY KEY AUTOINCREMENT",
    .floatType = "FLOAT",
    .timestampType = "TIMESTAMP",
    .longTextType = "TEXT",
    .blobType = "BLOB",
    .isServer = false,
    .keepsBlanksOfLogins = true,
    .hasRowidTables = true,
    .hasExactDecimals = false,
    .hasSingleFloats = false,
    .hasUnsignedIntegers = false,
    .hasGuidType = true,
    .reportsAutoIdWidth = false,
    .hasLockTable = false,
    .lockTableCommits = false,
    .writeLockMode = "",
    .shortLockWait = nullptr,
    .hasToChar = false,
    .undoesSchemaChanges = true,
    .namesIndexesInSchema = true,
    .hasEventTriggers = false,
    .lowersBareNames = false,
    .reportsForeignKeyNames = false,
    .defersForeignKeys = true,
    .beginsWithFirstStatement = true,
    .hasInformationSchema = false,
    .hasShowCreateTable = false,
    .systemTable = "sqlite_sequence",
    .otherConnectionsQuery = nullptr,
    .bytesLiteralStart = "X'",
    .escapesInTexts = false,
    .checksTextLength = false,
    .momentReader = "julianday",
};

inline constexpr DatabaseTraits kMariaDb{
    .name = "mariadb",
    .dataSource = "kv_mariadb",
    .dialect = 5,
    .nameQuote = '`',
    .autoIdType = "INTEGER AUTO_INCREMENT PRIMARY KEY",
    .floatType = "FLOAT",
    .timestampType = "DATETIME(3)",
    .longTextType = "LONGTEXT",
    .blobType = "LONGBLOB",
    .isServer = true,
    .keepsBlanksOfLogins = false,
    .hasRowidTables = false,
    .hasExactDecimals = true,
    .hasSingleFloats = true,
    .hasUnsignedIntegers = true,
    .hasGuidType = false,
    .reportsAutoIdWidth = true,
    .hasLockTable = true,
    .lockTableCommits = true,
    .writeLockMode = " WRITE",
    .shortLockWait = "SET SESSION innodb_lock_wait_timeout = 1, SESSION lock_wait_timeout = 1",
    .hasToChar = true,
    .undoesSchemaChanges = false,
    .namesIndexesInSchema = false,
    .hasEventTriggers = false,
    .lowersBareNames = false,
    .reportsForeignKeyNames = true,
    .defersForeignKeys = false,
    .beginsWithFirstStatement = false,
    .hasInformationSchema = true,
    .hasShowCreateTable = true,
    .systemTable = nullptr,
    .otherConnectionsQuery =
        "SELECT COUNT(*) FROM information_schema.processlist WHERE db = DATABASE() AND id <> CONNECTION_ID()",
    .bytesLiteralStart = "X'",
    .escapesInTexts = true,
    .checksTextLength = true,
    .momentReader = nullptr,
};

inline constexpr DatabaseTraits kPostgreSql{
    .name = "postgresql",
    .dataSource = "kv_postgresql",
    .dialect = 0,
    .nameQuote = '"',
    .autoIdType = "SERIAL PRIMARY KEY",
    .floatType = "REAL",
    .timestampType = "TIMESTAMP(3)",
    .longTextType = "TEXT",
    .blobType = "BYTEA",
    .isServer = true,
    .keepsBlanksOfLogins = true,
    .hasRowidTables = false,
    .hasExactDecimals = true,
    .hasSingleFloats = true,
    .hasUnsignedIntegers = false,
    .hasGuidType = true,
    .reportsAutoIdWidth = true,
    .hasLockTable = true,
    .lockTableCommits = false,
    .writeLockMode = " IN EXCLUSIVE MODE",
    .shortLockWait = "SET lock_timeout = '1s'",
    .hasToChar = true,
    .undoesSchemaChanges = true,
    .namesIndexesInSchema = true,
    .hasEventTriggers = true,
    .lowersBareNames = true,
    .reportsForeignKeyNames = true,
    .defersForeignKeys = true,
    .beginsWithFirstStatement = true,
    .hasInformationSchema = true,
    .hasShowCreateTable = false,
    .systemTable = "pg_class",
    .otherConnectionsQuery =
        "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()",
    .bytesLiteralStart = "'\\x",
    .escapesInTexts = false,
    .checksTextLength = true,
    .momentReader = nullptr,
};

/// Every database that the suites know.
inline constexpr DatabaseTraits kDatabases[] = {kSqlite, kMariaDb, kPostgreSql};

/// The databases that this run asks for, or all of them when it does not say. With `having`, only those of which that
/// is true: `AskedDatabases(&DatabaseTraits::isServer)`.
std::vector<DatabaseTraits> AskedDatabases(bool DatabaseTraits::*having = nullptr);

/// Prints the name.
void PrintTo(const DatabaseTraits& traits, std::ostream* out);

}  // namespace korvan::test
