// Automation's calls on DECIMAL and CY.
#include <limits>

#include "platform/linux/exact_number.h"

using korvan::native::ExactNumber;
using korvan::native::Int128;

namespace {

template <class Use>
HRESULT WithNumber(const DECIMAL* value, const void* other, Use use) {
    ExactNumber number;
    const HRESULT result = other ? ExactNumber::Read(value, number) : E_INVALIDARG;
    return FAILED(result) ? result : use(number);
}

/// Brings the number with fewer places up to the other's scale, but stops once it is beyond any DECIMAL.
HRESULT Compare(ExactNumber left, ExactNumber right) {
    constexpr Int128 kBeyondAll = Int128{1} << 100;
    ExactNumber& coarse = left.scale < right.scale ? left : right;
    for (; left.scale != right.scale && coarse.units < kBeyondAll && coarse.units > -kBeyondAll; ++coarse.scale) {
        coarse.units *= 10;
    }
    if (left.units == right.units) return VARCMP_EQ;
    return left.units < right.units ? VARCMP_LT : VARCMP_GT;
}

}  // namespace

HRESULT VarDecRound(const DECIMAL* value, int places, DECIMAL* result) noexcept {
    if (places < 0) return E_INVALIDARG;
    return WithNumber(value, result, [&](const ExactNumber& number) {
        number.Rounded(places).Write(*result);
        return S_OK;
    });
}

HRESULT VarDecCmp(const DECIMAL* left, const DECIMAL* right) noexcept {
    ExactNumber a, b;
    return FAILED(ExactNumber::Read(left, a)) || FAILED(ExactNumber::Read(right, b)) ? E_INVALIDARG : Compare(a, b);
}

HRESULT VarCyFromDec(const DECIMAL* value, CY* result) noexcept {
    return WithNumber(value, result, [&](const ExactNumber& number) { return number.ToCurrency(*result); });
}

HRESULT VarDecFromCy(CY value, DECIMAL* result) noexcept {
    ExactNumber{value.int64, ExactNumber::kCurrencyScale}.Write(*result);
    return S_OK;
}

HRESULT VarR8FromDec(const DECIMAL* value, double* result) noexcept {
    return WithNumber(value, result, [&](const ExactNumber& number) {
        *result = number.dToReal();
        return S_OK;
    });
}

HRESULT VarDecFromR8(double value, DECIMAL* result) noexcept {
    ExactNumber number;
    const HRESULT outcome = ExactNumber::FromReal(value, std::numeric_limits<double>::digits10, number);
    if (SUCCEEDED(outcome)) number.Write(*result);
    return outcome;
}

HRESULT VarBstrFromDec(const DECIMAL* value, LCID, ULONG, BSTR* result) noexcept {
    return WithNumber(value, result, [&](const ExactNumber& number) {
        *result = number.pToBstr();
        return *result ? S_OK : E_OUTOFMEMORY;
    });
}

HRESULT VarDecFromStr(const char16_t* text, LCID, ULONG, DECIMAL* result) noexcept {
    ExactNumber number;
    const HRESULT outcome = ExactNumber::Parse(text ? text : u"", number);
    if (SUCCEEDED(outcome)) number.Write(*result);
    return outcome;
}
