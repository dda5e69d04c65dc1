#include "host/values/decimal_digits.h"

#include <algorithm>
#include <cstring>

#include "korvan/numeric.h"

namespace korvan {
namespace {

/// Far beyond every number of any type, and small enough to be counted without overflow.
constexpr int64_t kExponentLimit = int64_t{1} << 40;

bool bIsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

bool bTake(std::u16string_view& text, char16_t unit) {
    if (!text.starts_with(unit)) return false;
    text.remove_prefix(1);
    return true;
}

void SkipBlanks(std::u16string_view& text) {
    while (bTake(text, u' ')) continue;
}

DecimalDigits WithoutTrailingZeros(DecimalDigits number) {
    for (; !number.digits.empty() && number.digits.back() == '0'; ++number.lastPower) number.digits.pop_back();
    return number.digits.empty() ? DecimalDigits{} : number;
}

}  // namespace

std::optional<DecimalDigits> DecimalDigitsOf(std::u16string_view text) {
    DecimalDigits number;
    SkipBlanks(text);
    number.negative = bTake(text, u'-');
    if (!number.negative) bTake(text, u'+');

    bool hasDigits = false, inFraction = false;
    int64_t fractionDigits = 0;
    for (; !text.empty(); text.remove_prefix(1)) {
        if (text[0] == u'.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (!bIsDigit(text[0])) break;
        hasDigits = true;
        if (inFraction) ++fractionDigits;
        if (text[0] != u'0' || !number.digits.empty()) number.digits += static_cast<char>(text[0]);
    }
    if (!hasDigits) return std::nullopt;

    int64_t exponent = 0;
    if (bTake(text, u'e') || bTake(text, u'E')) {
        const bool negative = bTake(text, u'-');
        if (!negative) bTake(text, u'+');
        if (text.empty() || !bIsDigit(text[0])) return std::nullopt;
        for (; !text.empty() && bIsDigit(text[0]); text.remove_prefix(1)) {
            exponent = std::min(exponent * 10 + (text[0] - u'0'), kExponentLimit);
        }
        if (negative) exponent = -exponent;
    }
    SkipBlanks(text);
    if (!text.empty()) return std::nullopt;

    number.lastPower = exponent - fractionDigits;
    return WithoutTrailingZeros(std::move(number));
}

std::optional<DecimalDigits> DecimalDigitsOf(INumeric& number) {
    const uint32_t decimals = number.nGetDecimals();
    unsigned char bytes[nNumericByteCount(kNumericMaxDigits)] = {};
    static_assert(sizeof bytes == sizeof(__int128));
    if (decimals > kNumericMaxDigits || number.nWriteDigitBytes(bytes, kNumericMaxDigits, decimals) != 0) {
        return std::nullopt;
    }
    __int128 units = 0;
    std::memcpy(&units, bytes, sizeof units);

    DecimalDigits digits{.negative = units < 0, .lastPower = -static_cast<int64_t>(decimals)};
    for (unsigned __int128 rest = units < 0 ? -static_cast<unsigned __int128>(units) : units; rest != 0; rest /= 10) {
        digits.digits.insert(digits.digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
    }
    return WithoutTrailingZeros(std::move(digits));
}

}  // namespace korvan
