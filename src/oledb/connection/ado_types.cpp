/*
 * Translates a DataTypeEnum number into its ADO name and into the number that the host's type
 * catalogue uses. Both public functions search one constant table and differ in what they do with
 * a type it does not place: the name falls back to a fixed text, while the catalogue code tries
 * SQL Server's own types and then raises. Nothing here keeps state, and the connection is asked
 * only whether it is SQL Server.
 */
#include "oledb/connection/ado_types.h"

#include "foundation/errors/raise.h"
#include "oledb/connection/ado_connection.h"

namespace korvan {

namespace {

/// The codes of the host's type catalogue.
enum class CatalogType : uint32_t {
    Unknown = 0,
    Boolean = 1,
    TinyInteger = 2,
    BigInteger = 3,
    LongBinary = 4,
    Binary = 5,
    LongText = 7,
    Numeric = 10,
    Decimal = 11,
    Integer = 12,
    SmallInteger = 13,
    Single = 14,
    Double = 16,
    Date = 17,
    Time = 18,
    Timestamp = 19,
    Text = 20,
};

using namespace ado;
using enum CatalogType;

struct AdoType {
    DataTypeEnum type;
    std::u16string_view name;
    // An entry that leaves this out has a name but no catalogue code, so nCatalogTypeCode goes on
    // to the SQL Server types or raises.
    CatalogType code = Unknown;
};

constexpr AdoType kAdoTypes[] = {
    {adEmpty, u"adEmpty"},
    {adSmallInt, u"adSmallInt", SmallInteger},
    {adInteger, u"adInteger", Integer},
    {adSingle, u"adSingle", Single},
    {adDouble, u"adDouble", Double},
    {adCurrency, u"adCurrency", Decimal},
    {adDate, u"adDate", Date},
    {adBSTR, u"adBSTR", Text},
    {adIDispatch, u"adIDispatch"},
    {adError, u"adError", Integer},
    {adBoolean, u"adBoolean", Boolean},
    {adVariant, u"adVariant", Text},
    {adIUnknown, u"adIUnknown"},
    {adDecimal, u"adDecimal", Decimal},
    {adTinyInt, u"adTinyInt", TinyInteger},
    {adUnsignedTinyInt, u"adUnsignedTinyInt", TinyInteger},
    {adUnsignedSmallInt, u"adUnsignedSmallInt", SmallInteger},
    {adUnsignedInt, u"adUnsignedInt", Integer},
    {adBigInt, u"adBigInt", BigInteger},
    {adUnsignedBigInt, u"adUnsignedBigInt", BigInteger},
    {adFileTime, u"adFileTime", BigInteger},
    {adGUID, u"adGUID", Text},
    {adBinary, u"adBinary", Binary},
    {adChar, u"adChar", Text},
    {adWChar, u"adWChar", Text},
    {adNumeric, u"adNumeric", Numeric},
    {adUserDefined, u"adUserDefined"},
    {adDBDate, u"adDBDate", Date},
    {adDBTime, u"adDBTime", Time},
    {adDBTimeStamp, u"adDBTimeStamp", Timestamp},
    {adChapter, u"adChapter"},
    {adPropVariant, u"adPropVariant"},
    {adVarNumeric, u"adVarNumeric", Numeric},
    {adVarChar, u"adVarChar", Text},
    {adLongVarChar, u"adLongVarChar", LongText},
    {adVarWChar, u"adVarWChar", Text},
    {adLongVarWChar, u"adLongVarWChar", LongText},
    {adVarBinary, u"adVarBinary", Binary},
    {adLongVarBinary, u"adLongVarBinary", LongBinary},
    {adArray, u"adArray"},
};

// Only an exact match counts: an array of integers, adArray with adInteger (8192 + 3 = 8195),
// finds nothing. The pointer leads into the constant table and stays valid.
const AdoType* pFindAdoType(int32_t adoType) {
    for (const AdoType& entry : kAdoTypes) {
        if (entry.type == adoType) return &entry;
    }
    return nullptr;
}

CatalogType SqlServerCatalogType(int32_t adoType) {
    switch (adoType) {
        case adUserDefined: return LongBinary;
        case kSqlServerXmlType: return LongText;
        case kSqlServerTimeType: return Time;
        case kSqlServerDateTimeOffsetType: return Timestamp;
        default: return Unknown;
    }
}

}  // namespace

std::u16string_view AdoTypeName(int32_t adoType) {
    const AdoType* entry = pFindAdoType(adoType);
    // No connection is known here, so SQL Server's types 141, 145 and 146 get this text too,
    // although nCatalogTypeCode can place them.
    return entry ? entry->name : u"non identifié";
}

uint32_t nCatalogTypeCode(const CAdoConnection& connection, int32_t adoType, bool isLong) {
    const AdoType* entry = pFindAdoType(adoType);
    CatalogType code = entry ? entry->code : Unknown;
    // The table comes first, so this adds codes but never changes one. adUserDefined becomes
    // LongBinary (4) on SQL Server and raises on other databases.
    if (code == Unknown && connection.bIsSqlServer()) code = SqlServerCatalogType(adoType);
    if (code == Unknown) {
        throw _CXErrorModule17::ConstructWithMessage({ErrorSource::AdoConnection, 20}, ErrorId::UnknownAdoType,
                                                     {adoType});
    }
    // IS_LONG matters only for types whose short and long forms share a number: adWChar is Text
    // (20), or LongText (7) when long. Other codes ignore the flag.
    if (isLong && code == Text) code = LongText;
    if (isLong && code == Binary) code = LongBinary;
    return static_cast<uint32_t>(code);
}

}  // namespace korvan
