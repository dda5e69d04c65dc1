/*
 * Checks a fixed-point number that counts millionths in 80 bits, held as five 16-bit words with
 * the lowest first. CurrencyOf and TextOf convert from and to text, so most expectations read as
 * decimal numbers, and a null result from a conversion shows up as "refused".
 */
#include "foundation/numbers/currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace korvan {
namespace {

// In millionths this is 2^79 - 1, the largest signed 80-bit number.
constexpr std::u16string_view kLargest = u"604462909807314587.353087";
constexpr std::u16string_view kSmallest = u"-604462909807314587.353087";

CCurrency CurrencyOf(std::u16string_view text) {
    CCurrency value;
    EXPECT_NE(value.pFromText(text), nullptr);
    return value;
}

std::u16string TextOf(const CCurrency* value) {
    char16_t text[CCurrency::kTextSize];
    return value ? value->pToText(text) : u"refused";
}

TEST(Currency, HasTheHostsLayout) {
    // 1 is 1,000,000 millionths, or 0xF4240, which splits into 0x4240 and 0x000F.
    EXPECT_EQ(CurrencyOf(u"1").words, (std::array<uint16_t, 5>{0x4240, 0x000F, 0, 0, 0}));
    EXPECT_EQ(CurrencyOf(kSmallest).words, (std::array<uint16_t, 5>{1, 0, 0, 0, 0x8000}));
    // This is -2^79, one millionth below the smallest value that can be read from text. It can
    // still be written.
    const CCurrency unreadable{{0, 0, 0, 0, 0x8000}};
    EXPECT_EQ(TextOf(&unreadable), u"-604462909807314587.353088");
}

TEST(Currency, ReadsAndWritesText) {
    // Reading stops at the first character that does not fit, and decimals after the sixth are
    // cut, not rounded. A value outside the range is refused, even by one millionth.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"  -12.50", u"-12.5"},
        {u"+0.0000019", u"0.000001"},
        {u"\uFF0D.05", u"-0.05"},
        {u"1.2.3", u"1.2"},
        {u"120abc", u"120"},
        {u"- 1", u"0"},
        {u"", u"0"},
        {kLargest, kLargest},
        {kSmallest, kSmallest},
        {u"604462909807314587.353088", u"refused"},
        {u"-1000000000000000000", u"refused"},
    };
    // The conversion and TextOf share one expression because the temporary CCurrency lives no
    // longer than that.
    for (const auto& [text, written] : cases) EXPECT_EQ(TextOf(CCurrency().pFromText(text)), written);
}

TEST(Currency, RoundsADoubleToSixDecimals) {
    // Unlike text, a double is rounded: -1.9999996 is -1,999,999.6 millionths and becomes -2. A
    // negative number that rounds to zero loses its sign.
    const std::pair<double, std::u16string_view> cases[] = {
        {0.1, u"0.1"},      {-0.0000004, u"0"},  {-1.9999996, u"-2"}, {-6e17, u"-600000000000000000"},
        {7e17, u"refused"}, {1e300, u"refused"}, {NAN, u"refused"},
    };
    for (const auto& [number, written] : cases) EXPECT_EQ(TextOf(CCurrency().pFromDouble(number)), written);
    EXPECT_EQ(CurrencyOf(u"-1234.000001").dToDouble(), -1234.000001);
}

TEST(Currency, StepsByOneWithoutLosingDigits) {
    CCurrency value = CurrencyOf(u"604462909807314586.353087");
    EXPECT_TRUE(value.bAddUnits(1));
    // A step that would leave the range is refused and the value stays as it was.
    EXPECT_FALSE(value.bAddUnits(1));
    EXPECT_EQ(TextOf(&value), kLargest);
    value.Negate();
    EXPECT_FALSE(value.bAddUnits(-1));

    value = CurrencyOf(u"0.25");
    EXPECT_TRUE(value.bAddUnits(-1));
    EXPECT_EQ(value, CCurrency::FromMillionths(-750'000));
}

TEST(Currency, KeysSortAsTheValuesDo) {
    const std::u16string_view ascending[] = {kSmallest, u"-1", u"-0.000001", u"0", u"0.000255", u"0.000256", kLargest};
    for (size_t i = 1; i < std::size(ascending); ++i) {
        const CCurrency lower = CurrencyOf(ascending[i - 1]), higher = CurrencyOf(ascending[i]);
        EXPECT_TRUE(lower < higher) << i;
        EXPECT_LT(MakeCurrencySortKey(lower), MakeCurrencySortKey(higher));
    }
    // 258 millionths is 0x0102, hence the final bytes 1 and 2. The highest byte comes first and
    // its sign bit is flipped, so that negative values, which then start below 0x80, sort first
    // when compared byte by byte.
    EXPECT_EQ(MakeCurrencySortKey(CurrencyOf(u"0.000258")), (std::array<uint8_t, 10>{0x80, 0, 0, 0, 0, 0, 0, 0, 1, 2}));
}

}  // namespace
}  // namespace korvan
