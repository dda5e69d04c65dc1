/*
 * Pins down the wide printf and scanf functions and FormatMessageW, mostly by comparing whole
 * output strings. The printf and scanf tests call their functions directly, while Message wraps
 * the allocating form of FormatMessageW and turns a failure into a fixed text. Tables hold the
 * ordinary cases, and separate checks cover short buffers, early mismatches and unknown error
 * codes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/com.h"
#include "platform/wide_printf.h"

namespace korvan {
namespace {

TEST(WidePrintf, FollowsTheLegacyConventions) {
    // In these wide formats %s takes wide text and %S or %hs takes bytes. %hd keeps the low 16
    // bits, so 0x1FFFF prints as -1. A negative * width aligns left. 2.675 prints as 2.67 because
    // the nearest double lies just below it. %n uses up its argument and prints nothing, and a
    // lone % at the end is dropped.
    const std::pair<std::u16string, std::u16string_view> cases[] = {
        {FormatWide(u"%s %S %hs %ls %c%C", u"é", "\x80", "b", u"c", u'中', 'z'), u"é € b c 中z"},
        {FormatWide(u"[%10.2s|%-4s|%s]", u"abcdef", u"a", nullptr), u"[        ab|a   |(null)]"},
        {FormatWide(u"%I64d %llu %ld %hd", INT64_MIN, UINT64_MAX, -1, 0x1FFFF),
         u"-9223372036854775808 18446744073709551615 -1 -1"},
        {FormatWide(u"%05d %+d %.3d %08X %#x %*d|", -42, 1, 7, 0xBEEF, 255, -3, 1), u"-0042 +1 007 0000BEEF 0xff 1  |"},
        {FormatWide(u"%.2f %8.3f %g %.15G %e", 2.675, -1.5, 1e-5, 1e20, 12.5),
         u"2.67   -1.500 1e-05 1E+20 1.250000e+01"},
        {FormatWide(u"%p %n%d%% %", reinterpret_cast<void*>(0xAB), nullptr, 5), u"00000000000000AB 5% "},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
    EXPECT_EQ(FormatWide(u"%300d", 1), std::u16string(299, u' ') + u"1");
}

TEST(WidePrintf, StaysInItsBufferAndAnswersTheWholeLength) {
    char16_t text[] = u"#####";
    // The answer is the length without the limit: one letter plus 2000000000 characters. Only a,
    // two blanks and the terminator fit into 4, and the # after them must stay.
    EXPECT_EQ(nFormatWide(text, 4, u"a%2000000000d", 1), 2000000001u);
    EXPECT_EQ(std::u16string_view(text, 5), std::u16string_view(u"a  \0#", 5));
}

TEST(WideScanf, ReadsFieldsUntilOneDoesNotMatch) {
    int year = 0, hex = 0;
    int16_t month = 0;
    int64_t big = 0;
    double real = 0;
    char16_t word[4];
    // 202402 is split by the widths into 2024 and 2. %*s skips a word without counting it, so six
    // fields are stored. %3s writes three characters and a terminator, which fills word exactly.
    EXPECT_EQ(nScanWide(u"202402 -9000000000,ff 1.5e1 skip abcd", u"%4d%2hd%I64d,%x%lf%*s%3s", &year, &month, &big,
                        &hex, &real, word),
              6);
    EXPECT_EQ(std::tuple(year, month, big, hex, real), std::tuple(2024, 2, -9000000000, 255, 15.0));
    EXPECT_EQ(std::u16string_view(word), u"abc");
    EXPECT_EQ(nScanWide(u"1:x", u"%d:%d", &year, &hex), 1);
    // Input that ends before the first field gives -1 rather than 0.
    EXPECT_EQ(nScanWide(u" ", u"%d", &year), -1);
}

// With the allocate flag the buffer argument is really the address of a pointer, hence the cast.
// The text is copied before LocalFree releases the buffer.
std::u16string Message(DWORD flags, const char16_t* source, DWORD id, const std::vector<DWORD_PTR>& arguments = {}) {
    char16_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(flags | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_ARGUMENT_ARRAY, source, id,
                       LANG_USER_DEFAULT, reinterpret_cast<char16_t*>(&buffer), 0, arguments.data());
    const std::u16string text = length ? std::u16string(buffer, length) : u"<failed>";
    LocalFree(buffer);
    return text;
}

TEST(FormatMessageCall, FillsInsertsFromAnArray) {
    const std::vector<DWORD_PTR> arguments = {reinterpret_cast<DWORD_PTR>(u"%2"), 42, 7};
    // Inserted text is not expanded again: the first argument is itself %2 and comes out
    // unchanged. A bare \n becomes \r\n, and %0 ends the message there.
    const std::pair<const char16_t*, std::u16string_view> cases[] = {
        {u"%2!d! <%1> %2!04X! %1!s!", u"42 <%2> 002A %2"},
        {u"a%nb\nc\r\nd%t100%%%.%0 never", u"a\r\nb\r\nc\r\nd\t100%."},
        {u"%2!d", u"<failed>"},
        {u"ends in %", u"<failed>"},
    };
    for (const auto& [source, text] : cases) EXPECT_EQ(Message(FORMAT_MESSAGE_FROM_STRING, source, 0, arguments), text);
    // Ignoring inserts leaves %1!d! as it stands, but %n is still turned into a line break.
    EXPECT_EQ(Message(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_IGNORE_INSERTS, u"%1!d!%n", 0), u"%1!d!\r\n");
}

TEST(FormatMessageCall, KnowsTheSystemsErrors) {
    constexpr DWORD kFlags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    EXPECT_TRUE(Message(kFlags, nullptr, ERROR_FILE_NOT_FOUND).ends_with(u"not found.\r\n"));
    // E_ACCESSDENIED is an HRESULT that wraps the Win32 code, so both must give the same message.
    EXPECT_EQ(Message(kFlags, nullptr, E_ACCESSDENIED), Message(kFlags, nullptr, ERROR_ACCESS_DENIED));
    EXPECT_EQ(Message(kFlags, nullptr, 0x2FFF1234), u"<failed>");
}

}  // namespace
}  // namespace korvan
