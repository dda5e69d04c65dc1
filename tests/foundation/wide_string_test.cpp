/*
 * Checks the wide string together with the text helpers around it: searching, case folding,
 * formatting, fixed and growing buffers, joining and path splitting. The cases lean on the edges,
 * such as positions past the end, null texts, a string given its own text and buffers that are too
 * small. Formatting goes mostly through one helper that also holds the length estimate against
 * what was written.
 */
#include "foundation/text/wide_string.h"

#include <gtest/gtest.h>

#include <utility>

#include "foundation/text/path_parts.h"
#include "foundation/text/plain_text.h"
#include "foundation/text/runtime_text.h"
#include "foundation/text/text_buffer.h"

namespace korvan {
namespace {

TEST(WideString, CutsPositionsAndCountsToItsEnd) {
    CWideString text = u"abc";
    EXPECT_EQ(text.Right(10), u"abc");
    EXPECT_EQ(text.Right(0), u"");
    EXPECT_EQ(text.Mid(4), u"");
    EXPECT_EQ(text.MidCount(1, 9), u"bc");
    EXPECT_EQ(text.wGetAt(3), 0);
    EXPECT_EQ(text.nFind(u"c", 9), kNotFound);
    text.Truncate(-1);
    // Truncate(-1) has left "abc" as it was; a count of 9 from position 2 removes just the c.
    text.Delete(2, 9);
    EXPECT_EQ(text, u"ab");
}

TEST(WideString, TakesNullAsEmptyAndLeavesTerminatorsOut) {
    const char16_t* const null = nullptr;
    CWideString text = null;
    text += null;
    text.AssignN(null, 3);
    EXPECT_TRUE(text == null);
    text.AssignMax(u"ab", 9);
    // The fifth character counted here is the literal's terminator, which must not enter the text.
    // The trim below takes the spaces but stops at the tab.
    text.AppendN(u"c\t  ", 5);
    text.AppendChar(0);
    text.TrimRight();
    EXPECT_EQ(text, u"abc\t");
}

TEST(WideString, MayBeGivenItsOwnText) {
    CWideString text = u"left;a text too long to be stored inline";
    text.Append(text);
    // The doubled text has three tokens, "left", "a text ... inlineleft" and "a text ... inline";
    // the last is written into the very string it is read from.
    ASSERT_TRUE(text.bGetToken(2, u";", text));
    text.Format(u"<%s>", text);
    EXPECT_EQ(text, u"<a text too long to be stored inline>");
}

TEST(WideString, FindsTokens) {
    const struct {
        std::u16string_view text, separator;
        size_t index;
        std::u16string_view token;
    } cases[] = {
        {u"a;b;c", u";", 1, u"b"}, {u"a;b;c", u";", 2, u"c"}, {u"a;b;c", u";", 3, u"none"}, {u"a;", u";", 1, u""},
        {u"", u";", 0, u"none"},   {u"a::b", u"::", 1, u"b"}, {u"ab", u"", 0, u"ab"},       {u"ab", u"", 1, u"none"},
    };
    for (const auto& c : cases) {
        // Stays "none" when no token is found, which tells that from an empty token, as "a;" has
        // at index 1.
        CWideString token = u"none";
        EXPECT_EQ(CWideString(c.text).bGetToken(c.index, c.separator, token), c.token != u"none");
        EXPECT_EQ(token.view(), c.token);
    }
}

TEST(PlainText, FindsAWordWhateverTheCaseOfAToZ) {
    using Case = std::pair<std::u16string_view, std::u16string_view>;
    for (const auto& [text, wanted] : {Case{u"SELECT a LiMiT 1", u"limit"}, Case{u"x", u""}}) {
        EXPECT_TRUE(bContainsAsciiNoCase(text, wanted));
    }
    // Only A to Z fold, so É and é differ; "credit_limi" ends before the wanted word does.
    for (const auto& [text, wanted] :
         {Case{u"credit_limi", u"LIMIT"}, Case{u"LIMIT", u"LIMITS"}, Case{u"", u"a"}, Case{u"É", u"é"}}) {
        EXPECT_FALSE(bContainsAsciiNoCase(text, wanted));
    }
}

TEST(RuntimeText, IgnoresCaseAndAccents) {
    CWideString text = u"\u00E9t\u00E9";
    EXPECT_TRUE(text.bEqualsNoCase(u"ETE"));
    EXPECT_FALSE(text.bEqualsNoCase(std::u16string_view(u"ETE", 2)));
    EXPECT_EQ(nCompareCharsNoCase(*pGetTextComparer(), u'\u00E9', u'E'), 0);
    EXPECT_EQ(MapTextInLocale(kFoldCaseAndAccents | kMapInRuntimeLocale, text),
              MapTextInLocale(kFoldCaseAndAccents, u"ETE"));
    text.ToUpper();
    EXPECT_EQ(text, u"\u00C9T\u00C9");

    const std::u16string lower(600, u'\u00E9'), upper(600, u'E');
    EXPECT_EQ(nHashNameNoCase(lower), nHashNameNoCase(upper));
    // The texts differ only in character 601, so long texts must be compared to their end.
    EXPECT_NE(nCompareNoCase(lower + u"a", upper + u"b"), 0);
}

void ExpectFormat(std::u16string_view expected, std::u16string_view format, FormatArguments arguments) {
    EXPECT_EQ(FormatTextV(format, arguments), expected);
    // The estimate may exceed the text's length but not fall short of it.
    EXPECT_GE(nFormatLength(format, arguments), expected.size());
}

TEST(Format, WritesEachArgumentByItsOwnType) {
    ExpectFormat(u"a|b|\u20AC|(null)|c%", u"%s|%s|%S|%s|%c%%",
                 {CWideString(u"a"), std::u16string_view(u"bX", 1), "\x80", static_cast<char16_t*>(nullptr), u'c'});
    // The * takes its width from the arguments; -3 means width 3, aligned left.
    ExpectFormat(u"        ab|x  |y  ", u"%10.2s|%-3s|%*s", {u"abcdef", u"x", -3, u"y"});
    ExpectFormat(u"007|-05|0A|+1", u"%03d|%03d|%02X|%+i", {7, -5, uint8_t{10}, 1});
    ExpectFormat(u"-2147467259|80004005", u"%d|%08X", {0x80004005u, static_cast<int32_t>(0x80004005)});
    // The argument's width counts, not the specifier's: 4294967296 under %u is not cut to 32 bits.
    ExpectFormat(u"-9223372036854775808|4294967295|4294967296", u"%I64d|%I64d|%u",
                 {INT64_MIN, UINT32_MAX, uint64_t{1} << 32});
    ExpectFormat(u"1.500000|-0.13", u"%f|%.*f", {1.5, 2, -0.126f});
    ExpectFormat(u"000000000000001F", u"%p", {reinterpret_cast<void*>(31)});
}

TEST(Format, WritesNothingForAMissingOrUnsuitableArgument) { ExpectFormat(u"||||", u"%s|%d|%n|%s|%", {5, u"text", 1}); }

TEST(Format, EstimatesNoLessThanItWrites) {
    EXPECT_EQ(nFormatLength(u"%d", {1}), 32u);
    EXPECT_EQ(nFormatLength(u"abc", {}), 6u);
    // A sign, 309 digits, the point and 400 decimals make 711 characters.
    EXPECT_GE(nFormatLength(u"%.400f", {-1e308}), FormatTextV(u"%.400f", {-1e308}).size());
}

TEST(FixedBuffer, IsNeverOverrunAndAlwaysTerminated) {
    char16_t out[4];
    EXPECT_EQ(nFormatText(out, u"%d", 1234), -1);
    EXPECT_EQ(TextView(out), u"123");
    EXPECT_EQ(nFormatText(out, u"%d", 1), 1);
    // Room is left for two characters between "1" and the terminator, so the c is lost.
    EXPECT_EQ(nAppendWideText(out, u"abc"), 2u);
    EXPECT_EQ(TextView(out), u"1ab");
    EXPECT_EQ(nCopyWideText({}, u"abc"), 0u);
}

TEST(TextBuffer, PadsOnlyPositiveNumbers) {
    const struct {
        int32_t value, width;
        std::string_view digits;
    } cases[] = {{7, 3, "007"}, {0, 3, "0"}, {-5, 3, "-5"}, {1234, 2, "12"}, {INT32_MIN, kNoWidth, "-2147483648"}};
    // A width also cuts: 1234 at width 2 keeps its first two digits. 0 and -5 are not padded to 3.
    for (const auto& c : cases) {
        CByteTextBuffer buffer;
        AppendInt(buffer, c.value, c.width);
        EXPECT_EQ(buffer, c.digits);
    }
    CWideTextBuffer wide;
    AppendInt64(wide, INT64_MIN);
    AppendBitsWide(wide, 5);
    EXPECT_EQ(wide, u"-922337203685477580800000101");
}

TEST(TextJoiner, CountsEmptyItems) {
    CTextJoiner joiner;
    // The leading empty item still earns a comma, so the joiner cannot tell the first item by its
    // text being empty.
    for (const char16_t* item : {u"", u"A", u"", u"B"}) joiner.AddJoinedItem(item);
    EXPECT_EQ(joiner.text(), u",A,,B");
}

TEST(PathParts, AreFoundWithEitherSeparator) {
    const std::u16string tooLong = std::u16string(255, u'd') + u"/a.txt";
    const struct {
        std::u16string_view path;
        size_t root, name;
        std::u16string_view directory, extension;
    } cases[] = {
        {u"C:\\data/a.tar.gz", 2, 5, u"C:\\data/", u".gz"},
        {u"\\\\server\\share\\v1.0\\file", 14, 4, u"\\\\server\\share\\v1.0\\", u""},
        {u"//server/share", 14, 5, u"//server/", u""},
        {u"\\\\server", 0, 6, u"\\\\", u""},
        {u"/a.b", 0, 1, u"/", u".b"},
        {u"", 0, 0, u"", u""},
        {tooLong, 0, 1, u"", u""},
    };
    for (const auto& c : cases) {
        // For C:\data/a.tar.gz the root is C:, the name a.tar and the extension .gz: only the last
        // dot splits, and a dot in a directory does not.
        EXPECT_EQ(nGetPathRootLength(c.path), c.root);
        EXPECT_EQ(nGetPathNameLength(c.path), c.name);
        EXPECT_EQ(GetPathDirectory(c.path), c.directory);
        EXPECT_EQ(GetPathExtension(c.path), c.extension);
    }
}

}  // namespace
}  // namespace korvan
