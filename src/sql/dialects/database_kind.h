// The kinds of data source that the driver recognises, and the SQL dialect of each.
#pragma once

#include <cstdint>

#include "sql/dialects/sql_dialect.h"

namespace korvan {

/// The kind of data source, told from the provider's name.
enum eDatabaseKind : uint32_t {
    DBK_UNKNOWN = 1,
    DBK_OTHER = 2,
    DBK_JET = 3,
    DBK_ORACLE = 4,
    DBK_ORACLE_MSDAORA = 5,
    DBK_SQLSERVER = 6,
    DBK_MYSQL = 7,
    DBK_ODBC = 8,
    DBK_PERVASIVE = 9,
    DBK_ISAM = 10,
    DBK_DFSQL = 11,
    DBK_DB2 = 12,
    DBK_ACE = 13,
};

/// The kind of driver behind a DBK_ODBC data source, told from the driver's name.
enum eOdbcDriverKind : uint32_t {
    ODK_NOT_DETECTED = 1,
    ODK_OTHER = 2,
    ODK_ACCESS = 3,
    ODK_ORACLE = 4,
    ODK_SQLSERVER = 6,
    ODK_MYSQL = 7,
    ODK_PERVASIVE = 8,
    ODK_DB2 = 9,
    ODK_DFSQL = 10,
    ODK_POSTGRESQL = 11,
};

/// `driver` counts for DBK_ODBC only.
eSqlDialect nDialectOfKind(eDatabaseKind kind, eOdbcDriverKind driver);

/// Whether the database sorts NULL after every value although the driver writes the generic SQL for it, which takes
/// NULL to come first. Its ORDER BY terms must then say where NULL goes.
bool bSortsNullLastUnasked(eOdbcDriverKind driver);

}  // namespace korvan
