/*
 * Translates ADO column types into record item types with their byte sizes, and VARIANT types into
 * ADO types. A column's type number is looked up in a table built at compile time; the entry gives
 * a fixed answer or a rule, which asks the column, and for some types its connection, for the
 * details. Checking and mapping share that lookup, so both raise for the same types.
 */
#include "oledb/recordset/ado_type_mapping.h"

#include <array>

#include "foundation/errors/raise.h"
#include "korvan/numeric.h"
#include "oledb/connection/ado_connection.h"
#include "oledb/recordset/ado_column_info.h"

namespace korvan {

using namespace ado;

namespace {

constexpr SizedItemType kTextMemo{IT_TEXT_MEMO, kMemoHandleSize};
constexpr SizedItemType kWideTextMemo{IT_WTEXT_MEMO, kMemoHandleSize};
constexpr SizedItemType kBinaryMemo{IT_BINARY_MEMO, kMemoHandleSize};
constexpr SizedItemType kDateTime{IT_DATETIME, 8};

/// What MySQL's provider reports as the size of a TEXT column.
constexpr int32_t kMySqlTextSize = 65535;

eDatabaseKind nKindOf(CAdoColumnInfo& column) {
    const CAdoConnection* connection = column.pGetAdoConnection();
    return connection ? connection->nGetDatabaseKind() : DBK_UNKNOWN;
}

/// `length` units and `extra` bytes, or `memo` when that has no limit or is more than a size can say.
SizedItemType SizedOrMemo(eItemType type, int32_t length, int64_t unit, int64_t extra, SizedItemType memo) {
    // Calculated in 64 bits, so that a long column cannot overflow before the comparison. Length
    // 50 with unit 2 and extra 2 gives 102 bytes; length 1073741823 gives 2147483648, one more
    // than INT32_MAX, and becomes the memo.
    const int64_t size = length * unit + extra;
    return length < 0 || size > INT32_MAX ? memo : SizedItemType{type, static_cast<uint32_t>(size)};
}

int32_t nTextLength(CAdoColumnInfo& column) {
    const int32_t length = column.nGetDefinedSize();
    // From any other database 65535 is a real limit and stays; from MySQL it has to end as a memo
    // in SizedOrMemo.
    return length == kMySqlTextSize && nKindOf(column) == DBK_MYSQL ? kUnlimitedSize : length;
}

SizedItemType MapText(CAdoColumnInfo& column) { return SizedOrMemo(IT_TEXT, nTextLength(column), 1, 1, kTextMemo); }

SizedItemType MapWideText(CAdoColumnInfo& column) {
    // ISAM text takes one byte per character, so length 20 needs 21 bytes there and 42 elsewhere.
    const bool narrow = nKindOf(column) == DBK_ISAM;
    const int64_t unit = narrow ? sizeof(char) : sizeof(char16_t);
    return SizedOrMemo(narrow ? IT_TEXT : IT_WTEXT, nTextLength(column), unit, unit, kWideTextMemo);
}

SizedItemType MapBinary(CAdoColumnInfo& column) {
    return SizedOrMemo(IT_VARBINARY, column.nGetDefinedSize(), 1, kLengthPrefixSize, kBinaryMemo);
}

SizedItemType MapDate(CAdoColumnInfo& column) {
    const eDatabaseKind kind = nKindOf(column);
    return kind == DBK_JET || kind == DBK_ISAM || kind == DBK_ACE ? kDateTime : SizedItemType{IT_DATE, 9};
}

SizedItemType MapNumeric(CAdoColumnInfo& column) {
    const auto [integerDigits, scale] = column.GetDigits();
    const auto precision = static_cast<uint32_t>(integerDigits + scale);
    if (precision > kNumericMaxDigits) return MapNumericToItemType(integerDigits, scale);
    return {IT_NUMERIC, nNumericByteCount(precision)};
}

SizedItemType MapInteger(CAdoColumnInfo& column) {
    return {column.bIsAutoIncrementCached() ? IT_AUTO_ID4 : IT_INT4, 4};
}

SizedItemType MapBigInt(CAdoColumnInfo& column) { return {column.bIsAutoIncrementCached() ? IT_AUTO_ID8 : IT_INT8, 8}; }

/// A type maps either always alike or by a rule.
struct TypeMapping {
    DataTypeEnum adoType;
    SizedItemType fixed;
    // When set, it wins and `fixed` is ignored, so entries with a rule leave that empty.
    SizedItemType (*rule)(CAdoColumnInfo&) = nullptr;
};

constexpr TypeMapping kMappings[] = {
    {adSmallInt, {IT_INT2, 2}},
    {adInteger, {}, MapInteger},
    {adSingle, {IT_REAL4, 4}},
    {adDouble, {IT_REAL8, 8}},
    {adCurrency, {IT_CURRENCY, 10}},
    {adDate, {}, MapDate},
    {adBSTR, {}, MapWideText},
    {adError, {IT_INT4, 4}},
    {adBoolean, {IT_BOOLEAN, 1}},
    {adVariant, kTextMemo},
    {adDecimal, {}, MapNumeric},
    {adTinyInt, {IT_INT1, 1}},
    {adUnsignedTinyInt, {IT_UINT1, 1}},
    {adUnsignedSmallInt, {IT_UINT2, 2}},
    {adUnsignedInt, {IT_UINT4, 4}},
    {adBigInt, {}, MapBigInt},
    {adUnsignedBigInt, {IT_UINT8, 8}},
    {adFileTime, {IT_INT8, 8}},
    {adGUID, {IT_GUID, 16}},
    {adBinary, {}, MapBinary},
    {adChar, {}, MapText},
    {adWChar, {}, MapWideText},
    {adNumeric, {}, MapNumeric},
    {adDBDate, {}, MapDate},
    {adDBTime, {IT_TIME, 7}},
    {adDBTimeStamp, kDateTime},
    {adVarNumeric, {}, MapNumeric},
    {adVarChar, {}, MapText},
    {adLongVarChar, kTextMemo},
    {adVarWChar, {}, MapWideText},
    {adLongVarWChar, kWideTextMemo},
    {adVarBinary, {}, MapBinary},
    {adLongVarBinary, kBinaryMemo},
};

/// The entry of kMappings for each type, by its number, since every column of every result is looked up.
constexpr auto kMappingOfType = [] {
    // Numbers without an entry stay null. An entry above adLongVarBinary would be written outside
    // the array, which a constant expression does not allow, so the build stops until the size is
    // raised.
    std::array<const TypeMapping*, adLongVarBinary + 1> byType{};
    for (const TypeMapping& mapping : kMappings) byType[mapping.adoType] = &mapping;
    return byType;
}();

const TypeMapping& FindMapping(CAdoColumnInfo& column) {
    const DataTypeEnum type = column.nGetAdoTypeCached();
    // A negative type number becomes a huge unsigned one, so one comparison with the size covers
    // both ends. adEmpty lies in range but has a null entry, and raises too.
    const auto number = static_cast<size_t>(type);
    if (const TypeMapping* mapping = number < kMappingOfType.size() ? kMappingOfType[number] : nullptr) return *mapping;
    ThrowError({ErrorId::UnknownAdoType, {ErrorSource::AdoTypeMapping, 1}, {type}});
}

}  // namespace

SizedItemType MapAdoType(CAdoColumnInfo& column) {
    const TypeMapping& mapping = FindMapping(column);
    return mapping.rule ? mapping.rule(column) : mapping.fixed;
}

void CheckAdoTypeIsMapped(CAdoColumnInfo& column) { FindMapping(column); }

DataTypeEnum VariantTypeToAdoType(VARTYPE type) {
    // In both ranges the two enumerations use the same numbers, so the value passes unchanged:
    // VT_R8 and adDouble are both 5. The gap at 15 ends as adEmpty.
    if ((type >= VT_I2 && type <= VT_DECIMAL) || (type >= VT_I1 && type <= VT_UI8)) return DataTypeEnum{type};
    switch (type) {
        case VT_NULL: return adVariant;
        case VT_INT: return adInteger;
        case VT_UINT: return adUnsignedInt;
        case VT_SAFEARRAY:
        case VT_CARRAY:
        case VT_ARRAY: return adArray;
        case VT_USERDEFINED: return adUserDefined;
        case VT_LPSTR:
        case VT_LPWSTR: return adBSTR;
        case VT_FILETIME: return adFileTime;
        case VT_BLOB:
        case VT_BLOB_OBJECT:
        // An array of bytes is the usual form of binary data. With another element type, as in
        // VT_ARRAY | VT_I4, no case matches and the answer is adEmpty.
        case VT_ARRAY | VT_UI1: return adLongVarBinary;
        default: return adEmpty;
    }
}

}  // namespace korvan
