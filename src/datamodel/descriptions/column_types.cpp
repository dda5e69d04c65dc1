/*
 * Answers type questions from constant tables: which value type a column type carries, which
 * column type suits a value type or a query's type code, and how many decimal digits a value type
 * holds. The functions keep no state and none calls another, so their order does not matter.
 * Unknown input yields a fallback, not an error: a no-type code, an empty optional, a text memo
 * or, for impossible digit counts, an eight-byte real.
 */
#include "datamodel/descriptions/column_types.h"

#include <array>
#include <iterator>
#include <utility>

#include "korvan/numeric.h"

namespace korvan {
namespace {

constexpr std::pair<eItemType, eHostType> kValueTypes[] = {
    {IT_AUTO_ID8, HT_INT8},
    {IT_TEXT, HT_ANSI_STRING},
    {IT_INT2, HT_INT2},
    {IT_INT1, HT_INT1},
    {IT_INT4, HT_INT4},
    {IT_REAL4, HT_REAL4},
    {IT_REAL8, HT_REAL8},
    {IT_UINT2, HT_UINT2},
    {IT_DATE_ALT, HT_DATE},
    {IT_TIME, HT_TIME},
    {IT_UINT1, HT_UINT1},
    {IT_REAL8_ALT, HT_REAL8},
    {IT_DATE, HT_DATE},
    {IT_TEXT_MEMO, HT_ANSI_STRING},
    {IT_BINARY, HT_BUFFER},
    {IT_CURRENCY, HT_CURRENCY},
    {IT_BINARY_MEMO, HT_BUFFER},
    {IT_INT8, HT_INT8},
    {IT_UINT8, HT_UINT8},
    {IT_FIXED_TEXT, HT_ANSI_STRING},
    {IT_UINT4, HT_UINT4},
    {IT_VARBINARY, HT_BUFFER},
    {IT_DATETIME, HT_DATETIME},
    {IT_SCALAR8, HT_SCALAR8},
    {IT_CHAR, HT_CHAR},
    {IT_BOOLEAN, HT_BOOLEAN},
    {IT_AUTO_ID4, HT_INT4},
    {IT_WTEXT, HT_STRING},
    {IT_WTEXT_MEMO, HT_STRING},
    {IT_NUMERIC, HT_NUMERIC},
    {IT_CONVERTED_INT, HT_CONVERTED_INT},
    {IT_CONVERTED_BYTES, HT_CONVERTED_BYTES},
    {IT_GUID, HT_GUID},
    {IT_AUTO_GUID, HT_GUID},
    {IT_BLOCK32, HT_BLOCK32},
    {IT_AUTO_BLOCK32, HT_BLOCK32},
    {IT_TEXT_MEMO_ALT, HT_ANSI_STRING},
    {IT_DELEGATE, HT_DELEGATE},
};

// Asked for every value that is read, hence indexed.
constexpr auto kValueTypeByCode = [] {
    // The size rests on IT_DELEGATE being the highest code listed; a larger one in kValueTypes
    // would index past the array and stop the compilation. Codes that no pair names keep the zero
    // value.
    std::array<eHostType, IT_DELEGATE + 1> types{};
    for (const auto& [column, value] : kValueTypes) types[column] = value;
    return types;
}();

// Not the inverse of kValueTypes: IT_TEXT gives HT_ANSI_STRING, which comes back here as
// IT_TEXT_MEMO. HT_DELEGATE has no pair, so it gives IT_NONE.
constexpr std::pair<eHostType, eItemType> kColumnTypes[] = {
    {HT_BOOLEAN, IT_BOOLEAN},
    {HT_UINT1, IT_UINT1},
    {HT_UINT2, IT_UINT2},
    {HT_UINT4, IT_UINT4},
    {HT_UINT8, IT_UINT8},
    {HT_INT1, IT_INT1},
    {HT_INT2, IT_INT2},
    {HT_INT4, IT_INT4},
    {HT_INT8, IT_INT8},
    {HT_CURRENCY, IT_CURRENCY},
    {HT_REAL4, IT_REAL4},
    {HT_REAL8, IT_REAL8},
    {HT_NUMERIC, IT_NUMERIC},
    {HT_INT8_PLAIN, IT_UINT8},
    {HT_STRING, IT_WTEXT_MEMO},
    {HT_CHAR, IT_CHAR},
    {HT_ANSI_PTR, IT_TEXT},
    {HT_ANSI_STRING, IT_TEXT_MEMO},
    {HT_DATE_W, IT_DATE},
    {HT_TIME_W, IT_TIME},
    {HT_DATETIME, IT_DATETIME},
    {HT_SCALAR8, IT_SCALAR8},
    {HT_BUFFER, IT_BINARY_MEMO},
    {HT_WCHAR, IT_WTEXT},
    {HT_WSTRING_PTR, IT_WTEXT},
    {HT_DATE, IT_DATE},
    {HT_TIME, IT_TIME},
    {HT_CONVERTED_INT, IT_CONVERTED_INT},
    {HT_CONVERTED_BYTES, IT_CONVERTED_BYTES},
    {HT_GUID, IT_GUID},
    {HT_BLOCK32, IT_BLOCK32},
};

// clang-format off
constexpr eItemType kColumnTypeByQueryType[] = {
    /*  0 */ IT_NONE, IT_TEXT_MEMO, IT_TEXT, IT_INT2, IT_INT1,
    /*  5 */ IT_INT4, IT_REAL4, IT_REAL8, IT_INT2, IT_UINT2,
    /* 10 */ IT_DATE_ALT, IT_TIME, IT_CHAR, IT_REAL8_ALT, IT_DATE,
    /* 15 */ IT_TEXT_MEMO, IT_TEXT_MEMO, IT_CURRENCY, IT_BINARY_MEMO, IT_TEXT_MEMO,
    /* 20 */ IT_TEXT_MEMO, IT_TEXT_MEMO, IT_TEXT_MEMO, IT_FIXED_TEXT, IT_AUTO_ID8,
    /* 25 */ IT_INT8, IT_UINT4, IT_UINT8, IT_VARBINARY, IT_TEXT_MEMO,
    /* 30 */ IT_BINARY_MEMO, IT_TEXT_MEMO, IT_TEXT_MEMO, IT_INT4, IT_DATETIME,
    /* 35 */ IT_SCALAR8, IT_UINT1, IT_BOOLEAN, IT_AUTO_ID4, IT_WTEXT,
    /* 40 */ IT_WTEXT_MEMO, IT_NUMERIC, IT_INT4, IT_VARBINARY, IT_GUID,
    /* 45 */ IT_BLOCK32, IT_AUTO_GUID, IT_AUTO_BLOCK32, IT_TEXT_MEMO_ALT,
};
// clang-format on

constexpr struct {
    // MapNumericToItemType takes the first row that is wide enough, so the rows must stay in
    // ascending order.
    int32_t maxDigits;
    SizedItemType column;
} kIntegerColumns[] = {{2, {IT_INT1, 1}}, {4, {IT_INT2, 2}}, {9, {IT_INT4, 4}}, {19, {IT_INT8, 8}}};

constexpr SizedItemType kRealColumn{IT_REAL8, 8};
constexpr SizedItemType kCurrencyColumn{IT_CURRENCY, 10};
constexpr int32_t kCurrencyIntegerDigits = 10;
constexpr int32_t kCurrencyDecimalDigits = 6;

constexpr std::pair<eHostType, HostTypeDigits> kHostTypeDigits[] = {
    {HT_BOOLEAN, {1}}, {HT_UINT1, {3}},       {HT_INT1, {3}},     {HT_UINT2, {5}},
    {HT_INT2, {5}},    {HT_UINT4, {10}},      {HT_INT4, {10}},    {HT_UINT8, {19}},
    {HT_INT8, {19}},   {HT_INT8_PLAIN, {19}}, {HT_SCALAR8, {19}}, {HT_CURRENCY, {33, 5}},
};

}  // namespace

eHostType nValueTypeOfColumnType(eItemType type) {
    return type < kValueTypeByCode.size() ? kValueTypeByCode[type] : HT_NONE;
}

eItemType nColumnTypeOfValueType(eHostType type) {
    for (const auto& [value, column] : kColumnTypes) {
        if (value == type) return column;
    }
    return IT_NONE;
}

eItemType nColumnTypeOfQueryType(uint32_t queryType) {
    // The table covers codes 0 to 48. Code 0 is known and gives IT_NONE, while 49 and above fall
    // back to the text memo.
    return queryType < std::size(kColumnTypeByQueryType) ? kColumnTypeByQueryType[queryType] : IT_TEXT_MEMO;
}

SizedItemType MapNumericToItemType(int32_t integerDigits, int32_t decimalDigits) {
    // Summed in 64 bits, since two large int32_t counts could overflow.
    const int64_t digits = int64_t{integerDigits} + decimalDigits;
    // Nothing past this line sees a negative count or a zero total, which the cast to uint32_t at
    // the end relies on.
    if (integerDigits < 0 || decimalDigits < 0 || digits == 0 || digits > kNumericMaxDigits) return kRealColumn;
    // Five digits without decimals pass the rows for 2 and 4 and stop at 9, giving IT_INT4. More
    // than 19 leave the loop without a match and become an IT_NUMERIC.
    if (decimalDigits == 0) {
        for (const auto& integer : kIntegerColumns) {
            if (integerDigits <= integer.maxDigits) return integer.column;
        }
    } else if (decimalDigits <= kCurrencyDecimalDigits && integerDigits <= kCurrencyIntegerDigits) {
        // Digits 8 and 2 end here; 12 and 2 exceed the ten integer digits and go on to the
        // numeric, sized for 14 digits.
        return kCurrencyColumn;
    }
    return {IT_NUMERIC, nNumericByteCount(static_cast<uint32_t>(digits))};
}

std::optional<HostTypeDigits> bGetHostTypeDigits(eHostType type) {
    for (const auto& [number, digits] : kHostTypeDigits) {
        if (number == type) return digits;
    }
    return std::nullopt;
}

}  // namespace korvan
