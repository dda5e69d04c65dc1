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

/// How a driver reads a value in braces, in which "}}" stands for one "}".
enum class BraceReading {
    /// SQLite's ends each value at the first ";", and takes the rest as it stands.
    None,
    /// PostgreSQL's takes the braces off a password only, and keeps blanks around a value without them.
    PasswordOnly,
    /// As ODBC has it. MariaDB's trims the blanks inside the braces too.
    Every,
};

BraceReading nBraceReadingOf(const CConnectionString& odbcKeywords) {
    const std::string driver = ToLower(DriverNameOf(odbcKeywords));
    if (driver.find("sqlite") != driver.npos) return BraceReading::None;
    return driver.find("postgres") != driver.npos ? BraceReading::PasswordOnly : BraceReading::Every;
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
    // The driver manager wants the data source first. Braces go last: SQLite's driver takes the first value that it
    // finds for a keyword.
    const BraceReading reading = nBraceReadingOf(odbcKeywords);
    std::string first;
    std::string plain;
    std::string braced;
    for (const auto& [keyword, value] : odbcKeywords.pairs()) {
        const bool holdsSemicolon = value.find(';') != value.npos;
        // Where no value can hold a ";", one that does would be read as further keywords.
        if (reading == BraceReading::None && holdsSemicolon) {
            throw CProviderError(E_FAIL, "The data source's ODBC driver cannot read a value that holds a \";\".",
                                 "01S00");
        }
        // Where the braces stay in the value, a value with a ";" is still kept from being read as keywords.
        const bool takesOffBraces =
            reading == BraceReading::Every || (reading == BraceReading::PasswordOnly && bEqualsNoCase(keyword, "PWD"));
        const bool needsBraces =
            reading != BraceReading::None &&
            (holdsSemicolon || (takesOffBraces && (value.starts_with('{') || bHasSpaceAtAnEnd(value))));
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
