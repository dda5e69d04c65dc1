#include "standins/ado/odbc/column_types.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "standins/ado/backend/text.h"

namespace korvan::adostandin {
namespace {

using namespace ado;

struct TypeName {
    std::string_view name;
    DataTypeEnum type;
    std::optional<Product> onlyIn = {};
};

// The first row that fits counts.
constexpr TypeName kTypeNames[] = {
    {"integer", adInteger},
    {"int", adInteger},
    {"int4", adInteger},
    {"mediumint", adInteger},
    {"serial", adInteger},
    {"bigint", adBigInt},
    {"int8", adBigInt},
    {"bigserial", adBigInt},
    {"smallint", adSmallInt},
    {"int2", adSmallInt},
    {"smallserial", adSmallInt},
    {"year", adSmallInt},
    {"tinyint", adTinyInt},
    {"boolean", adBoolean},
    {"bool", adBoolean},
    {"bit", adLongVarWChar, Product::PostgreSql},
    {"bit", adBoolean},
    {"real", adSingle, Product::PostgreSql},
    {"float", adSingle, Product::MariaDb},
    {"float4", adSingle},
    {"double", adDouble},
    {"real", adDouble},
    {"float", adDouble},
    {"float8", adDouble},
    {"decimal", adNumeric},
    {"numeric", adNumeric},
    {"num", adNumeric},
    {"varchar", adVarWChar},
    {"nvarchar", adVarWChar},
    {"char", adWChar},
    {"character", adWChar},
    {"nchar", adWChar},
    {"bpchar", adWChar},
    {"date", adDBDate},
    {"time", adDBTime},
    {"timestamp", adDBTimeStamp},
    {"timestamptz", adDBTimeStamp},
    {"datetime", adDBTimeStamp},
    {"uuid", adGUID, Product::PostgreSql},
    {"guid", adGUID},
    {"binary", adBinary},
    {"varbinary", adVarBinary},
    {"blob", adLongVarBinary},
    {"tinyblob", adLongVarBinary},
    {"mediumblob", adLongVarBinary},
    {"longblob", adLongVarBinary},
    {"longvarbinary", adLongVarBinary},
    {"geometry", adLongVarBinary, Product::MariaDb},
    {"bytea", adLongVarBinary},
};

struct FixedType {
    DataTypeEnum type;
    int64_t bytes;
    uint8_t precision;
    DataTypeEnum unsignedType = adEmpty;
};

constexpr FixedType kFixedTypes[] = {
    {adTinyInt, 1, 3, adUnsignedTinyInt},
    {adSmallInt, 2, 5, adUnsignedSmallInt},
    {adInteger, 4, 10, adUnsignedInt},
    {adBigInt, 8, 19, adUnsignedBigInt},
    {adBoolean, 2, 1},
    {adSingle, 4, 7},
    {adDouble, 8, 15},
    {adNumeric, 19, 28},
    {adDBDate, 6, 10},
    {adDBTime, 6, 8},
    {adDBTimeStamp, 16, 23},
    {adGUID, 16, 0},
};

/// The scale given to a decimal that is declared without any bounds.
constexpr uint8_t kUnboundScale = 6;

int64_t nNumberAfter(std::string_view text, char mark) {
    int64_t number = 0;
    if (const size_t at = text.find(mark); at != text.npos) {
        const std::string_view digits = Trimmed(text.substr(at + 1));
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
    }
    return std::max<int64_t>(number, 0);
}

DataTypeEnum TypeOfName(Product product, std::string_view name) {
    for (const TypeName& row : kTypeNames) {
        if (row.name == name && row.onlyIn.value_or(product) == product) return row.type;
    }
    return adLongVarWChar;
}

uint8_t ToByte(int64_t number) { return static_cast<uint8_t>(std::min<int64_t>(number, UINT8_MAX)); }

}  // namespace

ColumnInfo DescribeType(Product product, std::string_view declaration) {
    const std::string text = ToLower(Trimmed(declaration));
    const auto bHolds = [&](std::string_view word) { return text.find(word) != text.npos; };
    const int64_t size = nNumberAfter(text, '(');

    ColumnInfo column;
    column.type = TypeOfName(product, std::string_view(text).substr(0, text.find_first_of(" (")));
    if (bHolds("[]")) column.type = adLongVarWChar;
    if (column.type == adWChar && bHolds("varying")) column.type = adVarWChar;
    if (column.type == adBoolean && size > 1) column.type = adVarBinary;

    for (const FixedType& fixed : kFixedTypes) {
        if (fixed.type != column.type) continue;
        column.definedSize = fixed.bytes;
        column.precision = fixed.precision;
        if (fixed.unsignedType != adEmpty && bHolds("unsigned")) column.type = fixed.unsignedType;
        if (column.type == adNumeric && size > 0) column.precision = ToByte(size);
        if (column.type == adNumeric) column.scale = size > 0 ? ToByte(nNumberAfter(text, ',')) : kUnboundScale;
        if (column.type == adDBTimeStamp) column.scale = ToByte(bHolds(",") ? nNumberAfter(text, ',') : size);
        return column;
    }
    const bool isBinary = column.type == adBinary || column.type == adVarBinary || column.type == adLongVarBinary;
    const DataTypeEnum longType = isBinary ? adLongVarBinary : adLongVarWChar;
    if (size == 0) column.type = longType;
    column.definedSize = column.type == longType ? kUnlimitedSize : size;
    column.putLimit = column.type == longType ? 0 : size;
    return column;
}

}  // namespace korvan::adostandin
