#include "standins/ado/odbc/odbc_backend.h"

#include <cstdlib>

#include "standins/ado/backend/text.h"
#include "standins/ado/odbc/handles.h"
#include "standins/ado/odbc/session.h"

namespace korvan::adostandin {
namespace {

struct KeywordPair {
    std::string_view keyword;
    std::string_view other;
};

constexpr KeywordPair kOdbcKeywords[] = {
    {"Data Source", "DSN"}, {"User ID", "UID"}, {"Password", "PWD"}, {"Initial Catalog", "Database"}};

// Each driver ignores the keywords of the others. Results must be held by the driver, since other statements run
// while they are read.
constexpr KeywordPair kDriverSettings[] = {{"NoCreat", "1"},       {"StepAPI", "0"},  // SQLite
                                           {"Charset", "utf8mb4"},                    // MariaDB
                                           {"Protocol", "7.4-0"},  {"UseDeclareFetch", "0"},
                                           {"LFConversion", "0"}};  // PostgreSQL; no rollback by the driver

/// The bit of MariaDB's "Option" by which an UPDATE counts the rows found, not only those that it changed.
constexpr unsigned long kCountFoundRows = 2;

std::string_view OdbcKeywordOf(std::string_view keyword) {
    for (const KeywordPair& pair : kOdbcKeywords) {
        if (bEqualsNoCase(pair.keyword, keyword)) return pair.other;
    }
    return keyword;
}

/// The name of the driver that the keywords choose: their own, or the one registered for their data source.
std::string DriverNameOf(const CConnectionString& odbcKeywords) {
    if (const std::string* driver = odbcKeywords.pFind("Driver")) return *driver;
    const std::string* source = odbcKeywords.pFind("DSN");
    if (!source) return {};
    const COdbcEnvironment environment;
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR driver[256];
    SQLSMALLINT nameLength = 0, driverLength = 0;
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
        const SQLRETURN result = SQLDataSources(environment.get(), direction, name, sizeof name, &nameLength, driver,
                                                sizeof driver, &driverLength);
        if (!SQL_SUCCEEDED(result)) return {};
        if (bEqualsNoCase(reinterpret_cast<const char*>(name), *source)) return reinterpret_cast<const char*>(driver);
    }
}

/// SQLite's driver knows no braces: it ends each value at the first ";", and takes the rest as it stands.
bool bDriverReadsBraces(const CConnectionString& odbcKeywords) {
    return ToLower(DriverNameOf(odbcKeywords)).find("sqlite") == std::string::npos;
}

/// A driver trims these around a value that is not in braces.
bool bHasSpaceAtAnEnd(std::string_view value) {
    constexpr std::string_view kSpaces = " \t\n\v\f\r";
    return !value.empty() &&
           (kSpaces.find(value.front()) != kSpaces.npos || kSpaces.find(value.back()) != kSpaces.npos);
}

}  // namespace

std::unique_ptr<CSession> COdbcBackend::Open(const SessionOptions& options) {
    return std::make_unique<COdbcSession>(ToOdbcString(ToOdbcKeywords(options.connectionString)), options);
}

CConnectionString ToOdbcKeywords(const CConnectionString& connectionString) {
    const std::string* extended = connectionString.pFind("Extended Properties");
    CConnectionString result(extended ? *extended : "");
    for (const auto& [keyword, value] : connectionString.pairs()) {
        if (value.empty() || bEqualsNoCase(keyword, "Provider") || bEqualsNoCase(keyword, "Extended Properties"))
            continue;
        result.Set(OdbcKeywordOf(keyword), value);
    }
    for (const KeywordPair& setting : kDriverSettings) result.Set(setting.keyword, setting.other);
    const std::string* option = result.pFind("Option");
    result.Set("Option", std::to_string((option ? std::strtoul(option->c_str(), nullptr, 10) : 0) | kCountFoundRows));
    return result;
}

std::string ToOdbcString(const CConnectionString& odbcKeywords) {
    // The driver manager wants the data source first. Braces go last: SQLite's driver does not know them, and takes the
    // first value that it finds for a keyword. The others end a value in braces at its "}", with "}}" for one, but
    // MariaDB's trims the blanks inside them too, and PostgreSQL's takes the braces off a password only.
    const bool readsBraces = bDriverReadsBraces(odbcKeywords);
    std::string first;
    std::string plain;
    std::string braced;
    for (const auto& [keyword, value] : odbcKeywords.pairs()) {
        // Where no value can hold a ";", one that does would be read as further keywords.
        if (!readsBraces && value.find(';') != value.npos) {
            throw CProviderError(E_FAIL, "The data source's ODBC driver cannot read a value that holds a \";\".",
                                 "01S00");
        }
        const bool needsBraces =
            readsBraces && (value.find(';') != value.npos || value.starts_with('{') || bHasSpaceAtAnEnd(value));
        if (!needsBraces) {
            (bEqualsNoCase(keyword, "DSN") || bEqualsNoCase(keyword, "Driver") ? first : plain) +=
                keyword + "=" + value + ";";
            continue;
        }
        braced += keyword + "={" + Quoted(value, '}').substr(1) + ";";
    }
    return first + plain + braced;
}

}  // namespace korvan::adostandin
