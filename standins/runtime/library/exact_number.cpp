#include "standins/runtime/library/exact_number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "korvan/numeric.h"

namespace korvan::runtime {
namespace {

constexpr int64_t kMaxDigits = kNumericMaxDigits;

bool bTakeMinus(std::string_view& text) {
    const bool minus = text.starts_with('-');
    if (minus || text.starts_with('+')) text.remove_prefix(1);
    return minus;
}

std::string_view TakeDigits(std::string_view& text) {
    const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789"));
    text.remove_prefix(digits.size());
    return digits;
}

/// 0 when the text is empty; nothing when it is anything but an exponent.
std::optional<int64_t> ReadExponent(std::string_view text) {
    if (text.empty()) return 0;
    if (text[0] != 'e' && text[0] != 'E') return std::nullopt;
    text.remove_prefix(1);
    const bool minus = bTakeMinus(text);
    uint16_t exponent = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), exponent);
    if (failure != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return minus ? -exponent : exponent;
}

std::optional<ExactNumber> IfItFits(ExactNumber number) {
    return number.bFits(kNumericMaxDigits) ? std::optional(number) : std::nullopt;
}

}  // namespace

Int128 PowerOfTen(uint32_t exponent) {
    static constexpr auto kPowers = [] {
        std::array<Int128, kNumericMaxDigits + 1> powers{1};
        for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
        return powers;
    }();
    return kPowers[exponent];
}

std::optional<ExactNumber> ExactNumber::FromText(std::string_view text) {
    const bool minus = bTakeMinus(text);
    std::string digits(TakeDigits(text));
    int64_t scale = 0;
    if (text.starts_with('.') || text.starts_with(',')) {
        text.remove_prefix(1);
        const std::string_view decimals = TakeDigits(text);
        digits += decimals;
        scale = std::ssize(decimals);
    }
    const auto exponent = ReadExponent(text);
    if (digits.empty() || !exponent) return std::nullopt;

    scale -= *exponent;
    digits.append(std::max<int64_t>(-scale, 0), '0');
    digits.erase(0, digits.find_first_not_of('0'));
    scale = std::max<int64_t>(scale, 0);
    const int64_t surplus = std::max({std::ssize(digits) - kMaxDigits, scale - kMaxDigits, int64_t{0}});
    if (surplus > scale) return std::nullopt;

    const int64_t kept = std::ssize(digits) - surplus;
    Int128 units = 0;
    for (int64_t i = 0; i < kept; ++i) units = units * 10 + (digits[i] - '0');
    if (surplus > 0 && kept >= 0 && digits[kept] >= '5') ++units;
    return IfItFits({minus ? -units : units, static_cast<uint32_t>(scale - surplus)});
}

std::string ExactNumber::ToText() const {
    if (scale == 0 && units >= INT64_MIN && units <= INT64_MAX) {
        char digits[24];
        return {digits, std::to_chars(digits, std::end(digits), static_cast<int64_t>(units)).ptr};
    }
    std::string text;
    const auto takeDigit = [&](auto& rest) {
        text += static_cast<char>('0' + rest % 10);
        rest /= 10;
    };
    Int128 rest = units < 0 ? -units : units;
    // Dividing is much cheaper in 64 bits, where nearly every number fits.
    while (rest > UINT64_MAX) takeDigit(rest);
    for (auto small = static_cast<uint64_t>(rest); small != 0 || text.size() <= scale;) takeDigit(small);
    if (scale > 0) text.insert(scale, 1, '.');
    if (units < 0) text += '-';
    std::reverse(text.begin(), text.end());
    return text;
}

std::optional<ExactNumber> ExactNumber::WithScale(uint32_t newScale) const {
    if (newScale > kNumericMaxDigits) return std::nullopt;
    if (newScale >= scale) return Times({PowerOfTen(newScale - scale), newScale - scale});
    const Int128 step = PowerOfTen(scale - newScale);
    return ExactNumber{(units + (units < 0 ? -step : step) / 2) / step, newScale};
}

std::optional<ExactNumber> ExactNumber::Times(const ExactNumber& other) const {
    ExactNumber product{0, scale + other.scale};
    if (product.scale > kNumericMaxDigits || __builtin_mul_overflow(units, other.units, &product.units)) {
        return std::nullopt;
    }
    return IfItFits(product);
}

std::pair<Int128, Int128> ExactNumber::Split() const {
    const Int128 one = PowerOfTen(scale);
    const Int128 rest = units % one;
    return {units / one - (rest < 0), (rest < 0 ? rest + one : rest) * PowerOfTen(kNumericMaxDigits - scale)};
}

}  // namespace korvan::runtime
