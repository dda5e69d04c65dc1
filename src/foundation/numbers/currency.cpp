#include "foundation/numbers/currency.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/text/code_pages.h"
#include "foundation/text/number_text.h"
#include "foundation/text/plain_text.h"

namespace korvan {
namespace {

// Both compilers in use have 128-bit integers, which hold any sum or tenfold of 80-bit numbers.
__extension__ using Millionths = __int128;

constexpr int kWordBits = 16;
constexpr int kScale = 1'000'000;
constexpr Millionths kLimit = Millionths{1} << 79;

Millionths MillionthsOf(const CCurrency& value) {
    Millionths millionths = value.bIsNegative() ? -1 : 0;
    for (size_t i = value.words.size(); i-- > 0;) millionths = millionths << kWordBits | value.words[i];
    return millionths;
}

CCurrency CurrencyOf(Millionths millionths) {
    CCurrency value;
    for (uint16_t& word : value.words) {
        word = static_cast<uint16_t>(millionths);
        millionths >>= kWordBits;
    }
    return value;
}

bool bStore(CCurrency& value, Millionths millionths) {
    if (millionths < -kLimit || millionths >= kLimit) return false;
    value = CurrencyOf(millionths);
    return true;
}

/// Takes the first character off `text` when it is one of `characters`.
bool bTakeOneOf(std::u16string_view& text, std::u16string_view characters) {
    if (text.empty() || characters.find(text.front()) == characters.npos) return false;
    text.remove_prefix(1);
    return true;
}

std::u16string_view TakeDigits(std::u16string_view& text) {
    const std::u16string_view digits(text.begin(), std::find_if_not(text.begin(), text.end(), bIsDigit));
    text.remove_prefix(digits.size());
    return digits;
}

}  // namespace

CCurrency CCurrency::FromMillionths(int64_t millionths) { return CurrencyOf(millionths); }

void CCurrency::Negate() { *this = CurrencyOf(-MillionthsOf(*this)); }

bool CCurrency::bMulAddDigit(char16_t digit) { return bStore(*this, MillionthsOf(*this) * 10 + nDigitValue(digit)); }

bool CCurrency::bAddUnits(int32_t units) { return bStore(*this, MillionthsOf(*this) + Millionths{units} * kScale); }

CCurrency* CCurrency::pFromText(std::u16string_view text) {
    while (text.starts_with(u' ')) text.remove_prefix(1);
    // The signs count in their full-width forms too.
    const bool isNegative = !bTakeOneOf(text, u"+\uFF0B") && bTakeOneOf(text, u"-\uFF0D");
    const std::u16string_view units = TakeDigits(text);
    const std::u16string_view decimals = bTakeOneOf(text, u".") ? TakeDigits(text) : u"";

    CCurrency value;
    for (char16_t digit : units) {
        if (!value.bMulAddDigit(digit)) return nullptr;
    }
    for (size_t i = 0; i < kDecimals; ++i) {
        if (!value.bMulAddDigit(i < decimals.size() ? decimals[i] : u'0')) return nullptr;
    }
    if (isNegative) value.Negate();
    return &(*this = value);
}

CCurrency* CCurrency::pFromDouble(double number) {
    if (!std::isfinite(number)) return nullptr;
    char digits[kTextSize];
    const auto [end, error] = std::to_chars(digits, std::end(digits), number, std::chars_format::fixed, kDecimals);
    if (error != std::errc()) return nullptr;
    char16_t text[kTextSize];
    return pFromText({text, nCp1252ToWide({digits, end}, text)});
}

double CCurrency::dToDouble() const {
    char16_t text[kTextSize];
    return dTextToDouble(pToText(text));
}

char16_t* CCurrency::pToText(char16_t* out) const {
    const Millionths magnitude = bIsNegative() ? -MillionthsOf(*this) : MillionthsOf(*this);
    char16_t* end = out;
    if (bIsNegative()) *end++ = u'-';
    end += TextView(pUInt64ToText(static_cast<uint64_t>(magnitude / kScale), end)).size();
    auto fraction = static_cast<int>(magnitude % kScale);
    if (fraction != 0) *end++ = u'.';
    for (int unit = kScale / 10; fraction != 0; unit /= 10) {
        *end++ = static_cast<char16_t>(u'0' + fraction / unit);
        fraction %= unit;
    }
    *end = 0;
    return out;
}

std::strong_ordering operator<=>(const CCurrency& a, const CCurrency& b) { return MillionthsOf(a) <=> MillionthsOf(b); }

std::array<uint8_t, sizeof(CCurrency)> MakeCurrencySortKey(const CCurrency& value) {
    // Counted from the smallest value, which inverts the sign bit, and written high byte first.
    Millionths rank = MillionthsOf(value) + kLimit;
    std::array<uint8_t, sizeof(CCurrency)> key;
    for (size_t i = key.size(); i-- > 0; rank >>= 8) key[i] = static_cast<uint8_t>(rank);
    return key;
}

}  // namespace korvan
