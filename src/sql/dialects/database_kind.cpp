/*
 * Maps a recognised kind of data source to the SQL dialect to write for it, through switches that
 * keep no state. An ODBC source does not tell which database is behind it, so there the driver
 * decides.
 */
#include "sql/dialects/database_kind.h"

namespace korvan {
namespace {

eSqlDialect nDialectOfOdbcDriver(eOdbcDriverKind driver) {
    switch (driver) {
        case ODK_ACCESS: return SQLD_ACCESS;
        case ODK_ORACLE: return SQLD_ORACLE;
        case ODK_SQLSERVER: return SQLD_SQLSERVER;
        case ODK_MYSQL: return SQLD_MYSQL;
        case ODK_DB2: return SQLD_DB2;
        case ODK_DFSQL: return SQLD_DFSQL;
        // ODK_POSTGRESQL has no case and lands here, which is why bSortsNullLastUnasked asks for
        // the driver and not for the dialect.
        default: return SQLD_GENERIC;
    }
}

}  // namespace

eSqlDialect nDialectOfKind(eDatabaseKind kind, eOdbcDriverKind driver) {
    switch (kind) {
        case DBK_JET:
        case DBK_PERVASIVE:
        case DBK_ISAM:
        case DBK_ACE: return SQLD_ACCESS;
        case DBK_ORACLE:
        case DBK_ORACLE_MSDAORA: return SQLD_ORACLE;
        case DBK_SQLSERVER: return SQLD_SQLSERVER;
        case DBK_MYSQL: return SQLD_MYSQL;
        case DBK_DFSQL: return SQLD_DFSQL;
        case DBK_DB2: return SQLD_DB2;
        case DBK_ODBC: return nDialectOfOdbcDriver(driver);
        default: return SQLD_GENERIC;
    }
}

bool bSortsNullLastUnasked(eOdbcDriverKind driver) { return driver == ODK_POSTGRESQL; }

}  // namespace korvan
