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
    /// The generic dialect counts on it, so without it a search on a nullable key cannot be trusted.
    bool sortsNullFirst;
    bool hasLockTable;
    /// The generic dialect compares times through TO_CHAR.
    bool hasToChar;
    /// Otherwise a statement that changes the schema commits the transaction.
    bool undoesSchemaChanges;
    /// A name without quotes is taken in lower case.
    bool lowersBareNames;
    /// Otherwise a foreign key is reported under a name made up for it.
    bool reportsForeignKeyNames;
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
    .hasRowidTables = true,
    .hasExactDecimals = false,
    .hasSingleFloats = false,
    .hasUnsignedIntegers = false,
    .hasGuidType = true,
    .reportsAutoIdWidth = false,
    .sortsNullFirst = true,
    .hasLockTable = false,
    .hasToChar = false,
    .undoesSchemaChanges = true,
    .lowersBareNames = false,
    .reportsForeignKeyNames = false,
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
    .hasRowidTables = false,
    .hasExactDecimals = true,
    .hasSingleFloats = true,
    .hasUnsignedIntegers = true,
    .hasGuidType = false,
    .reportsAutoIdWidth = true,
    .sortsNullFirst = true,
    .hasLockTable = true,
    .hasToChar = true,
    .undoesSchemaChanges = false,
    .lowersBareNames = false,
    .reportsForeignKeyNames = true,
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
    .hasRowidTables = false,
    .hasExactDecimals = true,
    .hasSingleFloats = true,
    .hasUnsignedIntegers = false,
    .hasGuidType = true,
    .reportsAutoIdWidth = true,
    .sortsNullFirst = false,
    .hasLockTable = true,
    .hasToChar = true,
    .undoesSchemaChanges = true,
    .lowersBareNames = true,
    .reportsForeignKeyNames = true,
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

/// The databases that this run asks for, or all of them when it does not say. With `having`, only those of which that
/// is true: `AskedDatabases(&DatabaseTraits::isServer)`.
std::vector<DatabaseTraits> AskedDatabases(bool DatabaseTraits::*having = nullptr);

/// Prints the name.
void PrintTo(const DatabaseTraits& traits, std::ostream* out);

}  // namespace korvan::test
