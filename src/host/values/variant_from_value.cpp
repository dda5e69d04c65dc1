// From a typed value to a VARIANT.
#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/calendar/calendar_date.h"
#include "foundation/numbers/currency.h"
#include "foundation/text/code_pages.h"
#include "foundation/text/format.h"
#include "foundation/text/plain_text.h"
#include "foundation/text/runtime_text.h"
#include "host/values/value_operations.h"
#include "host/values/variant_conversion.h"
#include "korvan/numeric.h"

namespace korvan {
namespace {

using Magnitude = unsigned __int128;

// The largest values have this many digits: 9223372036854775807 has 19 and 18446744073709551615
// has 20. The 19 also serves for a CY, which is a 64-bit integer counted in ten-thousandths.
constexpr uint32_t kInt64Digits = 19;
constexpr uint32_t kUInt64Digits = 20;
constexpr uint32_t kCurrencyIntegerDigits = 18;
/// The millionths in the smallest step of a CY.
constexpr uint32_t kCyStep = 100;

// `value` is complete before `out` is cleared, so a failure while building it leaves `out`
// untouched. Detach passes the ownership on; without it the destructor would free what `out` now
// points to.
uint32_t nPut(CVariant value, VARIANT& out, VariantShape* shape, VariantShape valueShape) {
    ClearVariant(out);
    out = value.Detach();
    if (shape) *shape = valueShape;
    return kValueDone;
}

/// Fills `out` in place, since a number owns nothing that a VARIANT of its own would have to hold first.
uint32_t nPutNumber(VARTYPE type, std::span<const std::byte> bytes, VARIANT& out, VariantShape* shape) {
    ClearVariant(out);
    out = VARIANT{};
    out.vt = type;
    // The number members of a VARIANT share one address, so copying to llVal fills the member that
    // `type` selects. There is room for 8 bytes, and the rest stays zero.
    std::memcpy(&out.llVal, bytes.data(), bytes.size());
    if (shape) *shape = {bytes.size()};
    return kValueDone;
}

/// The VARIANT type that holds a number of a host type as it is, and the bytes of both; no bytes for another type.
struct PlainNumberForm {
    VARTYPE type = VT_EMPTY;
    size_t size = 0;
};

PlainNumberForm FormOfPlainNumber(eHostType type) {
    switch (type) {
        case HT_UINT1: return {VT_UI1, sizeof(uint8_t)};
        case HT_UINT2: return {VT_UI2, sizeof(uint16_t)};
        case HT_UINT4: return {VT_UI4, sizeof(uint32_t)};
        case HT_INT1: return {VT_I1, sizeof(int8_t)};
        case HT_INT2: return {VT_I2, sizeof(int16_t)};
        case HT_INT4: return {VT_I4, sizeof(int32_t)};
        case HT_REAL4: return {VT_R4, sizeof(float)};
        case HT_REAL8: return {VT_R8, sizeof(double)};
        // The 64-bit integers end up here too. They travel as a DECIMAL or, when small enough, as
        // a 32-bit number.
        default: return {};
    }
}

uint32_t nPutDecimal(Magnitude magnitude, bool negative, uint8_t scale, uint32_t precision, VARIANT& out,
                     VariantShape* shape) {
    DECIMAL decimal{};
    // A DECIMAL has 96 bits for its magnitude, and higher bits would be lost in the cast, so
    // callers must stay below 2^96. A currency of 18 integer digits and 6 decimals does.
    decimal.Lo64 = static_cast<uint64_t>(magnitude);
    decimal.Hi32 = static_cast<uint32_t>(magnitude >> 64);
    decimal.sign = negative ? DECIMAL_NEG : 0;
    decimal.scale = scale;
    return nPut(CVariant::FromDecimal(decimal), out, shape, {sizeof decimal, precision});
}

uint32_t nPutInt64AsDecimal(int64_t number, VARIANT& out, VariantShape* shape) {
    const auto bits = static_cast<uint64_t>(number);
    // The subtraction is done unsigned because the smallest int64_t has no positive counterpart.
    // Its bits are 2^63, and 0 - 2^63 is again 2^63, the right magnitude.
    return nPutDecimal(number < 0 ? 0 - bits : bits, number < 0, 0, kInt64Digits, out, shape);
}

uint32_t nPutInt64(const CTypedValue& value, VARIANT& out, VariantShape* shape) {
    const auto number = value.As<int64_t>();
    // Both limits themselves go to DECIMAL, so the short form covers -2147483647 to 4294967294.
    if (number <= INT32_MIN || number >= UINT32_MAX) return nPutInt64AsDecimal(number, out, shape);
    // The low four bytes come first in memory and suffice in this range: 3000000000 becomes a
    // VT_UI4, and -5 a VT_I4 with the bytes FB FF FF FF.
    return nPutNumber(number < 0 ? VT_I4 : VT_UI4, value.bytes().first(sizeof(int32_t)), out, shape);
}

/// Counted in integers, since some systems turn a DECIMAL into a CY by way of a double.
uint32_t nPutCurrency(CCurrency amount, CurrencyForm form, VARIANT& out, VariantShape* shape) {
    const bool negative = amount.bIsNegative();
    // `amount` is a copy, so its sign can be dropped here. The calculation below then needs no
    // signed division.
    if (negative) amount.Negate();
    Magnitude millionths = 0;
    std::memcpy(&millionths, amount.words.data(), sizeof amount);

    Magnitude steps = millionths / kCyStep;
    const auto rest = static_cast<uint32_t>(millionths % kCyStep);
    // A half goes to the even neighbour. 1.234550 is 12345 steps and a rest of 50, and becomes
    // 12346; 1.234450 is 12344 steps and a rest of 50, and stays 12344.
    if (rest > kCyStep / 2 || (rest == kCyStep / 2 && steps % 2 != 0)) ++steps;
    // The negative side of a CY reaches one step further, hence the `+ negative`. An amount beyond
    // the range becomes a DECIMAL even when rounding is allowed, and one without a rest becomes a
    // CY even when Exact is asked for.
    if (steps <= Magnitude{INT64_MAX} + negative && (rest == 0 || form == CurrencyForm::Rounded)) {
        const auto cy = static_cast<int64_t>(negative ? 0 - steps : steps);
        return nPut(CVariant::FromCurrency(cy), out, shape, {sizeof(CY), kInt64Digits});
    }

    uint8_t scale = CCurrency::kDecimals;
    // Trailing zeros are taken off the decimals. In the Exact form 1.234560 starts as 1234560 with
    // scale 6 and ends as 123456 with scale 5, so the precision reported is 18 + 5 = 23.
    for (; scale > 0 && millionths % 10 == 0; --scale) millionths /= 10;
    return nPutDecimal(millionths, negative, scale, kCurrencyIntegerDigits + scale, out, shape);
}

uint32_t nPutNumeric(const CTypedValue& value, VARIANT& out, VariantShape* shape) {
    auto* numeric = value.As<INumeric*>();
    if (!numeric) return kValueNotSupported;
    uint32_t low = 0, middle = 0, high = 0;
    Bool32 negative = false;
    uint8_t scale = 0;
    // Anything but kValueDone, even a code that is no failure, leads to the conversion to a double
    // below. That can cost digits, and the precision reported is then 0.
    if (numeric->nToDecimal(&low, &middle, &high, &negative, &scale) == kValueDone) {
        // The three words make up the 96 bits, `high` on top.
        const Magnitude magnitude = Magnitude{high} << 64 | Magnitude{middle} << 32 | low;
        return nPutDecimal(magnitude, negative != 0, scale, numeric->nGetDigits(), out, shape);
    }
    CTypedValue real;
    const uint32_t code = nConvertValue(value, HT_REAL8, real);
    return bValueFailed(code) ? code : nPutNumber(VT_R8, real.bytes(), out, shape);
}

uint32_t nPutAnsiText(std::string_view text, VARIANT& out, VariantShape* shape) {
    text = TextView(text.data(), text.size());
    std::u16string wide;
    if (!bAnsiToWideRuntimeCodePage(text, wide)) return kValueFailed;
    // The size reported is that of the ANSI text, which can differ from the number of UTF-16 units
    // in `wide`.
    return nPut(CVariant::FromText(wide), out, shape, {text.size()});
}

uint32_t nPutDate(std::optional<DATE> date, VARIANT& out, VariantShape* shape) {
    // A missing date answers with a code and leaves both `out` and `shape` alone.
    return date ? nPut(CVariant::FromDate(*date), out, shape, {sizeof(DATE)}) : kValueBadDate;
}

uint32_t nPutDigits(const CTypedValue& value, VARIANT& out, VariantShape* shape) {
    char16_t widened[CCalendarDate::kTimeDigits];
    std::u16string_view digits = value.wideText();
    // The view now points into `widened`, which therefore has to live until the digits have been
    // parsed. The array is sized for a time, the longer of the two kinds of digits.
    if (bIsAnsiTextKind(value.nGetType())) digits = {widened, nCp1252ToWide(value.ansiText(), widened)};
    // An empty text has no such character either, so it also gives VT_NULL.
    if (digits.find_first_not_of(u' ') == digits.npos) return nPut(CVariant::Null(), out, shape, {});
    return nPutDate(bIsDateTextKind(value.nGetType()) ? DateTextToVariantDate(digits) : TimeTextToVariantDate(digits),
                    out, shape);
}

uint32_t nPutDateTime(const CCalendarDate& date, VARIANT& out, VariantShape* shape) {
    SYSTEMTIME time{};
    date.ToSystemTime(time);
    // A time on its own is moved to day zero, so that 06:00 gives 0.25. Without this its date
    // fields would not pass as an existing day.
    if (!date.bHasDate() && date.nGetMillisecondsOfDay() != 0) {
        time.wYear = kVariantDayZero.wYear;
        time.wMonth = kVariantDayZero.wMonth;
        time.wDay = kVariantDayZero.wDay;
    }
    return nPutDate(ToVariantDate(time), out, shape);
}

}  // namespace

uint32_t nValueToVariant(const CTypedValue& value, VARIANT& out, VariantShape* shape, CurrencyForm currency) {
    // No shape is passed on, so for NULL the caller's `shape` keeps its size and its precision.
    if (value.bIsNull() || value.nGetTypeWord() == HT_NONE) return nPut(CVariant::Null(), out, nullptr, {});
    // The boolean case does not write the shape, and this line makes sure that it still reports no
    // precision.
    if (shape) shape->precision = 0;
    // The whole type word is compared, not just the type code. A word that still carries a flag
    // matches no case and gets kValueNoVariantForm, with `out` unchanged.
    switch (value.nGetTypeWord()) {
        case HT_BOOLEAN: return nPut(CVariant::FromBool(value.As<Bool32>() != 0), out, nullptr, {});
        case HT_UINT1:
        case HT_UINT2:
        case HT_UINT4:
        case HT_INT1:
        case HT_INT2:
        case HT_INT4:
        case HT_REAL4:
        case HT_REAL8: return nPlainNumberToVariant(value.nGetType(), value.bytes(), out, shape);
        case HT_UINT8: return nDecimalFromUInt64(value.As<uint64_t>(), out, shape);
        case HT_INT8: return nPutInt64(value, out, shape);
        case HT_CURRENCY: return nPutCurrency(value.As<CCurrency>(), currency, out, shape);
        case HT_NUMERIC: return nPutNumeric(value, out, shape);
        case HT_STRING:
        case HT_WSTRING_PTR: return nTextToVariant(value.wideText(), out, shape);
        case HT_CHAR:
        case HT_ANSI_PTR:
        case HT_ANSI_STRING: return nPutAnsiText(value.ansiText(), out, shape);
        case HT_DATE:
        case HT_DATE_W:
        case HT_TIME:
        case HT_TIME_W: return nPutDigits(value, out, shape);
        case HT_DATETIME: return nPutDateTime(value.As<CCalendarDate>(), out, shape);
        case HT_BUFFER: return nBytesToSafeArray(value.bytes(), out, shape);
        default: return kValueNoVariantForm;
    }
}

bool bIsPlainVariantNumber(eHostType type) { return FormOfPlainNumber(type).size != 0; }

uint32_t nPlainNumberToVariant(eHostType type, std::span<const std::byte> bytes, VARIANT& out, VariantShape* shape) {
    const PlainNumberForm form = FormOfPlainNumber(type);
    if (form.size == 0) return kValueNoVariantForm;
    // As a typed value of the type would hold them.
    std::array<std::byte, sizeof(double)> number{};
    // The array starts as zeros, so the two bytes 34 12 for an HT_INT4 give 0x1234. Of ten bytes
    // for the same type the first four are taken.
    std::copy_n(bytes.begin(), std::min(bytes.size(), form.size), number.begin());
    return nPutNumber(form.type, std::span(number).first(form.size), out, shape);
}

uint32_t nTextToVariant(std::u16string_view text, VARIANT& out, VariantShape* shape) {
    return nUnitsToVariant(std::as_bytes(std::span(text)), out, shape);
}

// The units are copied into the BSTR as they are, so that an unaligned text needs no aligned copy first.
uint32_t nUnitsToVariant(std::span<const std::byte> units, VARIANT& out, VariantShape* shape) {
    size_t length = 0;
    // The division drops an odd last byte: 7 bytes are 3 units. Each unit is fetched with memcpy
    // because the address may be odd.
    for (char16_t unit = 0; length < units.size() / sizeof unit; ++length) {
        std::memcpy(&unit, units.data() + length * sizeof unit, sizeof unit);
        if (unit == 0) break;
    }
    // A length beyond INT32_MAX ends in the same error as a failed allocation. Without the check
    // the cast to UINT could cut it to a smaller number, and the copy below would run past the
    // string.
    BSTR text = length <= INT32_MAX ? SysAllocStringLen(nullptr, static_cast<UINT>(length)) : nullptr;
    if (!text) ThrowComError(E_OUTOFMEMORY);
    // An empty span may have a null address, which memcpy does not accept even for no bytes.
    if (length != 0) std::memcpy(text, units.data(), length * sizeof(char16_t));
    CVariant variant;
    // From here `variant` owns the string. Nothing between the allocation and this point can
    // throw, so the string cannot leak, and if clearing `out` throws in nPut, the destructor frees
    // it.
    variant.bstrVal = text;
    variant.vt = VT_BSTR;
    return nPut(std::move(variant), out, shape, {length});
}

// No bytes are an empty array, not NULL: a program that wrote them must find them, and a NOT NULL column takes them.
uint32_t nBytesToSafeArray(std::span<const std::byte> bytes, VARIANT& out, VariantShape* shape) {
    CVariant array;
    // Only the building of the array is guarded, and its error becomes a code with `out`
    // unchanged. An error from clearing `out` in nPut still reaches the caller as an exception.
    try {
        array = CVariant::FromBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    } catch (const _com_error&) {
        return kValueNotSupported;
    }
    return nPut(std::move(array), out, shape, {bytes.size()});
}

uint32_t nDecimalFromInt64(int64_t number, VARIANT& out, VariantShape* shape) {
    // Unlike nPutInt64 this never gives a VT_UI4: 3000000000 becomes a DECIMAL, while both ends of
    // the int32_t range stay VT_I4.
    if (number < INT32_MIN || number > INT32_MAX) return nPutInt64AsDecimal(number, out, shape);
    return nPut(CVariant::FromInt32(static_cast<int32_t>(number)), out, shape, {sizeof(int32_t)});
}

uint32_t nDecimalFromUInt64(uint64_t number, VARIANT& out, VariantShape* shape) {
    return nPutDecimal(number, false, 0, kUInt64Digits, out, shape);
}

void GuidToHex(const GUID& guid, char16_t (&text)[33]) {
    const auto& tail = guid.Data4;
    // The first three fields are printed as numbers, so a Data1 of 0x1234ABCD reads 1234ABCD,
    // although its bytes lie in memory in the reverse order. Data4 is printed byte by byte.
    // Together that is 8 + 4 + 4 + 16 = 32 digits, and the array's last place is for the
    // terminator.
    nFormatText(text, u"%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2, guid.Data3, tail[0],
                tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
}

}  // namespace korvan
