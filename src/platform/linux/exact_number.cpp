#include "platform/linux/exact_number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/wide_printf.h"

namespace korvan::native {
namespace {

constexpr Int128 kUnitsLimit = Int128{1} << 96;
constexpr int kMaxPower = 38;

constexpr auto kPowersOfTen = [] {
    std::array<Int128, kMaxPower + 1> powers{1};
    for (int i = 1; i <= kMaxPower; ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

Int128 Magnitude(Int128 units) { return units < 0 ? -units : units; }

Int128 DropDigits(Int128 units, int64_t count) {
    if (count == 0) return units;
    if (count > kMaxPower) return 0;
    const Int128 divisor = kPowersOfTen[count];
    Int128 quotient = Magnitude(units) / divisor;
    const Int128 rest = Magnitude(units) % divisor;
    if (rest > divisor / 2 || (rest == divisor / 2 && quotient % 2 != 0)) ++quotient;
    return units < 0 ? -quotient : quotient;
}

ExactNumber WithoutTrailingZeros(ExactNumber number) {
    for (; number.scale > 0 && number.units % 10 == 0; --number.scale) number.units /= 10;
    return number;
}

/// The number `digits` times ten to the power `exponent`, as a text gives it.
class CNumberText {
public:
    explicit CNumberText(std::u16string_view text) : text_(text) {}

    bool bRead() {
        while (bTake(u' ')) continue;
        negative_ = bTakeSign();
        bool hasDigits = bReadDigits(/*fraction=*/false);
        if (bTake(u'.')) hasDigits |= bReadDigits(/*fraction=*/true);
        if ((bTake(u'e') || bTake(u'E')) && !bReadExponent()) return false;
        while (bTake(u' ')) continue;
        return hasDigits && text_.empty();
    }

    HRESULT Fit(ExactNumber& number) {
        for (; exponent_ > 0 && digits_ != 0 && digits_ < kUnitsLimit; --exponent_) digits_ *= 10;
        const int64_t scale = std::max<int64_t>(-exponent_, 0);
        for (int64_t dropped = std::max<int64_t>(scale - ExactNumber::kMaxScale, 0); dropped <= scale; ++dropped) {
            const Int128 units = DropDigits(digits_, dropped);
            if (units >= kUnitsLimit) continue;
            number = WithoutTrailingZeros({negative_ ? -units : units, static_cast<int>(scale - dropped)});
            return S_OK;
        }
        return DISP_E_OVERFLOW;
    }

private:
    static constexpr Int128 kDigitsLimit = kPowersOfTen[kMaxPower - 2];
    static constexpr int64_t kExponentLimit = int64_t{1} << 40;

    bool bTake(char16_t unit) {
        if (!text_.starts_with(unit)) return false;
        text_.remove_prefix(1);
        return true;
    }

    bool bTakeSign() { return !bTake(u'+') && bTake(u'-'); }

    template <class Use>
    bool bForEachDigit(Use use) {
        const size_t before = text_.size();
        for (; !text_.empty() && text_[0] >= u'0' && text_[0] <= u'9'; text_.remove_prefix(1)) use(text_[0] - u'0');
        return text_.size() < before;
    }

    bool bReadDigits(bool fraction) {
        return bForEachDigit([&](int digit) {
            if (digits_ < kDigitsLimit) {
                digits_ = digits_ * 10 + digit;
            } else {
                // All that matters of a digit this far down is that it lifts the number off an exact half.
                if (digit != 0) digits_ |= 1;
                ++exponent_;
            }
            if (fraction) --exponent_;
        });
    }

    bool bReadExponent() {
        const bool negative = bTakeSign();
        int64_t value = 0;
        const bool found = bForEachDigit([&](int digit) { value = std::min(value * 10 + digit, kExponentLimit); });
        exponent_ += negative ? -value : value;
        return found;
    }

    std::u16string_view text_;
    bool negative_ = false;
    Int128 digits_ = 0;
    int64_t exponent_ = 0;
};

using Digits = std::array<char, 32>;

/// Fills `buffer` from its end.
std::string_view Print(const ExactNumber& number, Digits& buffer) {
    auto first = buffer.end();
    Int128 rest = Magnitude(number.units);
    for (int place = 0; rest != 0 || place <= number.scale; ++place, rest /= 10) {
        if (place == number.scale && place != 0) *--first = '.';
        *--first = static_cast<char>('0' + rest % 10);
    }
    if (number.units < 0) *--first = '-';
    return {first, buffer.end()};
}

}  // namespace

HRESULT ExactNumber::Read(const DECIMAL* decimal, ExactNumber& number) noexcept {
    if (!decimal || decimal->scale > kMaxScale || (decimal->sign & ~DECIMAL_NEG)) return E_INVALIDARG;
    const Int128 magnitude = Int128{decimal->Hi32} << 64 | decimal->Lo64;
    number = {decimal->sign ? -magnitude : magnitude, decimal->scale};
    return S_OK;
}

HRESULT ExactNumber::Parse(std::u16string_view text, ExactNumber& number) noexcept {
    CNumberText reader(text);
    return reader.bRead() ? reader.Fit(number) : DISP_E_TYPEMISMATCH;
}

HRESULT ExactNumber::FromReal(double value, int digits, ExactNumber& number) noexcept {
    if (!std::isfinite(value)) return DISP_E_OVERFLOW;
    char16_t text[32];
    return Parse({text, nFormatWide(text, std::size(text), u"%.*e", digits - 1, value)}, number);
}

ExactNumber ExactNumber::Rounded(int places) const noexcept {
    return places >= scale ? *this : ExactNumber{DropDigits(units, scale - places), places};
}

void ExactNumber::Write(DECIMAL& decimal) const noexcept {
    decimal.scale = static_cast<BYTE>(scale);
    decimal.sign = units < 0 ? DECIMAL_NEG : 0;
    decimal.Hi32 = static_cast<ULONG>(Magnitude(units) >> 64);
    decimal.Lo64 = static_cast<ULONGLONG>(Magnitude(units));
}

HRESULT ExactNumber::ToCurrency(CY& currency) const noexcept {
    const ExactNumber rounded = Rounded(kCurrencyScale);
    const Int128 amount = rounded.units * kPowersOfTen[kCurrencyScale - rounded.scale];
    if (amount < INT64_MIN || amount > INT64_MAX) return DISP_E_OVERFLOW;
    currency.int64 = static_cast<int64_t>(amount);
    return S_OK;
}

double ExactNumber::dToReal() const noexcept {
    if (scale == 0) return static_cast<double>(units);
    // Through the digits, so that it is rounded only once.
    Digits buffer;
    const std::string_view text = Print(*this, buffer);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

BSTR ExactNumber::pToBstr() const noexcept {
    Digits buffer;
    const std::string_view text = Print(WithoutTrailingZeros(*this), buffer);
    char16_t wide[buffer.size()];
    return AllocBstr({wide, std::copy(text.begin(), text.end(), wide)});
}

}  // namespace korvan::native
