// What a CAdoConnection makes of its description: the database family, and the connection string.
#include "foundation/text/path_parts.h"
#include "oledb/connection/ado_connection.h"
#include "oledb/connection/registry_text.h"
#include "sql/connection/keyword_text.h"
#include "sql/dialects/identifiers.h"

namespace korvan {

namespace {

struct ProviderPrefix {
    std::u16string_view prefix;
    eDatabaseKind kind;
};

constexpr ProviderPrefix kProviderPrefixes[] = {
    {u"Microsoft.Jet", DBK_JET},      {u"Microsoft.ACE", DBK_ACE},    {u"SQLOLEDB", DBK_SQLSERVER},
    {u"SQLnCLI", DBK_SQLSERVER},      {u"MSOLEDBSQL", DBK_SQLSERVER}, {u"oraOLEDB.Oracle", DBK_ORACLE},
    {u"MSDAORA", DBK_ORACLE_MSDAORA}, {u"MSDASQL", DBK_ODBC},         {u"MySQLProv", DBK_MYSQL},
    {u"IBMDADB2", DBK_DB2},
};

constexpr std::u16string_view kIsamMarkers[] = {
    u";EXTENDED PROPERTIES=DBASE III;",
    u";EXTENDED PROPERTIES=DBASE IV;",
    u";EXTENDED PROPERTIES=DBASE 5.0;",
    u";EXTENDED PROPERTIES=PARADOX 5.X;",
};

struct OdbcDriverName {
    std::u16string_view part;
    eOdbcDriverKind kind;
};

/// The first that matches counts.
constexpr OdbcDriverName kOdbcDriverNames[] = {
    {u"MICROSOFT ACCESS", ODK_ACCESS},
    {u"ORACLE", ODK_ORACLE},
    {u"SQL SERVER", ODK_SQLSERVER},
    {u"MYSQL", ODK_MYSQL},
    {u"Pervasive ODBC Client Interface", ODK_PERVASIVE},
    {u"IBM DB2 ODBC DRIVER", ODK_DB2},
    {u"DornbaseSQL", ODK_DFSQL},
    {u"POSTGRESQL", ODK_POSTGRESQL},
};

constexpr char16_t kOdbcDataSourcesKey[] = u"Software\\ODBC\\ODBC.INI\\ODBC Data Sources";
constexpr size_t kMaxOdbcDriverNameBytes = 256;

constexpr std::u16string_view kExcelProvider = u"Microsoft.ACE.OLEDB.12.0;Extended Properties=Excel 12.0;";
constexpr std::u16string_view kExcelXmlProvider = u"Microsoft.ACE.OLEDB.12.0;Extended Properties=Excel 12.0 Xml;";

bool bContainsNoCase(std::u16string_view text, std::u16string_view part) {
    for (; text.size() >= part.size(); text.remove_prefix(1)) {
        if (bStartsWithAsciiNoCase(text, part)) return true;
    }
    return false;
}

void SkipLeadingBlanks(CWideString& text) { text.Delete(0, text.view().find_first_not_of(u' ')); }

bool bNamesIsamFormat(std::u16string_view provider) {
    return std::any_of(std::begin(kIsamMarkers), std::end(kIsamMarkers),
                       [&](std::u16string_view marker) { return bContainsNoCase(provider, marker); });
}

eDatabaseKind nKindOfProvider(std::u16string_view provider) {
    if (provider.empty()) return DBK_ODBC;
    for (const auto& [prefix, kind] : kProviderPrefixes) {
        if (!bStartsWithAsciiNoCase(provider, prefix)) continue;
        return (kind == DBK_JET || kind == DBK_ACE) && bNamesIsamFormat(provider) ? DBK_ISAM : kind;
    }
    if (bContainsNoCase(provider, u"PERVASIVE.SQL")) return DBK_PERVASIVE;
    return bContainsNoCase(provider, u"ZELTRA.DFSQL") ? DBK_DFSQL : DBK_OTHER;
}

eOdbcDriverKind nKindOfOdbcDriver(std::u16string_view driverName) {
    for (const auto& [part, kind] : kOdbcDriverNames) {
        if (bContainsNoCase(driverName, part)) return kind;
    }
    return ODK_OTHER;
}

/// Empty for a data source that is registered neither for the user nor for the machine.
CWideString DriverOfOdbcSource(const CWideString& source) {
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        const RegistryText entry =
            ReadRegistryText(root, kOdbcDataSourcesKey, source.pGetText(), kMaxOdbcDriverNameBytes);
        if (entry.value && !entry.value->empty()) return *entry.value;
    }
    return {};
}

/// The driver that ODBC's own keywords choose. They may stand inside the quotes of "Extended Properties".
CWideString DriverOfOdbcKeywords(std::u16string_view text) {
    const CWideString value = nGetKeywordValue(text, u"DSN").value_or(u"");
    const CWideString source = value.Mid(value.view().find_first_not_of(u"\"'{"));
    const CWideString driver = DriverOfOdbcSource(source.Left(source.view().find_last_not_of(u"\"'}") + 1));
    return driver.empty() ? nGetKeywordValue(text, u"Driver").value_or(u"") : driver;
}

/// The value as it must follow "keyword=" to be read as just itself. A reader of connection strings takes quotes and
/// braces at the start of a value for its delimiters, ends a value at ";", trims white space around it and, for some,
/// reads a second "=" as part of the keyword; a value with any of them is quoted. Double quotes, with each double quote
/// inside doubled, are read alike by ADO and by every reader that passes the value on to ODBC.
CWideString ConnectionStringValue(std::u16string_view value) {
    const auto isMisread = [](char16_t c) {
        return std::u16string_view(u"\"'{};=").find(c) != std::u16string_view::npos || bIsWhiteSpace(c) || c < 0x20;
    };
    return std::any_of(value.begin(), value.end(), isMisread) ? QuotedName(value) : CWideString(value);
}

/// An Access file that is protected by one password, rather than by a workgroup's users.
bool bHasDatabasePassword(const AdoConnectionDescription& description, eDatabaseKind kind) {
    const bool hasUser = description.user && !description.user->empty();
    const bool hasPassword = description.password && !description.password->empty();
    return (kind == DBK_JET || kind == DBK_ACE) && !hasUser && hasPassword && description.dataSource.size() > 5 &&
           description.dataSource.nFind(u".mdb") > 0;
}

}  // namespace

void CAdoConnection::ParseConnectionString() {
    CWideString& provider = description_.provider;
    CWideString& extendedInfo = description_.extendedInfo;
    for (CWideString* text : {&description_.dataSource, &provider, &extendedInfo}) {
        SkipLeadingBlanks(*text);
        text->TrimRight();
    }
    if (provider.empty()) provider = TakeKeywordValue(extendedInfo, u"Provider").value_or(u"");
    shownDataSource_ = MaskPasswords(description_.dataSource);
    shownProvider_ = MaskPasswords(provider);
    DetectDatabaseKind();

    SkipLeadingBlanks(description_.database);
    const std::u16string_view keyword = kind_ == DBK_ODBC ? u"Database" : u"Initial Catalog";
    if (!description_.database.empty() && !bFindKeyword(extendedInfo, keyword)) {
        const CWideString pair = CWideString(keyword) + u'=' + ConnectionStringValue(description_.database);
        extendedInfo = extendedInfo.empty() ? pair : pair + u';' + extendedInfo;
    }

    if (kind_ == DBK_ODBC) DetectOdbcDriverKind();
    if (kind_ == DBK_ORACLE) literalTypes_ = LiteralFamily::Boolean;
    if (kind_ == DBK_SQLSERVER) literalTypes_ = {LiteralFamily::Boolean, LiteralFamily::Decimal};
}

void CAdoConnection::DetectDatabaseKind() {
    kind_ = nKindOfProvider(description_.provider);
    specialHandling_ = kind_ == DBK_PERVASIVE;
    if (kind_ == DBK_DFSQL) {
        SetCursorSettings(ado::adLockUnspecified, ado::adOpenStatic, ado::adUseClient, /*markGiven=*/false);
    }
}

void CAdoConnection::DetectOdbcDriverKind() {
    CWideString driverName = DriverOfOdbcSource(description_.dataSource);
    odbcKind_ = nKindOfOdbcDriver(driverName);
    specialHandling_ = odbcKind_ == ODK_PERVASIVE || odbcKind_ == ODK_DB2;

    // Only a registered data source chooses the dialect, but literals and orders must be right however the driver was
    // named.
    if (driverName.empty()) driverName = DriverOfOdbcKeywords(description_.provider + u';' + description_.extendedInfo);
    const eOdbcDriverKind named = nKindOfOdbcDriver(driverName);
    backslashEscapes_ =
        odbcKind_ == ODK_OTHER && (named == ODK_MYSQL || named == ODK_DFSQL || bContainsNoCase(driverName, u"MARIADB"));
    nullsLast_ = bSortsNullLastUnasked(named);
    transactionalDdl_ = named == ODK_POSTGRESQL || (named == ODK_OTHER && bContainsNoCase(driverName, u"SQLITE"));
}

CWideString CAdoConnection::BuildConnectionString() const {
    CWideString text;
    const auto append = [&](std::u16string_view keyword, std::u16string_view value) {
        if (!text.empty()) text += u';';
        text += keyword;
        text += value;
    };
    const AdoConnectionDescription& given = description_;
    const bool excelXml = kind_ == DBK_ACE && bEqualsAsciiNoCase(given.provider, kExcelProvider) &&
                          bEqualsAsciiNoCase(GetPathExtension(given.dataSource), u".xlsx");

    if (!given.provider.empty()) append(u"Provider=", excelXml ? kExcelXmlProvider : given.provider.view());
    if (!given.dataSource.empty()) append(u"Data source=", ConnectionStringValue(given.dataSource));
    if (!given.extendedInfo.empty()) append(u"", given.extendedInfo);
    if (given.user) append(u"user id=", ConnectionStringValue(*given.user));
    if (given.password) {
        append(bHasDatabasePassword(given, kind_) ? u"Jet OLEDB:Database Password=" : u"password=",
               ConnectionStringValue(*given.password));
    }
    return text;
}

}  // namespace korvan
