#include "oledb/adox/ado_type_candidates.h"

#include <algorithm>

#include "foundation/errors/raise.h"

namespace korvan {
namespace {

using namespace ado;

constexpr size_t kMaxCandidates = 9;
constexpr uint8_t kCurrencyScale = 6;
/// Left to itself, a provider would give the decimal no fraction.
constexpr uint8_t kRealScale = 10;

struct TypeRow {
    eItemType type;
    /// Filled up with adEmpty.
    DataTypeEnum candidates[kMaxCandidates];
    DecimalShape decimal = {};
};

/// adDBDate serves for dates only: it would drop the time of every value without a word.
constexpr TypeRow kTypeRows[] = {
    {IT_NONE, {adEmpty}},
    {IT_AUTO_ID8, {adUnsignedBigInt, adBigInt, adDecimal, adNumeric, adVarNumeric, adUnsignedInt, adInteger}, {20}},
    {IT_TEXT, {adVarChar, adVarWChar, adBSTR, adLongVarChar, adLongVarWChar}},
    {IT_INT2, {adSmallInt, adInteger, adBigInt, adDecimal, adNumeric, adVarNumeric}, {5}},
    {IT_INT1, {adTinyInt, adSmallInt, adInteger, adBigInt, adDecimal, adNumeric, adVarNumeric}, {3}},
    {IT_INT4, {adInteger, adBigInt, adDecimal, adNumeric, adVarNumeric}, {10}},
    {IT_REAL4, {adSingle, adDouble, adDecimal, adNumeric, adVarNumeric, adInteger}, {28, kRealScale}},
    {IT_REAL8, {adDouble, adDecimal, adNumeric, adVarNumeric, adInteger}, {28, kRealScale}},
    {IT_UINT2, {adUnsignedSmallInt, adInteger, adUnsignedInt, adDecimal, adNumeric, adVarNumeric}, {5}},
    {IT_TIME, {adDBTime, adDBTimeStamp, adDate, adDouble}},
    {IT_UINT1,
     {adUnsignedTinyInt, adSmallInt, adUnsignedSmallInt, adInteger, adUnsignedInt, adDecimal, adNumeric, adVarNumeric},
     {3}},
    {IT_DATE, {adDate, adDBDate, adDBTimeStamp, adDouble}},
    {IT_TEXT_MEMO, {adLongVarChar, adLongVarWChar, adLongVarBinary}},
    {IT_CURRENCY,
     {adCurrency, adDecimal, adNumeric, adVarNumeric, adDouble, adSingle, adInteger},
     {24, kCurrencyScale}},
    {IT_BINARY_MEMO, {adLongVarBinary}},
    {IT_INT8, {adBigInt, adDecimal, adNumeric, adVarNumeric, adInteger}, {19}},
    {IT_UINT8, {adUnsignedBigInt, adDecimal, adNumeric, adVarNumeric, adInteger}, {20}},
    {IT_FIXED_TEXT, {adVarChar, adVarWChar, adBSTR, adLongVarChar, adLongVarWChar}},
    {IT_UINT4, {adUnsignedInt, adDecimal, adNumeric, adVarNumeric, adInteger}, {10}},
    {IT_VARBINARY, {adVarBinary, adBinary}},
    {IT_DATETIME, {adDate, adDBTimeStamp, adDouble}},
    // It is written and read as a count, which a date column would refuse or give back as another.
    {IT_SCALAR8,
     {adBigInt, adDecimal, adNumeric, adDouble, adVarChar, adVarWChar, adBSTR, adLongVarChar, adLongVarWChar},
     {19}},
    {IT_CHAR, {adChar, adWChar, adVarChar, adVarWChar, adBSTR}},
    {IT_BOOLEAN, {adBoolean, adTinyInt, adSmallInt, adInteger, adDecimal, adNumeric, adVarNumeric}, {1}},
    {IT_AUTO_ID4, {adInteger, adBigInt, adDecimal, adNumeric, adVarNumeric}, {10}},
    {IT_WTEXT, {adVarWChar, adBSTR, adLongVarWChar}},
    {IT_WTEXT_MEMO, {adLongVarWChar, adLongVarBinary}},
    {IT_NUMERIC, {adDecimal, adNumeric, adVarNumeric, adDouble, adInteger}},
    {IT_CONVERTED_INT, {adInteger, adBigInt, adDecimal, adNumeric, adVarNumeric}},
    {IT_CONVERTED_BYTES, {adVarBinary, adBinary}},
    {IT_GUID, {adGUID, adBinary, adVarBinary}},
    {IT_AUTO_GUID, {adGUID, adBinary, adVarBinary}},
    {IT_BLOCK32, {adBinary, adVarBinary}},
    {IT_AUTO_BLOCK32, {adBinary, adVarBinary}},
};

const TypeRow* pFindRow(eItemType type) {
    for (const TypeRow& row : kTypeRows) {
        if (row.type == type) return &row;
    }
    return nullptr;
}

}  // namespace

void CAdoTypeCandidates::FillForItemType(eItemType type, std::u16string_view table, std::u16string_view column) {
    const TypeRow* row = pFindRow(type);
    if (!row) {
        _CXErrorModule17 error = MakeError({ErrorId::TableChange, {ErrorSource::AdoxTypes, 1}, {table}, table, column});
        error.AddInfoMessage(MessageId::ColumnType, {column, type});
        throw error;
    }
    types_ = {row->candidates, std::find(row->candidates + 1, std::end(row->candidates), adEmpty)};
}

DecimalShape DecimalShapeOf(IColumnDesc& item) {
    if (item.nGetType() == IT_NUMERIC) {
        const uint32_t scale = item.nGetDecimalDigits();
        return {static_cast<int32_t>(item.nGetIntegerDigits() + scale), static_cast<uint8_t>(scale)};
    }
    const TypeRow* row = pFindRow(item.nGetType());
    return row ? row->decimal : DecimalShape{};
}

}  // namespace korvan
