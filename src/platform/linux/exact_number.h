// The value of a DECIMAL in a form fit for arithmetic. Every exact conversion of Automation passes through it.
#pragma once

#include <string_view>

#include "platform/automation.h"

#pragma GCC visibility push(hidden)

namespace korvan::native {

using Int128 = __int128;

/// `units` divided by ten to the power `scale`. Halves are rounded to the even neighbour.
struct ExactNumber {
    static constexpr int kMaxScale = 28;
    static constexpr int kCurrencyScale = 4;

    Int128 units = 0;
    int scale = 0;

    /// E_INVALIDARG for a malformed DECIMAL.
    static HRESULT Read(const DECIMAL* decimal, ExactNumber& number) noexcept;
    /// Blanks, a sign, digits with one point, and an exponent. Digits that do not fit are rounded away.
    static HRESULT Parse(std::u16string_view text, ExactNumber& number) noexcept;
    /// Keeps the first `digits` significant digits.
    static HRESULT FromReal(double value, int digits, ExactNumber& number) noexcept;

    /// With at most `places` decimal places.
    ExactNumber Rounded(int places) const noexcept;
    /// Leaves the first word alone, which is the type of a VARIANT.
    void Write(DECIMAL& decimal) const noexcept;
    HRESULT ToCurrency(CY& currency) const noexcept;
    double dToReal() const noexcept;
    /// Without zeros at the end of the fraction. Null when memory is short.
    BSTR pToBstr() const noexcept;
};

}  // namespace korvan::native

#pragma GCC visibility pop
