/*
 * Takes typed values into COM variants and back, checking which variant form is chosen, the size
 * and precision reported beside it, and that the value survives the round trip. The form depends
 * on the value as well as on its type, so the tables sit on the limits where one form gives way to
 * the next. Separate tests cover nulls and refusals, raw UTF-16 units, raw number bytes, the exact
 * numbers that Automation expects, and variants as a provider may deliver them.
 */
#include "host/values/variant_conversion.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "foundation/text/wide_string.h"
#include "support/value_cases.h"

namespace korvan {
namespace {

using VariantConversion = RuntimeTest;

// An INT8 goes as a four-byte integer only strictly inside the limits: 4294967294 is a VT_UI4,
// 4294967295 already a decimal, and likewise -2147483647 and -2147483648. A currency is VT_CY
// while it has at most four decimals and its ten-thousandths fit 64 bits, and a decimal otherwise.
// A numeric is a decimal while its digits fit 96 bits, and a double after that.
TEST_F(VariantConversion, ValuesComeBackUnchanged) {
    const struct {
        eHostType type;
        const char16_t* text;
        VARTYPE form;
        // The size of a text counts UTF-16 units: "a" and one character outside the basic plane
        // make 3. It does not count the bytes of the source, so "é€" is 2 from an ANSI text too.
        VariantShape shape;
    } cases[] = {
        {HT_BOOLEAN, u"1", VT_BOOL, {}},
        {HT_UINT1, u"255", VT_UI1, {1}},
        {HT_UINT2, u"65535", VT_UI2, {2}},
        {HT_UINT4, u"4294967295", VT_UI4, {4}},
        {HT_INT1, u"-128", VT_I1, {1}},
        {HT_INT2, u"-32768", VT_I2, {2}},
        {HT_INT4, u"-2147483648", VT_I4, {4}},
        {HT_REAL4, u"3.4028235e+38", VT_R4, {4}},
        {HT_REAL8, u"-1.7976931348623157e+308", VT_R8, {8}},
        {HT_UINT8, u"18446744073709551615", VT_DECIMAL, {16, 20}},
        {HT_INT8, u"4294967294", VT_UI4, {4}},
        {HT_INT8, u"4294967295", VT_DECIMAL, {16, 19}},
        {HT_INT8, u"-2147483647", VT_I4, {4}},
        {HT_INT8, u"-2147483648", VT_DECIMAL, {16, 19}},
        {HT_INT8, u"-9223372036854775808", VT_DECIMAL, {16, 19}},
        {HT_CURRENCY, u"-922337203685477.5808", VT_CY, {8, 19}},
        {HT_CURRENCY, u"922337203685477.5807", VT_CY, {8, 19}},
        {HT_CURRENCY, u"922337203685477.5808", VT_DECIMAL, {16, 22}},
        {HT_CURRENCY, u"-0.123456", VT_DECIMAL, {16, 24}},
        {HT_CURRENCY, u"604462909807314587.353087", VT_DECIMAL, {16, 24}},
        {HT_NUMERIC, u"-7922816251426433759354395.0335", VT_DECIMAL, {16, 38}},
        {HT_NUMERIC, u"100000000000000000000000000000", VT_R8, {8}},
        {HT_STRING, u"a\U0001F600", VT_BSTR, {3}},
        {HT_WSTRING_PTR, u"", VT_BSTR, {0}},
        {HT_WSTRING_PTR, u"\U0010FFFF", VT_BSTR, {2}},
        {HT_ANSI_PTR, u"é€", VT_BSTR, {2}},
        {HT_ANSI_STRING, u"é€", VT_BSTR, {2}},
        {HT_CHAR, u"€", VT_BSTR, {1}},
        {HT_DATE, u"20240229", VT_DATE, {8}},
        {HT_DATE_W, u"01000101", VT_DATE, {8}},
        {HT_TIME, u"123456789", VT_DATE, {8}},
        {HT_TIME_W, u"000000000", VT_DATE, {8}},
        {HT_DATETIME, u"18991229235959999", VT_DATE, {8}},
        {HT_DATETIME, u"17000301000000250", VT_DATE, {8}},
        {HT_DATETIME, u"99991231235959999", VT_DATE, {8}},
        {HT_BUFFER, u"ab", VT_ARRAY | VT_UI1, {4}},
        {HT_BUFFER, u"", VT_ARRAY | VT_UI1, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
        CVariant variant;
        VariantShape shape;
        // Exact keeps all six decimals of a currency by switching to VT_DECIMAL; rounding would
        // make the row -0.123456 come back changed.
        ASSERT_EQ(nValueToVariant(ValueAs(c.type, c.text), variant, &shape, CurrencyForm::Exact), kValueDone);
        EXPECT_EQ(std::tuple(variant.vt, shape.size, shape.precision),
                  std::tuple(c.form, c.shape.size, c.shape.precision));
        auto back = CTypedValue::Null(c.type);
        ASSERT_EQ(nVariantToValue(variant, back), kValueDone);
        // VT_DECIMAL serves four host types in this table, so the form alone does not tell the
        // original one. The comparison is therefore made in the type that the row began with.
        EXPECT_EQ(TextOf(ValueAs(c.type, back)), c.text);
    }
}

// Blank dates and empty times count as null and succeed, while a malformed or impossible date is
// an error: 20230229 is not in a leap year, hour 24 does not exist, and the year 0024 lies before
// the year 100, which the round trip accepts.
TEST_F(VariantConversion, WhatHasNoFormIsNullOrRefused) {
    const struct {
        CTypedValue value;
        uint32_t code;
    } cases[] = {
        {{}, kValueDone},
        {CTypedValue::Null(HT_STRING), kValueDone},
        {BytesAs(HT_DATE, "        "), kValueDone},
        {BytesAs(HT_TIME, ""), kValueDone},
        {CTypedValue(HT_DATETIME), kValueBadDate},
        {BytesAs(HT_DATE, "20230229"), kValueBadDate},
        {BytesAs(HT_DATE, "00240229"), kValueBadDate},
        {BytesAs(HT_DATE, "2024-02-"), kValueBadDate},
        {BytesAs(HT_TIME, "2400"), kValueBadDate},
        {CTypedValue(HT_GUID), kValueNoVariantForm},
    };
    for (const auto& c : cases) {
        CVariant variant;
        EXPECT_EQ(nValueToVariant(c.value, variant, nullptr, CurrencyForm::Exact), c.code) << &c - cases;
        // Null and failure must stay distinguishable: success sets VT_NULL, a refusal leaves the
        // variant VT_EMPTY as it was constructed.
        EXPECT_EQ(variant.vt, c.code == kValueDone ? VT_NULL : VT_EMPTY);
    }
}

// Units are two bytes, low byte first, so AC 20 is the euro sign. A zero counts only as a whole
// unit: the zero byte after "a" is its high half. In "a\0b" the last byte is half a unit and is
// dropped.
TEST_F(VariantConversion, ATextOfUnitsEndsAtItsFirstZeroWhereverItLies) {
    using namespace std::string_view_literals;
    const struct {
        std::string_view units;
        std::u16string_view text;
    } cases[] = {
        {"a\0\xAC\x20"sv, u"a€"},
        {"a\0\0\0b\0"sv, u"a"},
        {"a\0b"sv, u"a"},
        {""sv, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        // One byte in front, so that the units are not aligned.
        const std::string unaligned = "#" + std::string(c.units);
        CVariant variant;
        VariantShape shape;
        EXPECT_EQ(nUnitsToVariant(std::as_bytes(std::span(unaligned)).subspan(1), variant, &shape), kValueDone);
        ASSERT_EQ(variant.vt, VT_BSTR);
        EXPECT_EQ(BstrView(variant.bstrVal), c.text);
        // The size is that of the kept text, not of the input: 1 for the six bytes of the second
        // row.
        EXPECT_EQ(shape.size, c.text.size());
    }
}

// The bytes that hold a number may be fewer or more than those of its type, as a column's element may be.
TEST_F(VariantConversion, APlainNumberTakesAsManyBytesAsItsType) {
    // The bytes are read low byte first. An INT2 given five bytes uses two, 0x0201; a UINT4 given
    // two is filled up with zeros; an INT1 given none is 0.
    const std::string bytes = "\x01\x02\x03\x04\x05";
    const auto first = [&](size_t count) { return std::as_bytes(std::span(bytes)).first(count); };
    const struct {
        eHostType type;
        size_t given;
        VARTYPE sent;
        int64_t bits;
        uint64_t size;
    } cases[] = {
        {HT_INT2, 5, VT_I2, 0x0201, 2},
        {HT_UINT4, 2, VT_UI4, 0x0201, 4},
        {HT_INT1, 0, VT_I1, 0, 1},
        {HT_REAL8, 5, VT_R8, 0x05'0403'0201, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_TRUE(bIsPlainVariantNumber(c.type));
        // Variant and shape start with old contents, so a call that sets only part of them is
        // noticed.
        CVariant variant = CVariant::FromText(u"before");
        VariantShape shape{.size = 99, .precision = 99};
        ASSERT_EQ(nPlainNumberToVariant(c.type, first(c.given), variant, &shape), kValueDone);
        EXPECT_EQ(variant.vt, c.sent);
        // Reading llVal takes in all eight bytes of the union, so the bytes above a narrower
        // number must have been cleared, not merely left out.
        EXPECT_EQ(variant.llVal, c.bits);
        EXPECT_EQ(shape.size, c.size);
        EXPECT_EQ(shape.precision, 0u);
    }
    // The predicate and the conversion have to agree on these types. INT8, for one, has no fixed
    // form, since its value decides between an integer and a decimal.
    for (const eHostType other : {HT_BOOLEAN, HT_INT8, HT_UINT8, HT_CURRENCY, HT_NUMERIC, HT_STRING}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(bIsPlainVariantNumber(other));
        CVariant variant;
        EXPECT_EQ(nPlainNumberToVariant(other, first(4), variant, nullptr), kValueNoVariantForm);
        EXPECT_EQ(variant.vt, VT_EMPTY);
    }
}

TEST_F(VariantConversion, NumbersAreThoseOfAutomation) {
    const auto variantOf = [](const CTypedValue& value) {
        CVariant variant;
        nValueToVariant(value, variant, nullptr, CurrencyForm::Rounded);
        return variant;
    };
    // The low 16 bits of 0x10000 are zero, so copying them would give false; a nonzero value has
    // to be mapped to VARIANT_TRUE.
    EXPECT_EQ(variantOf(CTypedValue::Of<Bool32>(HT_BOOLEAN, 0x10000)).boolVal, VARIANT_TRUE);
    EXPECT_EQ(variantOf(ValueAs(HT_CURRENCY, u"-0.123456")).cyVal.int64, -1235);
    // 0.00025 is 2.5 ten-thousandths and becomes 2: a tie goes to the even neighbour, unlike the
    // half away from zero that six-decimal currency uses.
    EXPECT_EQ(variantOf(ValueAs(HT_CURRENCY, u"0.00025")).cyVal.int64, 2);
    EXPECT_EQ(variantOf(ValueAs(HT_DATE, u"20240229")).date, 45351.0);
    EXPECT_DOUBLE_EQ(variantOf(ValueAs(HT_TIME, u"123456789")).date, 0.5242683912037037);
    // Before the epoch of 1899-12-30 the day is negative but the time of day still counts forward
    // from midnight, so it is added to the magnitude: day -1 and 06:00:00.864, which is 0.25001 of
    // a day, make -1.25001.
    EXPECT_DOUBLE_EQ(variantOf(ValueAs(HT_DATETIME, u"18991229060000864")).date, -1.25001);
}

// Times are rounded to the nearest millisecond, and the carry may reach the date: 0.2 ms before
// 45351 is that day's midnight. In the row near -2 the day is -1 with almost a whole day added,
// which rounds up to 1899-12-30.
TEST_F(VariantConversion, ReadsWhatProvidersDeliver) {
    constexpr double kMillisecond = 1.0 / 86400000;
    const struct {
        CVariant variant;
        std::u16string_view text;
    } cases[] = {
        {CVariant::FromDate(45351 + 0.4 * kMillisecond), u"20240229000000000"},
        {CVariant::FromDate(45351 - 250 * kMillisecond), u"20240228235959750"},
        {CVariant::FromDate(45351 - 0.2 * kMillisecond), u"20240229000000000"},
        {CVariant::FromDate(-2 + 0.2 * kMillisecond), u"18991230000000000"},
        {CVariant::FromDate(1e9), u"Variant conversion failed"},
        {CVariant::FromDate(NAN), u"Variant conversion failed"},
        {CVariant::FromCurrency(12345), u"1.2345"},
        {CVariant::FromText(u"\uFF00"
                            u"bc\uFF00"
                            u"de"),
         u"\uFF00"
         u"bc"},
        {CVariant::FromInt64(1), u"Variant conversion failed"},
    };
    CWideString text;
    for (const auto& c : cases) EXPECT_EQ(VariantToText(text, c.variant).view(), c.text);
    // The last argument limits the length of the text, so 42 is cut to "4".
    EXPECT_EQ(VariantToText(text, CVariant::FromInt32(42), 1).view(), u"4");

    // A null variant has no type of its own to pass on: the target keeps INT4 and only turns null.
    CTypedValue value = 7;
    nVariantToValue(CVariant::Null(), value);
    EXPECT_EQ(value.nGetTypeWord(), HT_INT4 | kNullFlag);
}

}  // namespace
}  // namespace korvan
