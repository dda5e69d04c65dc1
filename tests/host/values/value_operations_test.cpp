/*
 * Runs typed values through conversion, arithmetic, comparison and dumping, and checks both the
 * status code and what is left in the result. Values are mostly built from a host type and a text
 * and read back as text, so a table row states its expectation in digits and not in bytes. Several
 * cases look at a refused operation too, since callers rely on the old contents surviving it. The
 * last test stands apart: it recomputes the storage size of a numeric from its precision.
 */
#include "host/values/value_operations.h"

#include "foundation/text/wide_string.h"
#include "korvan/numeric.h"
#include "support/value_cases.h"

namespace korvan {
namespace {

using ValueOperations = RuntimeTest;

// Refusals cover a range overrun (128 in a signed byte), trailing characters (12x) and a real that
// overflows. Digits beyond the target's scale are rounded instead: -0.0000005 becomes the currency
// -0.000001, half away from zero. The refused currency 604462909807314587.353088 is 2^79
// millionths, one step past the largest. An INT4 of 256 has a zero low byte and must still become
// a true boolean.
TEST_F(ValueOperations, ConversionKeepsTheValueOrRefuses) {
    const struct {
        eHostType from;
        const char16_t* text;
        eHostType to;
        const char16_t* converted;  ///< null when refused
    } cases[] = {
        {HT_STRING, u" -128 ", HT_INT1, u"-128"},
        {HT_STRING, u"128", HT_INT1, nullptr},
        {HT_STRING, u"12x", HT_INT4, nullptr},
        {HT_ANSI_PTR, u"1e400", HT_REAL8, nullptr},
        {HT_INT4, u"-1", HT_UINT8, nullptr},
        {HT_UINT8, u"18446744073709551615", HT_NUMERIC, u"18446744073709551615"},
        {HT_INT4, u"256", HT_BOOLEAN, u"1"},
        {HT_REAL8, u"0.1", HT_CURRENCY, u"0.1"},
        {HT_REAL8, u"1e300", HT_REAL4, nullptr},
        {HT_REAL8, u"1e19", HT_INT8, nullptr},
        {HT_INT4, u"0", HT_STRING, u"0"},
        {HT_INT2, u"-32768", HT_WSTRING_PTR, u"-32768"},
        {HT_INT8, u"-9223372036854775808", HT_STRING, u"-9223372036854775808"},
        {HT_UINT8, u"18446744073709551615", HT_ANSI_PTR, u"18446744073709551615"},
        {HT_NUMERIC, u"-12.50", HT_STRING, u"-12.50"},
        {HT_REAL8, u"4999.25", HT_STRING, u"4999.25"},
        {HT_REAL8, u"-0.05", HT_ANSI_PTR, u"-0.05"},
        {HT_REAL8, u"123000", HT_WSTRING_PTR, u"123000"},
        {HT_REAL8, u"1000000", HT_STRING, u"1e+06"},
        {HT_REAL8, u"12500000000000", HT_STRING, u"1.25e+13"},
        {HT_REAL8, u"0.000001", HT_STRING, u"1e-06"},
        {HT_REAL8, u"0.1", HT_STRING, u"0.1"},
        {HT_REAL8, u"0.30000000000000004", HT_STRING, u"0.30000000000000004"},
        {HT_REAL8, u"-0", HT_STRING, u"-0"},
        {HT_NUMERIC, u"-0.0000005", HT_CURRENCY, u"-0.000001"},
        {HT_NUMERIC, u"604462909807314587.353088", HT_CURRENCY, nullptr},
        {HT_STRING, u"99999999999999999999999999999999999999", HT_NUMERIC, u"99999999999999999999999999999999999999"},
        {HT_STRING, u"1e38", HT_NUMERIC, nullptr},
        {HT_STRING, u"2024-02-29 12:34:56.789", HT_DATETIME, u"20240229123456789"},
        {HT_STRING, u"20230229", HT_DATE, nullptr},
        {HT_DATETIME, u"18000101235959999", HT_DATE_W, u"18000101"},
        {HT_DATETIME, u"18000101235959999", HT_TIME, u"235959999"},
        {HT_DATE, u"", HT_DATETIME, u""},
        {HT_STRING, u"{00112233-4455-6677-8899-AABBCCDDEEFF}", HT_GUID, u"00112233-4455-6677-8899-aabbccddeeff"},
        {HT_WSTRING_PTR, u"é€", HT_ANSI_PTR, u"é€"},
    };
    for (const auto& c : cases) {
        CTypedValue value = ValueAs(c.from, c.text);
        const std::u16string before = TextOf(value);
        // A flag outside the type is set first, because a conversion may replace only the type
        // bits of the word and has to leave this one standing, whether it succeeds or refuses.
        value.SetFlags(kHostFlag);
        SCOPED_TRACE(testing::PrintToString(before));
        EXPECT_EQ(bValueFailed(ConvertValueType(value, c.to)), !c.converted);
        EXPECT_EQ(value.nGetTypeWord(), (c.converted ? c.to : c.from) | kHostFlag);
        // A refused conversion must leave the value readable as it was, hence the comparison with
        // the text taken beforehand.
        EXPECT_EQ(TextOf(value), c.converted ? c.converted : before);
    }
}

// The first product has 22 significant digits, more than a double holds, so it comes out right
// only in integer arithmetic. The result starts as a text to show that the operation replaces type
// and contents alike.
TEST_F(ValueOperations, ArithmeticIsExactAndCarriesNull) {
    CTypedValue result = u"replaced";
    EXPECT_EQ(nMultiplyValues(ValueAs(HT_CURRENCY, u"1234567890123456.123456"), 100, result), kValueDone);
    EXPECT_EQ(TextOf(result), u"123456789012345612.3456");
    // Multiplying by 100 once more passes the currency range. Operand and destination are the same
    // object here, and the negation that follows still finds the old product, so the failure must
    // be noticed before anything is written.
    EXPECT_TRUE(bValueFailed(nMultiplyValues(result, 100, result)));
    EXPECT_EQ(nNegateValue(result, result), kValueDone);
    EXPECT_EQ(TextOf(result), u"-123456789012345612.3456");
    EXPECT_EQ(nNegateValue(ValueAs(HT_NUMERIC, u"2.50"), result), kValueDone);
    EXPECT_EQ(TextOf(result), u"-2.50");

    nMultiplyValues(CTypedValue::Null(HT_INT4), 2, result);
    EXPECT_TRUE(result.bIsNull());
    // The destination is null from the line before; a real product has to clear that state.
    nMultiplyValues(3, 2, result);
    EXPECT_EQ(TextOf(result), u"6");
}

// The third row compares 2^53 + 1 with 2^53, which are equal once turned into doubles, so integers
// of different signedness must be compared as integers. A date counts as its midnight, which puts
// it before a datetime one millisecond into the same day.
TEST_F(ValueOperations, ComparisonsCrossTypesAndRefuseNull) {
    const struct {
        CTypedValue a, b;
        int32_t order;
    } cases[] = {{2, ValueAs(HT_CURRENCY, u"2"), 0},
                 {ValueAs(HT_NUMERIC, u"-1.5"), -1, -1},
                 {int64_t{9007199254740993}, ValueAs(HT_UINT8, u"9007199254740992"), 1},
                 {u"b", ValueAs(HT_ANSI_STRING, u"ab"), 1},
                 {ValueAs(HT_DATE, u"20240229"), ValueAs(HT_DATETIME, u"20240229000000001"), -1}};
    for (const auto& c : cases) {
        // 9 is no order that the table expects, so a comparison that leaves its output alone is
        // caught.
        int32_t order = 9;
        bool equal = false, differ = false, notLess = false;
        EXPECT_EQ(nCompareValues(c.a, c.b, order) | nValuesEqual(c.a, c.b, equal) | nValuesDiffer(c.a, c.b, differ) |
                      nValueNotLess(c.a, c.b, notLess),
                  kValueDone);
        EXPECT_EQ(std::tuple(order, equal, differ, notLess), std::tuple(c.order, !c.order, !!c.order, c.order >= 0));
    }
    bool untouched = false;
    // A null operand gives its own code and no answer: "differs from null" is not reported as
    // true.
    EXPECT_EQ(nValuesDiffer(1, CTypedValue::Null(HT_INT4), untouched), kValueNullOperand);
    EXPECT_FALSE(untouched);
}

TEST_F(ValueOperations, TheDumpNamesWhatHasNoText) {
    const auto dump = [](const CTypedValue& value) {
        CWideString text;
        nValueToText(text, &value, /*withDetails=*/true);
        return text.buffer();
    };
    EXPECT_EQ(dump({}), u"<Empty>");
    EXPECT_EQ(dump(CTypedValue::Null(HT_INT4)), u"Type=8, Len=4, Value=<NULL>");
    // The binary part lists the bytes in memory order, so 171, which is 0xAB, appears as AB000000.
    EXPECT_EQ(dump(171), u"Type=8, Len=4, Value=171, Value(binary)=AB000000");
    EXPECT_EQ(dump(CTypedValue(HT_COM_INTERFACE)), u"Type=83, Len=8, Value=<ERROR>");
    // The character 3 is the byte 0x33, so each dumped byte reads "33" and the 500 bytes shown
    // give 1000 threes. The other 100 bytes are cut off.
    EXPECT_TRUE(dump(BytesAs(HT_BUFFER, std::string(600, '3')))
                    .ends_with(u", Value(binary)=(first 500 bytes only) " + std::u16string(1000, u'3')));
}

TEST(NumericDigitBytes, AreTheFewestThatHoldThePrecision) {
    unsigned __int128 largest = 0;
    for (uint32_t digits = 1; digits <= kNumericMaxDigits; ++digits) {
        largest = largest * 10 + 9;
        // One bit is kept for the sign. Two digits need 1 byte, as 99 >> 7 is 0; three need 2, as
        // 999 >> 7 is 7 but 999 >> 15 is 0.
        uint32_t bytes = 1;
        while (largest >> (8 * bytes - 1) != 0) ++bytes;
        EXPECT_EQ(nNumericByteCount(digits), bytes) << digits;
    }
}

}  // namespace
}  // namespace korvan
