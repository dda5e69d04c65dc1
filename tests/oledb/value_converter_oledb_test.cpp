/*
 * Moves values between VARIANTs and a converter bound to a column's element or to a free host
 * value, and checks type, content and error in both directions. To receive, a test binds the
 * converter, prepares it, fills its variant and finishes, which writes the element. To send, it
 * sets a value and calls bEnsureValue, which builds the variant that is then inspected. The
 * converter and the error state are shared by the helpers and the test bodies, so each case binds
 * or initialises anew before it sets a value.
 */
#include "oledb/values/value_converter_oledb.h"

#include <bit>
#include <cfloat>
#include <cstdint>

#include "korvan/numeric.h"
#include "support/converter_test.h"

namespace korvan {
namespace {

using namespace std::string_view_literals;

class OledbConverter : public ConverterTest {
protected:
    bool bReceive(CVariant variant) {
        // Preparation comes before the variant is filled, and finishing converts what was put
        // there. This is an EXPECT because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(converter_->bPrepareValue(&error_));
        *converter_->pGetVariant() = std::move(variant);
        return converter_->nFinishValue(nullptr, &error_);
    }

    std::u16string SentText() {
        // A null or empty variant reads as "<Empty>", which keeps it apart from a text of length
        // zero.
        CWideString text;
        return VariantToText(text, *converter_->pGetVariant()).buffer();
    }

    static CVariant Decimal(const char16_t* text) {
        CVariant variant;
        nValueToVariant(ValueAs(HT_NUMERIC, text), variant, nullptr, CurrencyForm::Exact);
        return variant;
    }

    /// A numeric column of the greatest precision, as its item binds it.
    void BindNumeric(int32_t integerDigits, int32_t decimalDigits) {
        // The buffer depends on the total of the digits, not on how they are split around the
        // decimal point.
        const uint32_t size = nNumericByteCount(static_cast<uint32_t>(integerDigits + decimalDigits));
        block_ = std::vector<char>(size);
        auto column = MakeRef<CColumnDesc>();
        column->bInit({.name = u"c",
                       .sqlTableName = u"t",
                       .elementSize = size,
                       .type = IT_NUMERIC,
                       .integerDigits = integerDigits,
                       .decimalDigits = decimalDigits});
        // The converter works directly in block_, so it must be given the new address after the
        // vector is replaced, and block_ must stay unchanged while the converter uses it.
        converter_->bInitBorrowedBuffer(block_.data(), size);
        converter_->SetDescriptions(column.get(), nullptr);
    }

    // The length is taken from the view, so bytes of zero survive if the caller passes a literal
    // with the sv suffix; a plain literal would end at the first one.
    static CVariant Bytes(std::string_view bytes) {
        return CVariant::FromBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    }
};

TEST_F(OledbConverter, ReceivesAVariantAndSendsItBack) {
    const struct {
        eItemType column;
        uint32_t size;
        CVariant received;
        VARTYPE sent;
        // A 64-bit integer goes as VT_I4 while it fits 32 bits and as VT_DECIMAL from 2147483648
        // on. Currency with more than four decimals also needs a DECIMAL. The date 45351.75 is 29
        // February 2024, 18:00: a date column drops the hour, a time column replaces the day by 30
        // December 1899. In -1.25001 only the day is negative, so it means 29 December 1899 plus
        // 0.25001 of a day, 06:00:00.864.
        std::u16string_view text;
    } cases[] = {
        {IT_BOOLEAN, 1, CVariant::FromBool(true), VT_BOOL, u"1"},
        {IT_INT1, 1, CVariant::FromInt32(-128), VT_I1, u"-128"},
        {IT_INT8, 8, Decimal(u"-2147483648"), VT_I4, u"-2147483648"},
        {IT_INT8, 8, Decimal(u"2147483648"), VT_DECIMAL, u"2147483648"},
        {IT_SCALAR8, 8, Decimal(u"-9223372036854775808"), VT_DECIMAL, u"-9223372036854775808"},
        {IT_CURRENCY, 10, CVariant::FromCurrency(-12345), VT_CY, u"-1.2345"},
        {IT_CURRENCY, 10, Decimal(u"0.123456"), VT_DECIMAL, u"0.123456"},
        {IT_NUMERIC, 3, Decimal(u"-999.99"), VT_DECIMAL, u"-999.99"},
        {IT_TEXT, 8, Decimal(u"-0.125"), VT_BSTR, u"-0.125"},
        {IT_FIXED_TEXT, 2, CVariant::FromText(u"é€"), VT_BSTR, u"é€"},
        {IT_CHAR, 1, CVariant::FromText(u"€"), VT_BSTR, u"€"},
        {IT_WTEXT, 8, CVariant::FromText(u"\U0001F600"), VT_BSTR, u"\U0001F600"},
        {IT_WTEXT, 8, CVariant::FromText(u""), VT_BSTR, u""},
        {IT_DATE, 9, CVariant::FromDate(45351.75), VT_DATE, u"20240229000000000"},
        {IT_DATE, 9, CVariant::FromText(u"2024-02-29"), VT_DATE, u"20240229000000000"},
        {IT_TIME, 7, CVariant::FromText(u"13:45:30.250"), VT_DATE, u"18991230134530000"},
        {IT_TIME, 10, CVariant::FromDate(45351.75), VT_DATE, u"18991230180000000"},
        {IT_DATETIME, 8, CVariant::FromDate(-1.25001), VT_DATE, u"18991229060000864"},
        {IT_VARBINARY, 8, Bytes("a\0b\0"sv), VT_ARRAY | VT_UI1, u"ab"},
        {IT_GUID, 16, Bytes("0123456789abcdef"), VT_BSTR, u"{30313233-3435-3637-3839-616263646566}"},
        {IT_INT4, 4, CVariant(), VT_NULL, u"<Empty>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Bind(c.column, c.size);
        // Both steps are asserted, since the checks below would otherwise read a variant that does
        // not belong to this case.
        ASSERT_TRUE(bReceive(c.received));
        ASSERT_TRUE(converter_->bEnsureValue(&error_));
        EXPECT_EQ(converter_->pGetVariant()->vt, c.sent);
        EXPECT_EQ(SentText(), c.text);
    }
}

TEST_F(OledbConverter, RefusesWhatTheColumnCannotTake) {
    const struct {
        eItemType column;
        uint32_t size;
        // The 64-bit 1 is refused for its VARIANT type, as the number itself would fit. Others
        // miss by size: 32768 is one above the 16-bit maximum, and 1000 needs four integer digits
        // where the three-byte numeric takes 999.99.
        CVariant received;
    } cases[] = {{IT_INT8, 8, CVariant::FromInt64(1)},
                 {IT_INT2, 2, CVariant::FromInt32(32768)},
                 {IT_NUMERIC, 3, Decimal(u"1000")},
                 {IT_DATETIME, 8, CVariant::FromDate(1e9)},
                 {IT_DATE, 9, CVariant::FromText(u"someday")},
                 {IT_INT2, 2, Bytes("abc")}};
    for (const auto& c : cases) {
        Bind(c.column, c.size);
        EXPECT_FALSE(bReceive(c.received)) << &c - cases;
        EXPECT_EQ(nGetError(), ErrorId::TypeConversion);
        // After a refusal the element must read as '#' over its full size, with no partly
        // converted value in it.
        EXPECT_EQ(Element(), std::string(c.size, '#'));
    }
    // Eight well-formed digits, but 2023 has no 29 February. The refusal is expected on sending,
    // with an error of its own.
    Bind(IT_DATE, 9);
    converter_->bSetFromAnsiText("20230229", &error_);
    EXPECT_FALSE(converter_->bEnsureValue(&error_));
    EXPECT_EQ(nGetError(), ErrorId::InvalidDateTime);
}

TEST_F(OledbConverter, AccessTakesABadDateAsNullAndOnlyFourDecimals) {
    connection_ = MakeRef<CFakeConnection>(SQLD_ACCESS);
    // The converter is built on the connection, so the Access connection has to be in place first.
    converter_ = MakeRef<CValueConverterOledb>(connection_.get());
    Bind(IT_DATETIME, 8);
    EXPECT_TRUE(bReceive(CVariant::FromDate(1e9)));
    EXPECT_TRUE(converter_->bIsNull());
    Bind(IT_CURRENCY, 10);
    EXPECT_TRUE(bReceive(Decimal(u"0.123456")) && converter_->bEnsureValue(&error_));
    // Rounded to four decimals, where the default connection of the earlier test sends all six.
    EXPECT_EQ(SentText(), u"0.1235");
}

TEST_F(OledbConverter, SendsATextItemInTheTypeOfTheSourceColumn) {
    const struct {
        eItemType source;
        std::string_view text;
        VARTYPE sent;  ///< VT_EMPTY when refused
        // The digit count decides how a date text is read: 6 are a time, 14 a date with time, 17
        // add milliseconds, and 10 fit no form. Year 24 lies before the year 100, where VT_DATE
        // begins. For numbers, 1e-28 uses the last decimal place of a DECIMAL, so -1.5e-28 is
        // refused, as is a decimal comma.
        std::u16string_view sentText;
    } cases[] = {
        {IT_NUMERIC, "-12.5", VT_DECIMAL, u"-12.5"},
        {IT_NUMERIC, "12,5", VT_EMPTY},
        {IT_NUMERIC, "1e-28", VT_DECIMAL, u"0.0000000000000000000000000001"},
        {IT_NUMERIC, "-1.5e-28", VT_EMPTY},
        {IT_NUMERIC, "x", VT_EMPTY},
        {IT_DATETIME, "", VT_NULL},
        {IT_DATETIME, "134530", VT_DATE, u"18991230134530000"},
        {IT_DATETIME, "20240229134530", VT_DATE, u"20240229134530000"},
        {IT_DATETIME, "20240229 134530", VT_DATE, u"20240229134530000"},
        {IT_DATETIME, "18000101134530250", VT_DATE, u"18000101134530250"},
        {IT_DATETIME, "00240229134530", VT_EMPTY},
        {IT_DATETIME, "2024022913", VT_EMPTY},
        {IT_DATETIME, "noon", VT_EMPTY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Eighteen bytes hold the longest form, 17 digits, and a terminator.
        Bind(IT_TEXT, 18, c.source);
        converter_->bSetFromAnsiText(c.text, &error_);
        EXPECT_EQ(converter_->bEnsureValue(&error_), c.sent != VT_EMPTY);
        EXPECT_EQ(converter_->pGetVariant()->vt, c.sent);
        EXPECT_EQ(nGetError(), c.sent == VT_EMPTY ? ErrorId::ValueConversion : ErrorId::None);
        EXPECT_EQ(SentText(), c.sentText.empty() ? u"<Empty>" : c.sentText);
    }
}

TEST_F(OledbConverter, ANumericBeyondADecimalGoesAsARealOnlyWhenThatKeepsEveryDigit) {
    const struct {
        const char16_t* number;
        /// 0 for a free value, such as a parameter.
        int32_t columnDecimals;
        // A real is accepted for up to 15 significant digits: 123456789012345 followed by zeros
        // goes, one digit more is refused. What counts is the value and not the column's scale, so
        // 0.1 in a column of 37 decimals is still a DECIMAL.
        VARTYPE sent;  ///< VT_EMPTY when refused
    } cases[] = {
        {u"0.33333333333333333333333333333333", 0, VT_EMPTY},
        {u"1000000000000000000000000000000", 0, VT_R8},
        {u"1000000000000000000000000000001", 0, VT_EMPTY},
        {u"-123456789012345000000000000000", 0, VT_R8},
        {u"-123456789012345600000000000000", 0, VT_EMPTY},
        {u"0.0000000000000000000000000000000000001", 0, VT_R8},
        {u"0.00000000000000000000000000015", 0, VT_R8},
        {u"1000000000000000000000000000000", 1, VT_R8},
        // A provider may turn the real into the DECIMAL of the field, which has 28 places.
        {u"0.0000000000000000000000000000000000001", 37, VT_EMPTY},
        {u"0.00000000000000000000000000015", 29, VT_EMPTY},
        {u"0.1", 37, VT_DECIMAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        if (c.columnDecimals == 0) {
            converter_->InitHostValue(HT_NUMERIC);
        } else {
            // The integer digits take up what the decimals leave, so the column has the greatest
            // precision in each case.
            BindNumeric(int32_t{kNumericMaxDigits} - c.columnDecimals, c.columnDecimals);
        }
        ASSERT_TRUE(converter_->bSetFromWideText(c.number, &error_));
        EXPECT_EQ(converter_->bEnsureValue(&error_), c.sent != VT_EMPTY);
        EXPECT_EQ(converter_->pGetVariant()->vt, c.sent);
        EXPECT_EQ(nGetError(), c.sent == VT_EMPTY ? ErrorId::ValueConversion : ErrorId::None);
        // A refusal recorded here must not be there when the next case expects no error.
        error_.Reset();
    }
}

// A number whose VARIANT type holds it as it is goes from the element or the held value unchanged, and exactly as the
// typed value of it would.
TEST_F(OledbConverter, SendsAPlainNumberAsItIsHeld) {
    const struct {
        eItemType column;
        CTypedValue value;
        VARTYPE sent;
        // All eight bytes of the variant's value, not just those of its type. The INT1 -128 must
        // give 0x80 without sign extension, so the bytes above a narrow number have to be zero.
        int64_t bits;
    } cases[] = {
        {IT_UINT1, CTypedValue::Of(HT_UINT1, uint8_t{255}), VT_UI1, 0xFF},
        {IT_UINT2, CTypedValue::Of(HT_UINT2, uint16_t{65535}), VT_UI2, 0xFFFF},
        {IT_UINT4, CTypedValue::Of(HT_UINT4, UINT32_MAX), VT_UI4, 0xFFFF'FFFF},
        {IT_INT1, CTypedValue::Of(HT_INT1, int8_t{-128}), VT_I1, 0x80},
        {IT_INT2, CTypedValue::Of(HT_INT2, int16_t{-32768}), VT_I2, 0x8000},
        {IT_INT4, CTypedValue::Of(HT_INT4, INT32_MIN), VT_I4, 0x8000'0000},
        {IT_INT4, CTypedValue::Of(HT_INT4, INT32_MAX), VT_I4, 0x7FFF'FFFF},
        {IT_REAL4, CTypedValue::Of(HT_REAL4, -0.0f), VT_R4, 0x8000'0000},
        {IT_REAL8, CTypedValue::Of(HT_REAL8, DBL_MAX), VT_R8, std::bit_cast<int64_t>(DBL_MAX)},
        {IT_REAL8, CTypedValue::Of(HT_REAL8, -DBL_MIN), VT_R8, std::bit_cast<int64_t>(-DBL_MIN)},
        {IT_INT4, CTypedValue::Null(HT_INT4), VT_NULL, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        CVariant typed;
        // The 99s make sure that the conversion really writes both fields.
        VariantShape typedShape{.size = 99, .precision = 99};
        ASSERT_FALSE(bValueFailed(nValueToVariant(c.value, typed, &typedShape, CurrencyForm::Exact)));
        const uint32_t size = c.sent == VT_NULL ? 4 : static_cast<uint32_t>(c.value.bytes().size());
        // The same value takes both routes, through a bound element and through a host value
        // without a column, and must arrive identical.
        for (const bool inBuffer : {true, false}) {
            SCOPED_TRACE(inBuffer ? "element" : "held value");
            if (inBuffer) {
                Bind(c.column, size);
            } else {
                converter_->InitHostValue(c.value.nGetType());
            }
            ASSERT_TRUE(converter_->bSetFromTypedValue(c.value, &error_));
            ASSERT_TRUE(converter_->bEnsureValue(&error_));
            const VARIANT& sent = *converter_->pGetVariant();
            EXPECT_EQ(sent.vt, c.sent);
            EXPECT_EQ(typed.vt, c.sent);
            EXPECT_EQ(sent.llVal, c.bits);
            EXPECT_EQ(typed.llVal, c.bits);
            // A null has no number whose size and precision could be compared.
            if (c.sent == VT_NULL) continue;
            EXPECT_EQ(converter_->GetVariantShape().size, size);
            EXPECT_EQ(converter_->GetVariantShape().precision, 0u);
            EXPECT_EQ(typedShape.size, size);
            EXPECT_EQ(typedShape.precision, 0u);
        }
    }
}

TEST_F(OledbConverter, ABinaryColumnReachesItsElementAndACommand) {
    Bind(IT_BINARY, 4);
    ASSERT_TRUE(converter_->bPrepareValue(&error_));
    // The bytes are placed in the typed value directly, without passing through a variant.
    converter_->bGetTypedValue() = BytesAs(HT_BUFFER, "ab");
    ASSERT_TRUE(converter_->nFinishValue(nullptr, &error_));
    // Two bytes are padded with zeros to the column's four, and the command is then given the full
    // element size.
    EXPECT_EQ(Element(), "ab\0\0"sv);
    ASSERT_TRUE(converter_->bEnsureValue(&error_));
    EXPECT_EQ(converter_->GetVariantShape().size, 4u);
}

}  // namespace
}  // namespace korvan
