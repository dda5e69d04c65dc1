// The SQL types that a connection gives the columns of a table it creates.
#include <algorithm>

#include "datamodel/descriptions/description_access.h"
#include "datamodel/descriptions/sql_type_names.h"
#include "foundation/errors/raise.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

// Reaches callers through nMaxVarcharLength and nMaxNVarcharLength, so they must test for it
// before they use the result as a length.
constexpr int32_t kNoKnownLimit = -1;

// The defaults serve a dialect without a case in TextTypesOf; the cases there name just the fields
// that differ.
struct TextTypes {
    int32_t maxVarchar = kNoKnownLimit;
    std::u16string_view varchar = u"VARCHAR";
    std::u16string_view longText = u"CLOB";
    int32_t maxNVarchar = kNoKnownLimit;
    std::u16string_view nvarchar = u"NVARCHAR";
    std::u16string_view longUnicodeText = u"NCLOB";
};

constexpr TextTypes TextTypesOf(eSqlDialect dialect) {
    switch (dialect) {
        case SQLD_ORACLE:
            return {.maxVarchar = 4000, .varchar = u"VARCHAR2", .maxNVarchar = 2000, .nvarchar = u"NVARCHAR2"};
        case SQLD_SQLSERVER: return {.maxVarchar = 8000, .maxNVarchar = 4000};
        case SQLD_MYSQL:
            return {.maxVarchar = 255, .longText = u"LONGBLOB", .maxNVarchar = 255, .longUnicodeText = u"LONGBLOB"};
        default: return {};
    }
}

/// An empty name leaves the default one.
struct FamilyTypeNames {
    eItemType type;
    std::u16string_view oracle, sqlServer, access, other;
};

// A row may stop early, and the columns left out are empty: IT_TEXT changes the name for Oracle
// alone. The NUMERIC widths hold the longest value of the integer: 20 digits for an unsigned one
// of 8 bytes, 19 for a signed one. SQL Server's TINYINT runs from 0 to 255, so it serves IT_UINT1,
// while IT_INT1 needs a SMALLINT.
constexpr FamilyTypeNames kFamilyTypeNames[] = {
    {IT_AUTO_ID8, u"NUMERIC(19,0)", u"BIGINT  IDENTITY", u"COUNTER"},
    {IT_TEXT, u"VARCHAR2(%d)"},
    {IT_INT2, u"NUMERIC(5,0)", u"SMALLINT"},
    {IT_INT1, u"NUMERIC(3,0)", u"SMALLINT"},
    {IT_INT4, u"NUMERIC(10,0)", u"INT"},
    {IT_UINT2, u"NUMERIC(5,0)", u"NUMERIC(5,0)"},
    {IT_DATE_ALT, u"DATE", u"DATETIME"},
    {IT_TIME, u"DATE", u"DATETIME"},
    {IT_UINT1, u"NUMERIC(3,0)", u"TINYINT"},
    {IT_DATE, u"DATE", u"DATETIME"},
    {IT_TEXT_MEMO, u"CLOB"},
    {IT_BINARY, u"BLOB", u"IMAGE", u"IMAGE", u"LONG RAW"},
    {IT_CURRENCY, {}, {}, u"DECIMAL(24,6)"},
    {IT_BINARY_MEMO, u"BLOB", u"IMAGE", u"IMAGE", u"LONG RAW"},
    {IT_INT8, u"NUMERIC(19,0)", u"BIGINT"},
    {IT_UINT8, u"NUMERIC(20,0)", u"NUMERIC(20,0)"},
    {IT_UINT4, u"NUMERIC(10,0)", u"NUMERIC(10,0)"},
    {IT_VARBINARY, u"RAW(%d)"},
    {IT_DATETIME, u"DATE", u"DATETIME"},
    {IT_SCALAR8, u"NUMERIC(19,0)"},
    {IT_BOOLEAN, u"NUMERIC(3,0)"},
    {IT_AUTO_ID4, u"NUMERIC(10,0)", u"INTEGER  IDENTITY", u"COUNTER"},
    {IT_WTEXT, u"NVARCHAR2(%d)"},
    {IT_WTEXT_MEMO, u"NCLOB"},
    {IT_NUMERIC, {}, {}, u"DECIMAL(%d,%d)"},
};

/// MySQL takes a bare FLOAT for a real of 4 bytes, which would keep no double as it was given.
constexpr struct {
    eItemType type;
    std::u16string_view name;
} kMySqlTypeNames[] = {{IT_REAL8, u"DOUBLE"}, {IT_REAL8_ALT, u"DOUBLE"}};

constexpr uint32_t kMaxMySqlScale = 30;
constexpr uint32_t kMaxMySqlPrecision = 64;
constexpr uint32_t kMaxAccessText = 255;

}  // namespace

// These getters look the dialect up on each call. The names they return are views of string
// literals, so they stay valid after the connection is gone.
int32_t CConnection::nMaxVarcharLength() const { return TextTypesOf(dialect_).maxVarchar; }
int32_t CConnection::nMaxNVarcharLength() const { return TextTypesOf(dialect_).maxNVarchar; }
std::u16string_view CConnection::pVarcharTypeName() const { return TextTypesOf(dialect_).varchar; }
std::u16string_view CConnection::pNVarcharTypeName() const { return TextTypesOf(dialect_).nvarchar; }
std::u16string_view CConnection::pLongTextTypeName() const { return TextTypesOf(dialect_).longText; }
std::u16string_view CConnection::pLongUnicodeTextTypeName() const { return TextTypesOf(dialect_).longUnicodeText; }

// Other dialects answer true before the column is looked at. On SQL Server a computed column may
// be declared NOT NULL if it is stored.
bool CConnection::bCanDeclareNotNull(IColumnDesc& column) const {
    // SQL Server takes no constraint on a computed column that it does not store.
    if (dialect_ != SQLD_SQLSERVER || !bKnowsNullability(column)) return true;
    return !column.bHasComputedExpression() || column.bIsComputedStored();
}

// Overwrites entries of a table that already holds the default names, so it has to run after
// SetDefaultSqlTypeNames; a type without a name here keeps its default.
void CConnection::FillTypeNames(CSqlTypeNameTable& names) const {
    // A pointer to member picks one column of kFamilyTypeNames, so that a single loop serves the
    // four families.
    const auto family = dialect_ == SQLD_ORACLE      ? &FamilyTypeNames::oracle
                        : dialect_ == SQLD_SQLSERVER ? &FamilyTypeNames::sqlServer
                        : bIsAccessFamily()          ? &FamilyTypeNames::access
                                                     : &FamilyTypeNames::other;
    for (const FamilyTypeNames& row : kFamilyTypeNames) {
        const std::u16string_view name = row.*family;
        // The "%" tells whether the column's length or digits are to be filled in: "RAW(%d)" takes
        // arguments, "NUMERIC(5,0)" is complete.
        if (!name.empty()) SetSqlTypeName(names, row.type, name, /*takesArguments=*/name.find(u'%') != name.npos);
    }
    if (dialect_ != SQLD_MYSQL) return;
    // Written last, so that these names replace whatever the steps before have set for the two
    // types.
    for (const auto& row : kMySqlTypeNames) SetSqlTypeName(names, row.type, row.name, /*takesArguments=*/false);
}

// Settles the cases that depend on more than the column's type first, and leaves the others to the
// table of names.
bool CConnection::bGetColumnTypeText(IColumnDesc& column, CWideString& out, CErrorState* error) {
    const eItemType type = column.nGetType();
    if (type == IT_DELEGATE) {
        return bFail(error,
                     {ErrorId::ColumnTypeNotSupported,
                      {ErrorSource::Connection, 20},
                      {u"OLE DB"},
                      TextView(column.pszGetSqlTableName()),
                      TextView(column.pszGetName())},
                     this);
    }
    if (dialect_ == SQLD_MYSQL && type == IT_NUMERIC) {
        // SQL precision counts the digits on both sides of the point, so the scale is limited
        // first and then added. With 40 integer digits and 35 decimals the scale becomes 30, the
        // sum of 70 is cut to 64, and the result is NUMERIC(64,30).
        const uint32_t scale = std::min(column.nGetDecimalDigits(), kMaxMySqlScale);
        out.Format(u"NUMERIC(%d,%d)", std::min(column.nGetIntegerDigits() + scale, kMaxMySqlPrecision), scale);
        return true;
    }
    // A length of 255 still takes its name from the table; 256 becomes TEXT. This holds for
    // SQLD_ACCESS itself, not for whatever bIsAccessFamily accepts.
    if (dialect_ == SQLD_ACCESS && type == IT_TEXT && column.nGetDataLength(0) > kMaxAccessText) {
        out = u"TEXT";
        return true;
    }
    // Built on first use and then kept. The names depend on dialect_, so a change of dialect after
    // this point needs typeNames_ reset to take effect.
    if (!typeNames_) {
        auto names = MakeRef<CSqlTypeNameTable>();
        SetDefaultSqlTypeNames(*names);
        FillTypeNames(*names);
        typeNames_ = names;
    }
    return bGetSqlTypeName(*typeNames_, column, out);
}

}  // namespace korvan
