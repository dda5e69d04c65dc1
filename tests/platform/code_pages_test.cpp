/*
 * Checks conversion between UTF-16 and byte code pages in both directions, with the error paths.
 * Decode and Encode follow the usual two calls: one with no buffer to learn the length, one to
 * fill a string of that size. The tests use them for content and call the functions directly where
 * a return value, the last error or a short buffer matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"

namespace korvan {
namespace {

std::u16string Decode(UINT page, std::string_view bytes) {
    // The # filler would show up in the text if the second call wrote less than the first one
    // promised.
    std::u16string text(MultiByteToWideChar(page, 0, bytes.data(), bytes.size(), nullptr, 0), u'#');
    EXPECT_EQ(MultiByteToWideChar(page, 0, bytes.data(), bytes.size(), text.data(), text.size()), int(text.size()));
    return text;
}

// Leave usedDefault null for CP_UTF8, which does not accept it.
std::string Encode(UINT page, std::u16string_view text, DWORD flags = 0, BOOL* usedDefault = nullptr) {
    std::string bytes(WideCharToMultiByte(page, flags, text.data(), text.size(), nullptr, 0, nullptr, nullptr), '#');
    WideCharToMultiByte(page, flags, text.data(), text.size(), bytes.data(), bytes.size(), nullptr, usedDefault);
    return bytes;
}

TEST(CodePageCalls, ConvertEveryPageBothWays) {
    // Some rows are traps. In 932 the second byte of 表 equals a backslash, and a real backslash
    // follows it. In 1252 the unassigned byte 81 maps to U+0081 and back. In 1255 and 1258
    // combining marks stay separate characters. Split literals keep the letter a out of the hex
    // escape before it.
    const struct {
        UINT page;
        std::u16string_view text;
        std::string_view bytes;
    } cases[] = {
        {CP_UTF8, u"more than a block of ASCII é€😀 and more ASCII", "more than a block of ASCII é€😀 and more ASCII"},
        {CP_SYMBOL, u"\x1F\xF041", "\x1F\x41"},
        {874, u"ก", "\xA1"},
        {932, u"表\\ｱ∵", "\x95\x5C\\\xB1\x81\xE6"},
        {936, u"中a",
         "\xD6\xD0"
         "a"},
        {949, u"한", "\xC7\xD1"},
        {950, u"中", "\xA4\xA4"},
        {1250, u"Ł", "\xA3"},
        {1251, u"Я", "\xDF"},
        {1252, u"€é\x81", "\x80\xE9\x81"},
        {1253, u"Ω", "\xD9"},
        {1254, u"ğ", "\xF0"},
        {1255, u"א\u05B7", "\xE0\xC7"},
        {1256, u"ع", "\xDA"},
        {1257, u"ā", "\xE2"},
        {1258, u"ơa\u0301",
         "\xF5"
         "a\xEC"},
        {1361, u"한", "\xD0\x65"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.page, c.bytes), c.text) << c.page;
        EXPECT_EQ(Encode(c.page, c.text), c.bytes) << c.page;
    }
}

TEST(CodePageCalls, ReplaceBrokenTextOrRefuseIt) {
    // A cut-off sequence gives one U+FFFD however many bytes it has, so E2 82 gives one. C0 can
    // never begin a character, so C0 AF gives two.
    const struct {
        std::string_view bytes;
        std::u16string_view text;
    } cases[] = {
        {"a\x80z", u"a\uFFFDz"},       {"a\xE2\x82z", u"a\uFFFDz"}, {"a\xF0\x9F\x98", u"a\uFFFD"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"}, {"\xFFz", u"\uFFFDz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(CP_UTF8, c.bytes), c.text);
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.bytes.data(), c.bytes.size(), nullptr, 0), 0);
        EXPECT_EQ(LONG(GetLastError()), ERROR_NO_UNICODE_TRANSLATION);
    }
    // Surrogates without a partner are replaced as well, here one at either end.
    EXPECT_EQ(Encode(CP_UTF8, u"\xDC00z\xD800"), "\uFFFDz\uFFFD");
    // 95 is a lead byte with nothing after it.
    EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, "a\x95", 2, nullptr, 0), 0);
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "a", 1, nullptr, 0), 0);
}

TEST(CodePageCalls, TellWhenACharacterDoesNotFit) {
    // Starting from TRUE proves that the call writes FALSE. A best-fit letter such as A for Ā does
    // not count as the default character; with best fit switched off, ? does.
    BOOL usedDefault = TRUE;
    EXPECT_EQ(Encode(1252, u"ĀŁ", 0, &usedDefault), "AL");
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(Encode(1252, u"Āé中", WC_NO_BEST_FIT_CHARS, &usedDefault), "?\xE9?");
    EXPECT_TRUE(usedDefault);
}

TEST(CodePageCalls, FillAShortBufferAndFail) {
    for (UINT page : {UINT{1252}, UINT{CP_UTF8}}) {
        // A length of -1 means the text ends at its zero, which is counted too: abc gives 4.
        EXPECT_EQ(MultiByteToWideChar(page, 0, "abc", -1, nullptr, 0), 4);
        // The buffer has 11 characters but the call is told 10. The ten are filled, without a
        // terminator, and the last # must survive.
        std::u16string text(11, u'#');
        EXPECT_EQ(MultiByteToWideChar(page, 0, "0123456789abcdefghij", -1, text.data(), 10), 0);
        EXPECT_EQ(LONG(GetLastError()), ERROR_INSUFFICIENT_BUFFER);
        EXPECT_EQ(text, u"0123456789#");
        std::string bytes(11, '#');
        EXPECT_EQ(WideCharToMultiByte(page, 0, u"0123456789abcdefghij", -1, bytes.data(), 10, nullptr, nullptr), 0);
        EXPECT_EQ(bytes, "0123456789#");
    }
}

}  // namespace
}  // namespace korvan
