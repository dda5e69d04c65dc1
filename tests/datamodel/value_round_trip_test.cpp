// Every column type's values on their whole way: from the host into a record, out to a VARIANT, and back.
#include <cfloat>

#include "layout_fixture.h"

namespace korvan {
namespace {

using namespace std::string_literals;
using ValueRoundTrip = LayoutTest;

Column Of(eItemType type, uint32_t length = 0, uint32_t decimals = 0) { return Column(u"C", type, length, decimals); }

// The cast is unchecked and requires an OLE DB converter behind the item. The reference is to the
// converter's own variant, so a later delivery or load changes what it shows; copy it to keep a
// value.
CVariant& VariantOf(CSqlItem& item) {
    return *static_cast<CValueConverterOledb*>(item.pGetValueObject())->pGetVariant();
}

/// Does what a statement does with a field that it has read.
bool bDeliver(CSqlItem& item, const VARIANT& field, CErrorState* error) {
    CValueConverter& converter = *item.pGetValueObject();
    if (!converter.bPrepareValue(error)) return false;
    VariantOf(item) = CVariant(field);
    // These two types also need the bytes copied into the typed value before the finish step; for
    // the others, including IT_VARBINARY, the variant alone is enough.
    if (item.nGetTypeCode() == IT_BINARY || item.nGetTypeCode() == IT_BINARY_MEMO) {
        nVariantToValue(field, converter.bGetTypedValue());
    }
    // Returning here leaves the item's presence mark as it was, so a refused field does not turn
    // into a null or a present value.
    if (!converter.nFinishValue(nullptr, error)) return false;
    // Presence follows the finished converter, which is how a VT_NULL field makes the column null.
    item.SetPresent(!converter.bIsNull(), 0);
    return true;
}

TEST_F(ValueRoundTrip, LosesNothing) {
    // Twenty-eight nines stay below the 96-bit limit of a DECIMAL, about 7.9e28. The -1e37 of the
    // same column type is beyond it and has to go as VT_R8.
    const std::u16string nines(28, u'9');
    const struct {
        Column column;
        // The variant type can depend on the value and not just on the column. An IT_INT8 of
        // 2147483647 goes as VT_I4, one more goes as VT_DECIMAL. An IT_CURRENCY goes as VT_CY up
        // to 922337203685477.5807, while 0.000001 needs more than the four decimals of that type
        // and goes as VT_DECIMAL.
        VARTYPE sentAs;
        std::vector<CTypedValue> values;
    } cases[] = {
        {Of(IT_BOOLEAN), VT_BOOL, {0, 1}},
        {Of(IT_INT1), VT_I1, {-128, 127}},
        {Of(IT_UINT1), VT_UI1, {0, 255}},
        {Of(IT_INT2), VT_I2, {-32768, 32767}},
        {Of(IT_UINT2), VT_UI2, {0, 65535}},
        {Of(IT_INT4), VT_I4, {INT32_MIN, 0, INT32_MAX}},
        {Of(IT_AUTO_ID4), VT_I4, {INT32_MAX}},
        {Of(IT_UINT4), VT_UI4, {0, u"4294967295"}},
        {Of(IT_INT8), VT_I4, {int64_t{INT32_MIN}, -1, INT32_MAX}},
        {Of(IT_INT8), VT_DECIMAL, {INT64_MIN, int64_t{INT32_MIN} - 1, int64_t{INT32_MAX} + 1, INT64_MAX}},
        {Of(IT_AUTO_ID8), VT_DECIMAL, {INT64_MAX}},
        {Of(IT_SCALAR8), VT_DECIMAL, {INT64_MIN, INT64_MAX}},
        {Of(IT_UINT8), VT_DECIMAL, {0, u"18446744073709551615"}},
        {Of(IT_REAL4), VT_R4, {double{-FLT_MAX}, double{FLT_MIN}, 0.5}},
        {Of(IT_REAL8), VT_R8, {-DBL_MAX, DBL_MIN, 0.1}},
        {Of(IT_REAL8_ALT), VT_R8, {DBL_MAX}},
        {Of(IT_CURRENCY), VT_CY, {0, u"-12.5", u"922337203685477.5807"}},
        {Of(IT_CURRENCY), VT_DECIMAL, {u"0.000001", u"604462909807314587.353087", u"-604462909807314587.353087"}},
        {Of(IT_NUMERIC, 3, 2), VT_DECIMAL, {u"999.99", u"-999.99", 0}},
        {Of(IT_NUMERIC, 28, 10), VT_DECIMAL, {u"-0.0000000001", u"123456789012345678.0123456789"}},
        {Of(IT_NUMERIC, 38), VT_DECIMAL, {std::u16string_view(nines)}},
        {Of(IT_NUMERIC, 38), VT_R8, {u"-1e37"}},
        {Of(IT_CHAR), VT_BSTR, {u"A", u"\u20AC"}},
        {Of(IT_TEXT, 5), VT_BSTR, {u"", u"a", u"\u00E9t\u00E9 \u20AC"}},
        {Of(IT_FIXED_TEXT, 3), VT_BSTR, {u"", u"a", u"abc"}},
        {Of(IT_WTEXT, 3), VT_BSTR, {u"", u"\u0142\U0001F600"}},
        {Of(IT_TEXT_MEMO), VT_BSTR, {u"", u"longer than a handle \u20AC"}},
        {Of(IT_TEXT_MEMO_ALT), VT_BSTR, {u"memo"}},
        {Of(IT_WTEXT_MEMO), VT_BSTR, {u"", u"longer than a handle \U0001F600"}},
        {Of(IT_DATE), VT_DATE, {u"20240229", u"18991229", u"01000101", u"99991231"}},
        {Of(IT_DATE_ALT), VT_DATE, {u"20000229"}},
        {Of(IT_TIME, 0, 3), VT_DATE, {u"000000000", u"123456789", u"235959999"}},
        {Of(IT_TIME), VT_DATE, {u"235959"}},
        {Of(IT_DATETIME), VT_DATE, {u"20240229134530750", u"18150618113000250", u"18991229235959999"}},
        {Of(IT_VARBINARY, 3), VT_ARRAY | VT_UI1, {BufferOf("\0"s), BufferOf("\xFF\0\x01"s)}},
        {Of(IT_BINARY, 3), VT_ARRAY | VT_UI1, {BufferOf("\xFF\0\x01"s)}},
        {Of(IT_BINARY_MEMO), VT_ARRAY | VT_UI1, {BufferOf("longer than\0a handle"s)}},
        {Of(IT_AUTO_BLOCK32), VT_ARRAY | VT_UI1, {BufferOf(std::string(32, '\xFF'))}},
        {Of(IT_AUTO_GUID), VT_BSTR, {u"{00112233-4455-6677-8899-aabbccddeeff}"}},
        {Of(IT_BLOCK32), VT_ARRAY | VT_UI1, {CTypedValue(HT_BLOCK32, "0123456789abcdef0123456789ABCDEF", 32)}},
        {Of(IT_GUID), VT_BSTR, {CTypedValue(HT_GUID, "0123456789abcdef", 16)}},
    };
    for (const auto& c : cases) {
        // The neighbours leave the column unaligned, and show a write beyond it.
        Build({Column(u"Before", IT_UINT1).Default(0xAA), c.column, Column(u"After", IT_UINT1).Default(0xBB)});
        CSqlItem& item = Item(u"C");
        for (const CTypedValue& value : c.values) {
            SCOPED_TRACE(testing::Message() << "type " << c.column.type << ", value " << &value - c.values.data());
            ASSERT_TRUE(item.bSetValue(value, 0, &error_));
            const CTypedValue stored = Get(u"C");
            EXPECT_EQ(stored.nGetType(), item.nGetHostType());
            // Compares with the input converted to the host type, and tolerates zero padding in
            // the length. The last check of the loop compares with the stored value itself and
            // demands an exact match.
            EXPECT_TRUE(item.bValueEquals(ValueAs(item.nGetHostType(), value), LengthMatch::ZeroPadded, &error_));
            // Taken before anything is delivered, so that the bytes of the whole record,
            // neighbours included, can be compared after the round trip.
            const std::string record = StringOf(layout_->pGetCurrentBuffer()->block());

            ASSERT_TRUE(item.bEnsureValueLoaded(&error_));
            // Has to be a copy, because delivering the null below overwrites the converter's
            // variant.
            const CVariant sent = VariantOf(item);
            EXPECT_EQ(sent.vt, c.sentAs);

            // The null wipes the column in between. Without it, a delivery that wrote nothing
            // would still find the old value in the record and pass.
            ASSERT_TRUE(bDeliver(item, CVariant::Null(), &error_));
            EXPECT_TRUE(Get(u"C").bIsNull());
            ASSERT_TRUE(item.bEnsureValueLoaded(&error_));
            EXPECT_EQ(VariantOf(item).vt, VT_NULL);

            ASSERT_TRUE(bDeliver(item, sent, &error_));
            EXPECT_EQ(StringOf(layout_->pGetCurrentBuffer()->block()), record);
            EXPECT_TRUE(item.bValueEquals(stored, LengthMatch::Exact, &error_));
        }
        // Checked once after all values of the column, since a write beyond its bounds would stay
        // visible in the neighbours.
        EXPECT_EQ(runtime::IntegerOf(Get(u"Before")), 0xAA);
        EXPECT_EQ(runtime::IntegerOf(Get(u"After")), 0xBB);
    }
}

TEST_F(ValueRoundTrip, SendsEmptyDatesAsNullButEmptyBytesAsBytes) {
    // Each value has a type but no content. The two date types have no way to send that except as
    // null, whereas a byte array can have zero elements.
    const std::pair<Column, CTypedValue> cases[] = {
        {Of(IT_DATE), CTypedValue(HT_DATE)},
        {Of(IT_DATETIME), CTypedValue(HT_DATETIME)},
        {Of(IT_VARBINARY, 4), CTypedValue(HT_BUFFER)},
    };
    for (const auto& [column, value] : cases) {
        Build({column});
        ASSERT_TRUE(Item(u"C").bSetValue(value, 0, &error_));
        ASSERT_TRUE(Item(u"C").bEnsureValueLoaded(&error_));
        const VARIANT& sent = VariantOf(Item(u"C"));
        if (column.type != IT_VARBINARY) {
            EXPECT_EQ(sent.vt, VT_NULL) << column.type;
            continue;
        }
        // Stops the test on another type, because parray is valid only while the variant holds an
        // array.
        ASSERT_EQ(sent.vt, VT_ARRAY | VT_UI1);
        EXPECT_EQ(sent.parray->rgsabound[0].cElements, 0u);
    }
}

// The column accepts each of these values; the refusal comes when the value is loaded for sending.
// The 31-digit number exceeds the 96 bits of a DECIMAL, and a double would lose its final 1. The
// thirty decimals exceed the 28 that a DECIMAL can scale to.
TEST_F(ValueRoundTrip, SendsNothingThatWouldArriveAsAnotherValue) {
    const struct {
        Column column;
        const char16_t* value;
        ErrorId error;
    } cases[] = {
        {Of(IT_NUMERIC, 38), u"1000000000000000000000000000001", ErrorId::ValueConversion},
        {Of(IT_NUMERIC, 8, 30), u"0.333333333333333333333333333333", ErrorId::ValueConversion},
        // Automation would make these 2024 and 1999.
        {Of(IT_DATE), u"00240229", ErrorId::InvalidDateTime},
        {Of(IT_DATETIME), u"00991231120000", ErrorId::InvalidDateTime},
    };
    for (const auto& c : cases) {
        Build({c.column});
        ASSERT_TRUE(Item(u"C").bSetValue(c.value, 0, &error_));
        EXPECT_FALSE(Item(u"C").bEnsureValueLoaded(&error_)) << &c - cases;
        EXPECT_EQ(TakeError(), c.error);
    }
}

TEST_F(ValueRoundTrip, RefusesWhatDoesNotFitAndKeepsTheRecord) {
    const struct {
        Column column;
        // Must survive every refusal. For IT_INT8 it is a null, so that a refused text cannot
        // quietly make the column present.
        CTypedValue kept;
        // Mostly values just past a limit: 128 follows the 127 of IT_INT1, and 604462909807314588
        // is the next whole number above the largest currency amount. For IT_NUMERIC the length of
        // 3 counts the digits before the point, so 999.99 fits and 1000 does not.
        const char16_t* refused;
    } cases[] = {
        {Of(IT_INT1), 7, u"128"},
        {Of(IT_UINT2), 7, u"-1"},
        {Of(IT_INT4), 7, u"seven"},
        {Of(IT_INT8), CTypedValue::Null(HT_INT8), u"9223372036854775808"},
        {Of(IT_CURRENCY), 7, u"604462909807314588"},
        {Of(IT_NUMERIC, 3, 2), 7, u"1000"},
        {Of(IT_DATETIME), u"20240229", u"20230229"},
        {Of(IT_DATE), u"20240229", u"2023-02-29"},
        {Of(IT_TIME), u"120000", u"noon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column.type);
        Build({c.column});
        ASSERT_TRUE(Item(u"C").bSetValue(c.kept, 0, &error_));
        // Keeps the reference for the comparison at the end of the loop.
        ASSERT_TRUE(layout_->bSaveCurrentRecord(&error_));

        // Wide and single-byte text have to be refused with the same error.
        for (eHostType text : {HT_STRING, HT_ANSI_STRING}) {
            EXPECT_FALSE(Item(u"C").bSetValue(ValueAs(text, c.refused), 0, &error_));
            EXPECT_EQ(TakeError(), ErrorId::TypeConversion);
        }
        // Sends the same text by the other route, as a field arriving from the database, where the
        // converter has to refuse it.
        CVariant field;
        nTextToVariant(c.refused, field, nullptr);
        EXPECT_FALSE(bDeliver(Item(u"C"), field, &error_));
        EXPECT_EQ(TakeError(), ErrorId::TypeConversion);
        // Covers all three refused writes at once: any change they left in the current record
        // would show here.
        EXPECT_TRUE(layout_->bCurrentRecordEquals(layout_->savedRecord()));
    }
}

}  // namespace
}  // namespace korvan
