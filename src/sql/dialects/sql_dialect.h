// The database families that the SQL writers tell apart.
#pragma once

#include <cstdint>

namespace korvan {

enum eSqlDialect : uint32_t {
    SQLD_GENERIC = 0,  ///< Whatever is not recognised, and every connection before its first open.
    SQLD_ORACLE = 1,
    SQLD_SQLSERVER = 2,
    SQLD_ACCESS = 3,  ///< Jet and ACE, their ISAM files, and the Pervasive OLE DB provider.
    SQLD_MYSQL = 5,
    SQLD_DB2 = 7,
    SQLD_DFSQL = 12,
};

}  // namespace korvan
