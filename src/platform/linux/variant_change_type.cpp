// VariantChangeType: a value is read as an exact number or as a real, and the new type is made from that.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/linux/exact_number.h"
#include "platform/linux/native.h"
#include "platform/wide_printf.h"

using namespace korvan;
using namespace korvan::native;

namespace {

constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

std::optional<double> RealOf(const VARIANT& value) {
    if (value.vt == VT_R4) return value.fltVal;
    if (value.vt == VT_R8 || value.vt == VT_DATE) return value.dblVal;
    return std::nullopt;
}

int nSignificantDigitsOf(const VARIANT& real) { return real.vt == VT_R4 ? kFloatDigits : kDoubleDigits; }

HRESULT ReadExact(const VARIANT& value, ExactNumber& number) {
    if (const auto real = RealOf(value)) return ExactNumber::FromReal(*real, nSignificantDigitsOf(value), number);
    switch (value.vt) {
        case VT_EMPTY: number = {0}; break;
        case VT_I1: number = {static_cast<int8_t>(value.cVal)}; break;
        case VT_UI1: number = {value.bVal}; break;
        case VT_BOOL:
        case VT_I2: number = {value.iVal}; break;
        case VT_UI2: number = {value.uiVal}; break;
        case VT_INT:
        case VT_I4: number = {value.lVal}; break;
        case VT_UINT:
        case VT_UI4: number = {value.ulVal}; break;
        case VT_I8: number = {value.llVal}; break;
        case VT_UI8: number = {value.ullVal}; break;
        case VT_CY: number = {value.cyVal.int64, ExactNumber::kCurrencyScale}; break;
        case VT_DECIMAL: return ExactNumber::Read(&value.decVal, number);
        case VT_BSTR: return ExactNumber::Parse(BstrView(value.bstrVal), number);
        default: return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

HRESULT ParseReal(std::u16string_view text, double& real) {
    ExactNumber number;
    if (ExactNumber::Parse(text, number) == DISP_E_TYPEMISMATCH) return DISP_E_TYPEMISMATCH;
    const std::string digits = ToUtf8(text.substr(text.find_first_not_of(u" +")));
    const auto outcome = std::from_chars(digits.data(), digits.data() + digits.size(), real);
    return outcome.ec == std::errc() ? S_OK : DISP_E_OVERFLOW;
}

HRESULT ReadReal(const VARIANT& value, double& real) {
    if (value.vt == VT_BSTR) return ParseReal(BstrView(value.bstrVal), real);
    if (const auto own = RealOf(value)) {
        real = *own;
        return S_OK;
    }
    ExactNumber number;
    const HRESULT result = ReadExact(value, number);
    real = number.dToReal();
    return result;
}

template <class Integer>
HRESULT ToInteger(const VARIANT& value, Integer& integer) {
    ExactNumber number;
    if (const auto real = RealOf(value)) {
        if (!(std::fabs(*real) <= 0x1p64)) return DISP_E_OVERFLOW;
        number = {static_cast<Int128>(std::nearbyint(*real))};
    } else if (const HRESULT result = ReadExact(value, number); FAILED(result)) {
        return result;
    }
    const Int128 whole = number.Rounded(0).units;
    integer = static_cast<Integer>(whole);
    // True is all ones in an unsigned type too.
    return integer == whole || value.vt == VT_BOOL ? S_OK : DISP_E_OVERFLOW;
}

HRESULT ToFloat(const VARIANT& value, float& single) {
    double real = 0;
    if (const HRESULT result = ReadReal(value, real); FAILED(result)) return result;
    if (std::fabs(real) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
    single = static_cast<float>(real);
    return S_OK;
}

HRESULT ToBoolean(const VARIANT& value, VARIANT_BOOL& boolean) {
    const std::string word = value.vt == VT_BSTR ? ToUtf8(BstrView(value.bstrVal)) : "";
    double real = bEqualNoCase(word, "True");
    const HRESULT result = real != 0 || bEqualNoCase(word, "False") ? S_OK : ReadReal(value, real);
    boolean = real != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return result;
}

HRESULT ParseDate(const char16_t* text, DATE& date) {
    SYSTEMTIME time{}, check{};
    const int fields = nScanWide(text, u"%4hu-%2hu-%2hu %2hu:%2hu:%2hu", &time.wYear, &time.wMonth, &time.wDay,
                                 &time.wHour, &time.wMinute, &time.wSecond);
    const bool valid = fields >= 3 && SystemTimeToVariantTime(&time, &date) && VariantTimeToSystemTime(date, &check);
    // A field that was out of range has rolled over into the next.
    const bool same = check.wDay == time.wDay && check.wMonth == time.wMonth && check.wMinute == time.wMinute;
    return valid && same ? S_OK : DISP_E_TYPEMISMATCH;
}

HRESULT ToDate(const VARIANT& value, DATE& date) {
    if (value.vt == VT_BSTR) return ParseDate(BstrView(value.bstrVal).data(), date);
    SYSTEMTIME time;
    const HRESULT result = ReadReal(value, date);
    return FAILED(result) || VariantTimeToSystemTime(date, &time) ? result : DISP_E_OVERFLOW;
}

HRESULT ToText(const VARIANT& value, BSTR& text) {
    if (value.vt == VT_EMPTY) {
        text = AllocBstr(u"");
    } else if (value.vt == VT_DATE) {
        SYSTEMTIME t;
        if (!VariantTimeToSystemTime(value.date, &t)) return E_INVALIDARG;
        text = AllocBstr(
            FormatWide(u"%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond));
    } else if (const auto real = RealOf(value)) {
        text = AllocBstr(FormatWide(u"%.*G", nSignificantDigitsOf(value), *real));
    } else {
        ExactNumber number;
        if (const HRESULT result = ReadExact(value, number); FAILED(result)) return result;
        text = number.pToBstr();
    }
    return text ? S_OK : E_OUTOFMEMORY;
}

HRESULT ToExact(const VARIANT& value, VARTYPE type, VARIANT& converted) {
    ExactNumber number;
    if (const HRESULT result = ReadExact(value, number); FAILED(result)) return result;
    if (type == VT_CY) return number.ToCurrency(converted.cyVal);
    number.Write(converted.decVal);
    return S_OK;
}

/// Fills in the value of `converted`, but not its type.
HRESULT Convert(const VARIANT& value, VARTYPE type, VARIANT& converted) {
    switch (type) {
        case VT_EMPTY:
        case VT_NULL: return value.vt == VT_NULL ? DISP_E_TYPEMISMATCH : S_OK;
        case VT_I1: return ToInteger(value, converted.cVal);
        case VT_UI1: return ToInteger(value, converted.bVal);
        case VT_I2: return ToInteger(value, converted.iVal);
        case VT_UI2: return ToInteger(value, converted.uiVal);
        case VT_INT:
        case VT_I4: return ToInteger(value, converted.lVal);
        case VT_UINT:
        case VT_UI4: return ToInteger(value, converted.ulVal);
        case VT_I8: return ToInteger(value, converted.llVal);
        case VT_UI8: return ToInteger(value, converted.ullVal);
        case VT_R4: return ToFloat(value, converted.fltVal);
        case VT_R8: return ReadReal(value, converted.dblVal);
        case VT_BOOL: return ToBoolean(value, converted.boolVal);
        case VT_DATE: return ToDate(value, converted.date);
        case VT_BSTR: return ToText(value, converted.bstrVal);
        case VT_CY:
        case VT_DECIMAL: return ToExact(value, type, converted);
        default: return DISP_E_TYPEMISMATCH;
    }
}

}  // namespace

HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, USHORT, VARTYPE type) noexcept {
    if (!target || !source) return E_INVALIDARG;
    if (source->vt == type) return VariantCopy(target, source);
    CVariant converted;
    HRESULT result = FailOnShortMemory(E_OUTOFMEMORY, [&] { return Convert(*source, type, converted); });
    if (FAILED(result)) return result;
    converted.vt = type;
    result = VariantClear(target);
    if (SUCCEEDED(result)) *target = converted.Detach();
    return result;
}
