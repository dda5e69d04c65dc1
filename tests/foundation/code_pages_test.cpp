/*
 * Checks text conversion between code pages and Unicode encodings, and the reading of numbers from
 * text. The conversions run from UTF-16 and from UTF-8 to a page and back, against the same
 * expected bytes, so both routes must agree. Further tests cover short buffers, broken input and
 * characters a page lacks. The number tests pin down where reading stops and what happens at the
 * limits.
 */
#include "foundation/text/code_pages.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/text/number_text.h"
#include "foundation/text/text_buffer.h"

namespace korvan {
namespace {

using namespace std::literals;

constexpr uint32_t kJapanese = 932;
constexpr uint32_t kGreek = 1253;

TEST(CodePages, ConvertBothWaysDirectlyAndThroughUtf8) {
    const struct {
        // Holds charset numbers such as 204 as well as code page numbers such as 65001;
        // nCodePageOfCharset accepts both.
        uint32_t charset;
        std::u16string_view text;
        // Rows with zero bytes use the sv suffix, because a view made from a plain literal ends at
        // the first zero and would keep just the A.
        std::string_view bytes, utf8;
    } cases[] = {
        {0, u"a\u20AC\u00E9z", "a\x80\xE9z", "a\xE2\x82\xAC\xC3\xA9z"},
        {204, u"\u0416", "\xC6", "\xD0\x96"},
        // The second byte of this character is the backslash.
        {128, u"\u8868x", "\x95\\x", "\xE8\xA1\xA8x"},
        {10, u"A\u0416", "A\0\x16\x04"sv, "A\xD0\x96"},
        {1201, u"A\u0416", "\0A\x04\x16"sv, "A\xD0\x96"},
        {12000, u"A\U0001F600", "A\0\0\0\0\xF6\x01\0"sv, "A\xF0\x9F\x98\x80"},
        {65001, u"\U0001F600", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        const uint32_t page = nCodePageOfCharset(c.charset);
        EXPECT_EQ(WideToCodePage(page, c.text), c.bytes);
        EXPECT_EQ(CodePageToWide(page, c.bytes), c.text);
        EXPECT_TRUE(bFitsCodePage(c.text, page));

        char out[16];
        EXPECT_EQ(std::string_view(out, nUtf8ToCodePage(page, c.utf8, out)), c.bytes);
        // Without an output buffer the call returns the size that is needed.
        EXPECT_EQ(nUtf8ToCodePage(page, c.utf8), c.bytes.size());
        EXPECT_EQ(std::string_view(out, nCodePageToUtf8(page, c.bytes, out)), c.utf8);
        CByteTextBuffer buffer;
        AppendCodePageAsUtf8(buffer, c.bytes, page);
        EXPECT_EQ(buffer, c.utf8);
    }
}

TEST(CodePages, OwnWesternTableAgreesWithTheSystem) {
    std::string bytes;
    // Includes the zero byte, so both conversions must go by length and not stop at a terminator.
    for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
    std::u16string bySystem;
    ASSERT_TRUE(bMultiByteToWideAlloc(bytes, kCodePageWestern, bySystem));
    EXPECT_EQ(CodePageToWide(kCodePageWestern, bytes), bySystem);
}

TEST(CodePages, ShortBufferNeverGetsHalfACharacter) {
    // The filler shows what gets written: after a shorter result the rest of the buffer is set to
    // zeros.
    std::string out = "####";
    EXPECT_EQ(nUtf8ToCodePage(kCodePageWestern, "ab", out), 2u);
    EXPECT_EQ(out, "ab\0\0"sv);
    EXPECT_EQ(nUtf8ToCodePage(kCodePageWestern, "abcd\xC3\xA9", out), 4u);
    // A character of several bytes that does not fit gives 0 instead of a cut result. Here the
    // text needs five bytes in UTF-8, and the Japanese one below needs five as well, against a
    // buffer of four.
    EXPECT_EQ(nCodePageToUtf8(kCodePageWestern, "abc\xE9", out), 0u);
    EXPECT_EQ(nUtf8ToCodePage(kJapanese, "abc\xE8\xA1\xA8", out), 0u);
    EXPECT_EQ(nUtf8ToCodePage(kCodePageUtf8, "ab\xC3\xA9", out), 2u);
    EXPECT_EQ(out, "ab\0\0"sv);

    char16_t units[2];
    // The second character needs a surrogate pair, but one unit is left, so it is omitted whole.
    EXPECT_EQ(nUtf32ToUtf16(U"\uFFFF\U0001F600", units), 1u);
    EXPECT_EQ(nWideCharToAnsi(u'\u8868', '#', kJapanese), '#');
}

TEST(CodePages, BrokenInputIsReplacedOrRefused) {
    constexpr uint32_t kNoSuchPage = 7;
    // Unpaired surrogates must survive the way through UTF-32 unchanged.
    const std::u16string unpaired = {0xDC00, u'a', 0xD800};
    EXPECT_EQ(CodePageToWide(kCodePageUtf32, WideToCodePage(kCodePageUtf32, unpaired)), unpaired);
    // Little-endian 0x110000, one above the highest code point.
    EXPECT_EQ(CodePageToWide(kCodePageUtf32, "\0\0\x11\0"sv), u"\uFFFD");
    // The odd third byte is half a unit and is dropped.
    EXPECT_EQ(CodePageToWide(kCodePageUtf16, "a\0b"sv), u"a");
    EXPECT_EQ(CodePageToWide(kCodePageUtf8, "a\xFFz"), u"a\uFFFDz");

    std::string bytes = "old";
    EXPECT_FALSE(bWideToMultiByteAlloc(u"a", kNoSuchPage, bytes));
    EXPECT_EQ(bytes, "");
    // Empty output also occurs on success, so a caller must go by the result and not by the
    // string.
    EXPECT_TRUE(bWideToMultiByteAlloc(u"", kCodePageWestern, bytes));
}

TEST(CodePages, ALookAlikeDoesNotFit) {
    // System conversion may turn alpha into a plain a, which must not count as fitting.
    EXPECT_FALSE(bFitsCodePage(u"a\u03B1", kCodePageWestern));
    EXPECT_FALSE(bFitsCodePage(u"\u0100", kCodePageWestern));
    // A question mark in the text itself must not be mistaken for a replacement character.
    EXPECT_TRUE(bFitsCodePage(u"a\u03B1?", kGreek));
}

// Reading stops at the first character that cannot continue the number, so 1,5 gives 1. The letter
// D also starts an exponent: 25D-1 is 2.5. Overflow gives infinity and underflow zero.
TEST(NumberText, ReadsOnlyDecimalReals) {
    const struct {
        std::u16string_view text;
        double value;
    } cases[] = {
        {u" \t-12.5x", -12.5}, {u"+.5", 0.5}, {u"1.5d3", 1500}, {u"25D-1", 2.5}, {u"3 days", 3},       {u"1,5", 1},
        {u"INF", 0},           {u"0x10", 0},  {u"+-1", 0},      {u"", 0},        {u"1e999", HUGE_VAL}, {u"1e-999", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(dTextToDouble(c.text), c.value) << &c - cases;
}

TEST(NumberText, ReadsIntegersUpToTheirLimits) {
    EXPECT_EQ(nTextToInt64(u"-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(nTextToInt64(u"99999999999999999999999"), INT64_MAX);
    // Values out of range stop at the nearest limit instead of wrapping around.
    EXPECT_EQ(nTextToInt(u" -3000000000"), INT32_MIN);
}

TEST(NumberText, CountsMissingDigitsAsZerosWhenAllowed) {
    EXPECT_EQ(nParseDigits(u"12", 0, 4, true), 1200);
    EXPECT_EQ(nParseDigits(u"12", 0, 4, false), 0);
    EXPECT_EQ(nParseDigits(u"12", 2, 2, true), 0);
    // Two digits are left from position 6, so 07 is read as 070.
    EXPECT_EQ(nParseDigitsA("12304507", 6, 3, true), 70);
    EXPECT_EQ(nParseDigitsA("12304507", 2, 2, false), 30);
}

}  // namespace
}  // namespace korvan
