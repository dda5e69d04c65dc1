#include "host/values/value_converter.h"

#include <functional>

#include "foundation/text/code_pages.h"
#include "support/converter_test.h"
#include "support/scratch_folder.h"

namespace korvan {
namespace {

using namespace std::string_view_literals;
using ValueConverter = ConverterTest;

TEST_F(ValueConverter, LaysAValueOutForItsColumnAndReadsItBack) {
    const struct {
        eItemType column;
        CTypedValue value;
        std::string_view element;
        std::u16string_view text;
    } cases[] = {
        {IT_INT2, u"-2", "\xFE\xFF", u"-2"},
        {IT_BOOLEAN, CTypedValue::Of<Bool32>(HT_BOOLEAN, 2), "\1", u"1"},
        {IT_SCALAR8, u"258", "\2\1\0\0\0\0\0\0"sv, u"258"},
        {IT_NUMERIC, -1.005, "\x9B\xFF\xFF", u"-1.01"},
        {IT_TEXT, u"é123456789",
         "\xE9"
         "123\0"sv,
         u"é123"},
        {IT_TEXT, 12, "12\0\0"sv, u"12"},
        {IT_FIXED_TEXT, u"abcd", "abc", u"abc"},
        {IT_CHAR, u"xy", "x", u"x"},
        {IT_WTEXT, BytesAs(HT_ANSI_PTR, "\x80"), "\xAC\x20\0\0\0\0"sv, u"€"},
        {IT_WTEXT, u"a\U0001F600", "a\0\0\0\0\0"sv, u"a"},
        {IT_DATE, ValueAs(HT_DATETIME, u"202402291234"), "20240229\0"sv, u"20240229"},
        {IT_DATETIME, BytesAs(HT_TIME, "0000011"), "\0\0\0\0\x4C\x04\0\0"sv, u"00000000000001100"},
        {IT_VARBINARY, BytesAs(HT_BUFFER, "a\0b\0c\0"sv), "\4\0a\0b\0"sv, u"ab"},
        {IT_CONVERTED_INT, 258, "\2\1\0\0"sv, u"258"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Bind(c.column, c.element.size());
        converter_->SetNull();
        ASSERT_TRUE(converter_->bSetFromTypedValue(c.value, &error_));
        EXPECT_EQ(Element(), c.element);
        EXPECT_EQ(Text(*converter_), c.text);
    }
}

TEST_F(ValueConverter, ARefusedValueChangesNothing) {
    const struct {
        eItemType column;
        uint32_t size;
        std::u16string_view text;
    } cases[] = {{IT_INT4, 4, u"12x"},
                 {IT_UINT1, 1, u"256"},
                 {IT_NUMERIC, 3, u"999.995"},
                 {IT_INT8, 4, u"1"},
                 {IT_DATETIME, 8, u"20230229"}};
    for (const auto& c : cases) {
        Bind(c.column, c.size);
        converter_->bGetTypedValue().MarkNull();
        EXPECT_FALSE(converter_->bSetFromWideText(c.text, &error_)) << c.column;
        EXPECT_EQ(nGetError(), ErrorId::TypeConversion);
        EXPECT_STREQ(WideToCodePage(kCodePageUtf8, error_.pGetItemName()).c_str(), "c");
        EXPECT_EQ(Element(), std::string(c.size, '#'));
        EXPECT_EQ(Text(*converter_), u"<NULL>");
    }
}

TEST_F(ValueConverter, NeverReadsPastAnElementThatOthersWrote) {
    Bind(IT_VARBINARY, 4);
    EXPECT_EQ(StringOf(converter_->GetValueBytes()), "##");
    Bind(IT_TEXT, 3);
    EXPECT_EQ(converter_->nGetTextLength(), 3u);
    Bind(IT_WTEXT, 5);
    EXPECT_EQ(Text(*converter_), u"\u2323\u2323");
    Bind(IT_WTEXT, 1);
    EXPECT_TRUE(converter_->bSetFromWideText(u"abc", &error_));
    EXPECT_TRUE(converter_->bIsNullOrEmpty());
}

TEST_F(ValueConverter, CutsUtf8BetweenCharacters) {
    runtime_.SetCodePage(kCodePageUtf8, 0);
    converter_ = MakeRef<CValueConverterOledb>(nullptr);
    Bind(IT_TEXT, 6);
    converter_->bSetFromWideText(u"a€€€", &error_);
    EXPECT_EQ(Element(), "a\xE2\x82\xAC\0\0"sv);
    converter_->bSetFromAnsiText("\xC3\xA9\xC3\xA9\xC3\xA9", &error_);
    EXPECT_EQ(Element(), "\xC3\xA9\xC3\xA9\0\0"sv);
}

TEST_F(ValueConverter, EncodesAnAsciiTextAsItsOwnBytes) {
    const struct {
        uint32_t codePage;
        std::u16string_view text;
        std::string_view element;
    } cases[] = {
        {kCodePageWestern, u"ab", "ab\0\0"sv},
        {kCodePageWestern, u"abcdef", "abc\0"sv},
        {kCodePageWestern, u"", "\0\0\0\0"sv},
        {kCodePageWestern, u"a\u00E9\u20AC", "a\xE9\x80\0"sv},
        {kCodePageUtf8, u"a\tb", "a\tb\0"sv},
        {kCodePageUtf8, u"a\u00E9", "a\xC3\xA9\0"sv},
        {kCodePageUtf8, u"\u007F\u0080", "\x7F\xC2\x80\0"sv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        runtime_.SetCodePage(c.codePage, 0);
        converter_ = MakeRef<CValueConverterOledb>(nullptr);
        Bind(IT_TEXT, 4);
        ASSERT_TRUE(converter_->bSetFromWideText(c.text, &error_));
        EXPECT_EQ(Element(), c.element);
    }
}

TEST_F(ValueConverter, WithNowhereToStoreItBecomesAHostValue) {
    for (ConverterState state : {ConverterState::Empty, ConverterState::BorrowedBytes, ConverterState::HostValue}) {
        converter_->Reset(state);
        EXPECT_TRUE(converter_->bSetFromWideText(u"abc", &error_));
        EXPECT_EQ(Text(*converter_), u"abc");
        converter_->Reset(state);
        EXPECT_TRUE(converter_->bSetInt4(5, &error_));
        EXPECT_EQ(Text(*converter_), u"5");
    }
}

// A result reads value after value through one converter, which stays prepared only while nothing changes its form.
TEST_F(ValueConverter, ARenewedHostValueStaysPreparedOnlyInTheFormThatItWasPreparedIn) {
    std::byte element[4];
    const struct {
        const char* since;
        std::function<void()> change;
        eHostType renewed;
        std::u16string_view read;
    } cases[] = {
        {"nothing", [] {}, HT_STRING, u"7"},
        {"nothing, but read as another type", [] {}, HT_BUFFER, u""},
        {"descriptions", [&] { converter_->SetDescriptions(Column(IT_WTEXT, 8).get(), nullptr); }, HT_STRING, u""},
        {"a buffer", [&] { converter_->bInitBorrowedBuffer(element, sizeof element); }, HT_STRING, u""},
        {"a copy of another converter",
         [&] {
             const auto other = MakeRef<CValueConverterOledb>(connection_.get());
             other->InitHostValue(HT_STRING);
             converter_->bAssignConverter(other.get(), &error_);
         },
         HT_STRING, u""},
        {"a host value with a length",
         [&] {
             converter_->InitHostValue(HT_STRING, 8);
             converter_->bPrepareValue(&error_);
         },
         HT_STRING, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.since);
        converter_->InitHostValue(HT_STRING);
        ASSERT_TRUE(converter_->bPrepareValue(&error_));
        ASSERT_TRUE(converter_->bSetFromWideText(u"last row", &error_));
        c.change();

        converter_->RenewHostValue(c.renewed);
        EXPECT_EQ(converter_->nGetState(), ConverterState::HostValue);
        EXPECT_EQ(converter_->nGetType(), c.renewed);
        EXPECT_EQ(converter_->pGetItemDesc(), nullptr);
        EXPECT_FALSE(converter_->bIsNull());
        EXPECT_TRUE(converter_->GetValueBytes().empty());
        // Only a prepared converter takes in what the data source delivered.
        *converter_->pGetVariant() = CVariant::FromInt32(7);
        ASSERT_TRUE(converter_->nFinishValue(nullptr, &error_));
        EXPECT_EQ(Text(*converter_), c.read);
    }
}

TEST_F(ValueConverter, AHostTextTakesTheTextOfANumberAndKeepsItsOwnWhenRefused) {
    const std::pair<CTypedValue, std::u16string_view> cases[] = {
        {-12, u"-12"}, {2.5, u"2.5"}, {CTypedValue::Of<int64_t>(HT_INT8, 1LL << 40), u"1099511627776"}};
    for (const auto& [value, text] : cases) {
        converter_->InitHostValue(HT_STRING);
        converter_->SetNull();
        ASSERT_TRUE(converter_->bSetFromTypedValue(value, &error_));
        EXPECT_EQ(converter_->bGetTypedValue().nGetTypeWord(), HT_STRING);
        EXPECT_EQ(converter_->bGetTypedValue().wideText(), text);
    }
    EXPECT_FALSE(converter_->bSetFromTypedValue(CTypedValue(HT_HOST_OBJECT_A), &error_));
    EXPECT_EQ(nGetError(), ErrorId::TypeConversion);
    EXPECT_EQ(converter_->bGetTypedValue().wideText(), u"1099511627776");

    const std::pair<std::function<bool()>, std::u16string_view> natives[] = {
        {[&] { return converter_->bSetInt4(-7, &error_); }, u"-7"},
        {[&] { return converter_->bSetUInt2(65535, &error_); }, u"65535"},
        {[&] { return converter_->bSetInt4(INT32_MIN, &error_); }, u"-2147483648"},
        {[&] { return converter_->bSetUInt4(UINT32_MAX, &error_); }, u"4294967295"},
        {[&] { return converter_->bSetInt2(-32768, &error_); }, u"-32768"},
        {[&] { return converter_->bSetUInt1(0, &error_); }, u"0"},
        {[&] { return converter_->bSetReal8(0.25, &error_); }, u"0.25"},
        {[&] { return converter_->bSetBoolean(true, &error_); }, u"1"}};
    for (const auto& [store, text] : natives) {
        converter_->SetNull();
        ASSERT_TRUE(store());
        EXPECT_EQ(converter_->bGetTypedValue().nGetTypeWord(), HT_STRING);
        EXPECT_EQ(converter_->bGetTypedValue().wideText(), text);
    }
}

TEST_F(ValueConverter, WritesADateTimeIntoTextByFormatNameOrBySize) {
    const std::pair<std::u16string_view, std::u16string_view> formats[] = {
        {u"DD-MM-YYYY HH24:MI:SS", u"29-02-2024 12:34:56"},
        {u"AAAA-MM-JJ HH:MM:SS.CCC", u"2024-02-29 12:34:56.789"},
        {u"YYYYMMDD HH24:MI:SS", u"20240229 12:34:56"},
        {u"YYYYMMDDHH24MISSFF", u"2024022912345678"},
        {u"other", u"20240229123456789"}};
    for (const auto& [name, text] : formats) {
        converter_->InitHostValue(HT_ANSI_STRING);
        converter_->SetDateTimeFormat(name);
        converter_->bSetFromTypedValue(ValueAs(HT_DATETIME, u"20240229123456789"), &error_);
        EXPECT_EQ(Text(*converter_), text);
    }
    for (std::u16string_view text : {u"1234", u"123456", u"12345678", u"123456789", u"20240229 123456"}) {
        Bind(IT_TEXT, text.size() + 1);
        for (int row = 0; row < 2; ++row) converter_->bSetDateTime({2024, 2, 0, 29, 12, 34, 56, 789}, &error_);
        EXPECT_EQ(Text(*converter_), text);
    }
}

TEST_F(ValueConverter, RetypingFitsATimeToItsColumn) {
    for (bool noPadding : {false, true}) {
        Bind(IT_TIME, 10);
        converter_->bSetFromAnsiText("1234", &error_);
        EXPECT_TRUE(converter_->bConvertToColumnType(IT_WTEXT, noPadding, &error_));
        EXPECT_EQ(converter_->bGetTypedValue().wideText(), noPadding ? u"1234" : u"123400000");
    }
}

TEST_F(ValueConverter, ACopyHasTheValueAndNotTheBuffer) {
    const auto copy = MakeRef<CValueConverter>(nullptr);
    Bind(IT_VARBINARY, 8);
    converter_->bSetFromText(BytesOf("a\0"sv));
    ASSERT_TRUE(copy->bAssignConverter(converter_.get(), &error_));
    EXPECT_TRUE(copy->bConvertersEqual(*converter_));
    converter_->SetNull();
    EXPECT_EQ(Text(*copy), u"a");
    EXPECT_EQ(copy->pGetColumnName(), u"c");
    ASSERT_TRUE(copy->bAssignConverter(converter_.get(), &error_));
    EXPECT_TRUE(copy->bIsNull());

    converter_->bInitOwnedBuffer(HT_ANSI_PTR, 8, &error_);
    converter_->bSetFromAnsiText("0123456789", &error_);
    ASSERT_TRUE(copy->bAssignConverter(converter_.get(), &error_));
    converter_->Reset(ConverterState::Empty);
    EXPECT_EQ(Text(*copy), u"0123456");
    EXPECT_EQ(connection_->nGetRefCount(), 1u);
}

TEST_F(ValueConverter, OnlyEqualValuesAreEqual) {
    const struct {
        CTypedValue value;
        int32_t order;  ///< of a bound 0 against the value
    } cases[] = {{0, 0}, {0.0, 0}, {256, -1}, {-1, 1}, {CTypedValue::Null(HT_INT4), 1}, {u"x", -1}};
    Bind(IT_INT4, 4);
    converter_->bSetInt4(0, &error_);
    EXPECT_TRUE(converter_->bIsNullOrZero());
    for (const auto& c : cases) {
        const auto other = MakeRef<CValueConverter>(nullptr);
        other->InitHostValue(c.value.nGetType());
        other->bSetFromTypedValue(c.value, &error_);
        EXPECT_EQ(converter_->nCompareConverters(*other), c.order) << &c - cases;
        EXPECT_EQ(bNullAwareEqual(other.get(), converter_.get()), c.order == 0);
    }
}

TEST_F(ValueConverter, AFileHoldsExactlyTheValue) {
    const CScratchFolder folder;
    const std::u16string path = folder.PathOf(u"value");
    for (const std::string& content : {std::string(), std::string("text"), std::string(40000, 'x') + "end"}) {
        converter_->InitHostValue(HT_ANSI_STRING);
        converter_->bSetFromAnsiText(content, &error_);
        ASSERT_TRUE(converter_->bSaveToFile(path, &error_));
        converter_->SetNull();
        ASSERT_TRUE(converter_->bLoadFromFile(path, /*asBuffer=*/true, &error_));
        EXPECT_EQ(converter_->bGetTypedValue().nGetTypeWord(), HT_BUFFER);
        EXPECT_EQ(StringOf(converter_->GetValueBytes()), content);
    }
    EXPECT_FALSE(converter_->bLoadFromFile(folder.PathOf(u"missing"), /*asBuffer=*/true, &error_));
    EXPECT_EQ(nGetError(), ErrorId::CannotOpen);
}

}  // namespace
}  // namespace korvan
