#include "host/values/decimal_digits.h"

#include <gtest/gtest.h>

#include "korvan/numeric.h"
#include "support/value_cases.h"

namespace korvan {
namespace {

TEST(DecimalDigits, AreThoseThatCarryTheValue) {
    const struct {
        std::u16string_view text;
        std::optional<DecimalDigits> number;
    } cases[] = {
        {u"-0012.500", DecimalDigits{true, "125", -1}},
        {u" +1.25e1 ", DecimalDigits{false, "125", -1}},
        {u"1500", DecimalDigits{false, "15", 2}},
        {u".5", DecimalDigits{false, "5", -1}},
        {u"7.", DecimalDigits{false, "7", 0}},
        {u"-0.000", DecimalDigits{}},
        {u"0.0000000000000000000000000000000000001", DecimalDigits{false, "1", -37}},
        {u"1.5E-28", DecimalDigits{false, "15", -29}},
        {u"", std::nullopt},
        {u"-", std::nullopt},
        {u"1.2.3", std::nullopt},
        {u"12,5", std::nullopt},
        {u"1e", std::nullopt},
        {u"0x10", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecimalDigitsOf(c.text), c.number) << runtime::ToUtf8(c.text);
    }
}

using NumericDigits = RuntimeTest;

TEST_F(NumericDigits, AreTheSameAsThoseOfItsText) {
    for (const char16_t* text :
         {u"-1234567890123456789012345678.0123456789", u"0.0000000000000000000000000000000000001", u"-0.5", u"0",
          u"99999999999999999999999999999999999999"}) {
        const CTypedValue value = ValueAs(HT_NUMERIC, text);
        EXPECT_EQ(DecimalDigitsOf(*value.As<INumeric*>()), DecimalDigitsOf(text)) << runtime::ToUtf8(text);
    }
}

}  // namespace
}  // namespace korvan
