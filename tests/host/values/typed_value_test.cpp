#include "korvan/typed_value.h"

#include <memory>

#include "foundation/text/code_pages.h"
#include "foundation/text/host_string.h"
#include "korvan/numeric.h"
#include "support/value_cases.h"

namespace korvan {
namespace {

using namespace std::string_view_literals;
using TypedValue = RuntimeTest;

TEST_F(TypedValue, HasTheLayoutOfTheHost) {
    const auto value = CTypedValue::Of<uint32_t>(HT_UINT4, 0x04030201);
    const std::string bytes = StringOf(std::as_bytes(std::span(&value, 1)));
    EXPECT_EQ(bytes.substr(0, 4), "\0\0\0\0"sv);
    EXPECT_EQ(bytes.substr(12, 6), "\4\0\1\2\3\4"sv);
}

TEST_F(TypedValue, ChangingTheTypeStartsAfreshUnlessNothingChanges) {
    CTypedValue value = 7;
    ChangeValueType(value, HT_INT4);
    EXPECT_EQ(value.As<int32_t>(), 7);
    value.MarkNull();
    ChangeValueType(value, HT_INT4);
    EXPECT_EQ(value.nGetTypeWord(), HT_INT4);
    EXPECT_EQ(value.As<int32_t>(), 0);

    ChangeValueType(value, HT_INT8_SYNONYM);
    EXPECT_EQ(value.nGetType(), HT_INT8);
    ChangeValueType(value, HT_WIDE_TEXT);
    uint64_t size = 1;
    EXPECT_EQ(value.holder().nGetSize(size), kValueUntyped);
    EXPECT_EQ(size, 0u);

    EXPECT_EQ(CTypedValue(HT_TIME).ansiText(), "000000000");
    EXPECT_EQ(CTypedValue(HT_DATE_W).wideText(), u"");
    EXPECT_EQ(StringOf(CTypedValue(HT_BLOCK32).bytes()), std::string(32, '\0'));
}

// The sanitizer and the fixture watch for a byte read beyond the length and for what a holder fails to release.
TEST_F(TypedValue, EveryTypeSurvivesShortInputCopiesAndRetyping) {
    const auto input = std::make_unique<char[]>(2);
    input[0] = input[1] = '1';
    CTypedValue reused;
    for (uint16_t code = 0; code <= kTypeCodeMask; ++code) {
        CTypedValue value(eHostType{code}, input.get(), 2);
        reused = value;
        EXPECT_EQ(StringOf(reused.bytes()).size(), value.bytes().size()) << code;
        if (code != HT_DELEGATE) {
            EXPECT_EQ(StringOf(reused.bytes()), StringOf(value.bytes())) << code;
        }
        value.holder().nSetFromAnsiZ("");
        value.holder().nSetFromWideZ(u"x");
    }
}

TEST_F(TypedValue, SizesCountTheTerminatorOnlyInTheDataForm) {
    const struct {
        eHostType type;
        uint64_t native, data, text;
    } cases[] = {{HT_STRING, 8, 10, 8},      {HT_ANSI_STRING, 8, 5, 4}, {HT_ANSI_PTR, 8, 5, 4},
                 {HT_WSTRING_PTR, 8, 10, 8}, {HT_CHAR, 1, 1, 1},        {HT_WCHAR, 2, 2, 2},
                 {HT_DATE, 8, 9, 8},         {HT_TIME, 9, 10, 4},       {HT_DATE_W, 16, 18, 16},
                 {HT_TIME_W, 18, 20, 8},     {HT_BUFFER, 8, 4, 4},      {HT_NUMERIC, 8, 18, 18},
                 {HT_CURRENCY, 10, 10, 10}};
    for (const auto& c : cases) {
        CTypedValue value(c.type);
        value.holder().nSetFromAnsiZ("2024");
        uint64_t native = 0, data = 0, text = 0;
        value.holder().nGetSize(native);
        value.holder().nGetDataSize(data);
        value.holder().nGetTextSize(text);
        EXPECT_EQ(std::tuple(native, data, text), std::tuple(c.native, c.data, c.text)) << c.type;
    }
}

TEST_F(TypedValue, TextsOfTheOtherWidthAreConverted) {
    CTypedValue wide(HT_STRING), ansi(HT_ANSI_PTR), character(HT_WCHAR);
    wide.holder().nSetFromAnsiZ(
        "\x80"
        "5");
    EXPECT_EQ(wide.wideText(), u"€5");
    wide.holder().nSetFromAnsiCodePageZ(kCodePageUtf8, "\xF0\x9F\x98\x80");
    EXPECT_EQ(wide.wideText(), u"\U0001F600");
    ansi.holder().nSetFromWideZ(u"é€");
    EXPECT_EQ(ansi.ansiText(), "\xE9\x80");
    character.holder().nSetFromAnsiZ("xyz");
    EXPECT_EQ(character.wideText(), u"x");
}

TEST_F(TypedValue, ACopySharesAStringAndOwnsItsNumeric) {
    CTypedValue text(HT_STRING_A, u"ab", 4);
    text.SetFlags(kNullFlag | kHostFlag);
    CTypedValue copy = text;
    EXPECT_EQ(copy.nGetTypeWord(), HT_STRING | kNullFlag | kHostFlag);
    CHostString handle(u"old");
    copy.holder().nRead(&handle);
    EXPECT_EQ(nGetLiveStrings(), 1);
    copy.nAssignText(u"cd");
    EXPECT_EQ(text.wideText(), u"ab");
    EXPECT_EQ(handle.view(), u"ab");

    const CTypedValue number = ValueAs(HT_NUMERIC, u"1.5");
    copy = number;
    copy.As<INumeric*>()->Negate();
    EXPECT_EQ(TextOf(number), u"1.5");
    EXPECT_FALSE(copy.holder().bIsNotNegative());
}

TEST_F(TypedValue, AMoveHandsOverWhatTheValueOwnsAndReleasesWhatTheTargetHeld) {
    CTypedValue text(u"ab");
    text.MarkNull();
    CTypedValue target(u"old");
    MoveTypedValue(target, text);
    EXPECT_EQ(target.nGetTypeWord(), HT_STRING | kNullFlag);
    EXPECT_EQ(target.wideText(), u"ab");
    EXPECT_EQ(text.nGetTypeWord(), HT_NONE);
    EXPECT_EQ(nGetLiveStrings(), 1);
    MoveTypedValue(target, target);
    EXPECT_EQ(target.wideText(), u"ab");

    CTypedValue number = ValueAs(HT_NUMERIC, u"-2.5");
    MoveTypedValue(target, number);
    EXPECT_EQ(nGetLiveStrings(), 0);
    EXPECT_EQ(TextOf(target), u"-2.5");
    EXPECT_EQ(number.nGetType(), HT_NONE);
}

TEST_F(TypedValue, AnObjectIsCountedAndNeverMadeFromBytes) {
    struct Counted final : IHostObject {
        void AddRef() override { ++count; }
        void Release() override { --count; }
        int count = 0;
    } object;
    {
        CTypedValue value(HT_HOST_OBJECT_A);
        value.holder().nSetValue(static_cast<IHostObject*>(&object));
        EXPECT_EQ(value.holder().nSetFromAnsiZ("12345678"), kValueNotSupported);
        value.MarkNull();
        const CTypedValue copy = value;
        EXPECT_EQ(copy.nGetTypeWord(), HT_HOST_OBJECT_A);
        EXPECT_EQ(object.count, 2);
    }
    EXPECT_EQ(object.count, 0);
}

TEST_F(TypedValue, StepsTellWhenTheyLeaveTheRange) {
    const struct {
        eHostType type;
        const char16_t *from, *to;
        bool up;
        uint32_t code;
    } cases[] = {
        {HT_UINT1, u"255", u"0", true, kValueWrapped},
        {HT_UINT2, u"1", u"0", false, kValueDone},
        {HT_INT4, u"2147483647", u"-2147483648", true, kValueWrapped},
        {HT_UINT8, u"9223372036854775807", u"9223372036854775808", true, kValueWrapped},
        {HT_UINT8, u"0", u"18446744073709551615", false, kValueWrapped},
        {HT_REAL8, u"0.5", u"-0.5", false, kValueDone},
        {HT_CURRENCY, u"123456789012345678.123456", u"123456789012345679.123456", true, kValueDone},
        {HT_CURRENCY, u"604462909807314587.353087", u"604462909807314587.353087", true, kValueWrapped},
        {HT_BOOLEAN, u"1", u"1", true, kValueNotSupported},
    };
    for (const auto& c : cases) {
        CTypedValue value = ValueAs(c.type, c.from);
        EXPECT_EQ(c.up ? value.holder().nIncrement() : value.holder().nDecrement(), c.code) << c.type;
        EXPECT_EQ(TextOf(value), c.to);
    }
}

}  // namespace
}  // namespace korvan
