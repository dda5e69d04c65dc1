#include "standins/ado/objects/variants.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "standins/ado/backend/text.h"
#include "standins/ado/com/object.h"
#include "standins/ado/objects/moments.h"

namespace korvan::adostandin {
namespace {

using namespace ado;

struct IntegerType {
    DataTypeEnum type;
    VARTYPE variantType;
    int64_t least;
    int64_t most;
};

// The 64-bit types are not here: they arrive as VT_DECIMAL.
constexpr IntegerType kIntegerTypes[] = {
    {adInteger, VT_I4, INT32_MIN, INT32_MAX},    {adSmallInt, VT_I2, INT16_MIN, INT16_MAX},
    {adTinyInt, VT_I1, INT8_MIN, INT8_MAX},      {adUnsignedInt, VT_UI4, 0, UINT32_MAX},
    {adUnsignedSmallInt, VT_UI2, 0, UINT16_MAX}, {adUnsignedTinyInt, VT_UI1, 0, UINT8_MAX},
};

const IntegerType* pFindIntegerType(DataTypeEnum type) {
    for (const IntegerType& row : kIntegerTypes) {
        if (row.type == type) return &row;
    }
    return nullptr;
}

[[noreturn]] void ThrowRefused() {
    throw CProviderError(kDbErrorsOccurred, "The value cannot be converted to the type, or is out of its range.",
                         "22018");
}

CVariant Changed(const VARIANT& variant, VARTYPE type) {
    VARIANT source = variant;
    CVariant result;
    if (FAILED(VariantChangeType(&result, &source, 0, type))) ThrowRefused();
    return result;
}

CVariant TextVariant(std::string_view text) {
    CVariant result;
    result.bstrVal = NewBstr(text);
    result.vt = VT_BSTR;
    return result;
}

CVariant IntegerVariant(int64_t number, DataTypeEnum type) {
    if (type == adBoolean) return CVariant::FromBool(number != 0);
    if (const IntegerType* row = pFindIntegerType(type); row && number >= row->least && number <= row->most) {
        // The narrower members are the low bytes of this one.
        CVariant result = CVariant::FromInt64(number);
        result.vt = row->variantType;
        return result;
    }
    DECIMAL decimal{};
    decimal.sign = number < 0 ? DECIMAL_NEG : 0;
    decimal.Lo64 = number < 0 ? 0 - static_cast<uint64_t>(number) : number;
    const CVariant result = CVariant::FromDecimal(decimal);
    return type == adCurrency ? Changed(result, VT_CY) : result;
}

/// The number that a text writes, as its significant digits and the power of ten of the last one: "-12.50" and
/// "-1.25e1" both give "-125e-1", zero gives "0". Empty for a text that is not a number.
std::string SignificantForm(std::string_view text) {
    text = Trimmed(text);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    std::string digits;
    int64_t power = 0;
    bool seen = false, inFraction = false;
    for (; !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || (text[0] == '.' && !inFraction));
         text.remove_prefix(1)) {
        if (text[0] == '.') {
            inFraction = true;
            continue;
        }
        seen = true;
        power -= inFraction;
        if (text[0] != '0' || !digits.empty()) digits += text[0];
    }
    if (text.starts_with('e') || text.starts_with('E')) {
        int64_t exponent = 0;
        text.remove_prefix(1);
        if (text.starts_with('+')) text.remove_prefix(1);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), exponent);
        if (error != std::errc()) return {};
        text.remove_prefix(end - text.data());
        power += exponent;
    }
    if (!seen || !text.empty()) return {};
    for (; !digits.empty() && digits.back() == '0'; ++power) digits.pop_back();
    if (digits.empty()) return "0";
    return (negative ? "-" : "") + digits + "e" + std::to_string(power);
}

/// A provider refuses a number that a DECIMAL would keep only rounded, or with more places than a DECIMAL may have.
DECIMAL ExactDecimal(const DECIMAL& decimal, std::string_view given) {
    constexpr BYTE kMaxScale = 28;
    CBstr held;
    CheckCom(VarBstrFromDec(&decimal, LOCALE_INVARIANT, 0, held.pReceive()));
    if (decimal.scale > kMaxScale || SignificantForm(ToUtf8(held.view())) != SignificantForm(given)) {
        throw CProviderError(kDbDataOverflow, "The number does not fit an Automation decimal.", "22003");
    }
    return decimal;
}

/// The digits that Automation keeps of a real when it makes a DECIMAL of it.
std::string KeptDigitsOf(const VARIANT& real) {
    char text[32];
    const int digits = real.vt == VT_R4 ? std::numeric_limits<float>::digits10 : std::numeric_limits<double>::digits10;
    std::snprintf(text, sizeof text, "%.*e", digits - 1, real.vt == VT_R4 ? double{real.fltVal} : real.dblVal);
    return text;
}

CVariant DecimalVariant(std::string_view digits, DataTypeEnum type) {
    DECIMAL decimal{};
    if (FAILED(VarDecFromStr(ToUtf16(digits).data(), LOCALE_INVARIANT, 0, &decimal))) {
        throw CProviderError(kDbDataOverflow, "The number does not fit an Automation decimal.", "22003");
    }
    const CVariant result = CVariant::FromDecimal(ExactDecimal(decimal, digits));
    return type == adCurrency ? Changed(result, VT_CY) : result;
}

Value DecimalValue(const VARIANT& variant) {
    DECIMAL decimal = Changed(variant, VT_DECIMAL).decVal;
    if (variant.vt == VT_BSTR) decimal = ExactDecimal(decimal, ToUtf8(variant.bstrVal));
    if (variant.vt == VT_R4 || variant.vt == VT_R8) decimal = ExactDecimal(decimal, KeptDigitsOf(variant));
    CBstr text;
    CheckCom(VarBstrFromDec(&decimal, LOCALE_INVARIANT, 0, text.pReceive()));
    return Value::Decimal(ToUtf8(text.view()));
}

/// Goes through a decimal, which holds both signed and unsigned numbers of 64 bits.
Value IntegerValue(const VARIANT& variant, DataTypeEnum type) {
    if (type == adBoolean || variant.vt == VT_BOOL) return Value::Boolean(Changed(variant, VT_BOOL).boolVal != 0);
    if (type == adInteger && variant.vt == VT_I4) return Value::Integer(variant.lVal);
    const bool isReal = variant.vt == VT_R4 || variant.vt == VT_R8;
    DECIMAL number = (isReal ? Changed(Changed(variant, VT_I8), VT_DECIMAL) : Changed(variant, VT_DECIMAL)).decVal;
    if (DECIMAL given = number; given.scale > 0) CheckCom(VarDecRound(&given, 0, &number));

    const IntegerType* row = pFindIntegerType(type);
    const int64_t least = row ? row->least : type == adBigInt ? INT64_MIN : 0;
    const uint64_t most = row ? row->most : type == adBigInt ? INT64_MAX : UINT64_MAX;
    if (number.Hi32 != 0 || number.Lo64 > (number.sign ? 0 - static_cast<uint64_t>(least) : most)) ThrowRefused();
    if (number.sign) return Value::Integer(static_cast<int64_t>(0 - number.Lo64));
    return number.Lo64 > INT64_MAX ? Value::Decimal(std::to_string(number.Lo64)) : Value::Integer(number.Lo64);
}

Value RealValue(const VARIANT& variant, DataTypeEnum type) {
    // A double for a column of doubles, as most are, needs no conversion.
    const double number = type == adDouble && variant.vt == VT_R8 ? variant.dblVal
                          : type == adSingle                      ? Changed(variant, VT_R4).fltVal
                                                                  : Changed(variant, VT_R8).dblVal;
    // SQLite would store NULL for it.
    if (std::isnan(number)) ThrowRefused();
    return Value::Real(number);
}

Value MomentValue(const VARIANT& variant, DataTypeEnum type) {
    std::optional<DATE> date;
    if (variant.vt == VT_BSTR) date = ParseMoment(ToUtf8(variant.bstrVal));
    const std::optional<std::string> text = MomentText(date ? *date : Changed(variant, VT_DATE).date, type);
    if (!text) ThrowRefused();
    return Value::Moment(*text);
}

Value TextValue(const VARIANT& variant, DataTypeEnum type) {
    if (variant.vt & VT_ARRAY) return BytesToValue(BytesOf(variant), type);
    return {ValueKind::Text, 0, 0, ToUtf8(variant.vt == VT_BSTR ? variant.bstrVal : Changed(variant, VT_BSTR).bstrVal)};
}

/// ADO's types have the numbers of the plain VARIANT types.
DataTypeEnum TypeOf(const VARIANT& variant) {
    return variant.vt & VT_ARRAY ? adLongVarBinary : static_cast<DataTypeEnum>(variant.vt);
}

}  // namespace

CVariant ToVariant(const ValueView& value, DataTypeEnum type) {
    switch (value.kind) {
        case ValueKind::Null: return CVariant::Null();
        case ValueKind::Integer: return IntegerVariant(value.integer, type);
        case ValueKind::Decimal: return DecimalVariant(value.data, type);
        case ValueKind::Real: {
            CVariant result = CVariant::FromDouble(value.real);
            if (type == adSingle) {
                result.fltVal = static_cast<float>(value.real);
                result.vt = VT_R4;
            }
            return result;
        }
        case ValueKind::Moment: {
            const std::optional<DATE> date = ParseMoment(value.data);
            return date ? CVariant::FromDate(*date) : TextVariant(value.data);
        }
        case ValueKind::Bytes:
            return CVariant::FromBytes({reinterpret_cast<const uint8_t*>(value.data.data()), value.data.size()});
        case ValueKind::Text: break;
    }
    if (type == adGUID && !value.data.starts_with('{')) return TextVariant("{" + std::string(value.data) + "}");
    return TextVariant(value.data);
}

Value ToValue(const VARIANT& variant, DataTypeEnum type) {
    if (variant.vt == VT_NULL || bIsMissing(variant)) return {};
    if (type == adVariant) type = TypeOf(variant);
    switch (KindOf(type)) {
        case ValueKind::Integer: return IntegerValue(variant, type);
        case ValueKind::Real: return RealValue(variant, type);
        case ValueKind::Decimal: return DecimalValue(variant);
        case ValueKind::Moment: return MomentValue(variant, type);
        case ValueKind::Bytes: return BytesToValue(BytesOf(variant), type);
        default: return TextValue(variant, type);
    }
}

std::string BytesOf(const VARIANT& variant) {
    if (variant.vt == VT_BSTR) {
        const std::u16string_view text = BstrView(variant.bstrVal);
        return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
    }
    if (variant.vt != (VT_ARRAY | VT_UI1)) ThrowRefused();
    const CSafeArrayData data(variant.parray);
    const std::span<char> bytes = data.elements<char>();
    return {bytes.begin(), bytes.end()};
}

Value BytesToValue(std::string bytes, DataTypeEnum type) {
    if (!bIsWideText(type)) return {KindOf(type), 0, 0, std::move(bytes)};
    if (bytes.size() % sizeof(char16_t) != 0) ThrowRefused();
    std::u16string text(bytes.size() / sizeof(char16_t), 0);
    std::memcpy(text.data(), bytes.data(), bytes.size());
    return {ValueKind::Text, 0, 0, ToUtf8(text)};
}

bool bIsWideText(DataTypeEnum type) {
    return type == adBSTR || type == adWChar || type == adVarWChar || type == adLongVarWChar;
}

}  // namespace korvan::adostandin
