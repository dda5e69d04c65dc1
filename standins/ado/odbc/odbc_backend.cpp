#include "standins/ado/odbc/odbc_backend.h"

#include <cstdlib>

#include "standins/ado/backend/text.h"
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
    // first value that it finds for a keyword.
    std::string first;
    std::string plain;
    std::string braced;
    for (const auto& [keyword, value] : odbcKeywords.pairs()) {
        const bool needsBraces = value.find(';') != value.npos || value.starts_with('{') || Trimmed(value) != value;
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
