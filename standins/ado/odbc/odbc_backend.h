// The provider MSDASQL: SQLite, MariaDB and PostgreSQL through their ODBC drivers.
#pragma once

#include <memory>
#include <string>

#include "standins/ado/backend/backend.h"

namespace korvan::adostandin {

class COdbcBackend final : public CBackend {
public:
    std::unique_ptr<CSession> Open(const SessionOptions& options) override;
    void CreateDatabase(const CConnectionString& connectionString) override;
};

/// ODBC's keywords for those of ADO: DSN, UID, PWD and Database, the pairs of "Extended Properties", and any other pair
/// as it is. They include what the backend needs of the drivers, such as NoCreat=1.
CConnectionString ToOdbcKeywords(const CConnectionString& connectionString);

/// The text that SQLDriverConnect takes.
std::string ToOdbcString(const CConnectionString& odbcKeywords);

}  // namespace korvan::adostandin
