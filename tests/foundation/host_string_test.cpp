/*
 * Checks a counted text whose holders may share one buffer. One table of changes runs twice: on
 * shared and unshared strings, to see that another holder's text stays as it was, and with
 * allocations failing, to see the error come back. The other tests cover sizes out of range,
 * emptying, the flags in the buffer's header and code pages. Many changes read the string's own
 * text, so the old buffer must last until it has been read.
 */
#include "foundation/text/host_string.h"

#include <gtest/gtest.h>

#include "foundation/text/code_pages.h"
#include "korvan/services.h"
#include "support/runtime_test.h"

namespace korvan {
namespace {

using namespace std::literals;
using HostString = RuntimeTest;
using Change = int (*)(CHostString&);

// The header lies directly in front of the text, so index -1 reaches it; the string must therefore
// have a buffer.
HostStringHeader& HeaderOf(const CHostString& string) {
    return static_cast<HostStringHeader*>(string.pGetBuffer())[-1];
}

/// Each starts from "1,5", and wherever it takes a text it takes the string's own.
const struct {
    Change change;
    std::u16string_view result;
} kChanges[] = {
    {[](CHostString& s) { return s.nAssign(s.view().substr(1)); }, u",5"},
    {[](CHostString& s) { return s.nAppend(s.view().substr(1)); }, u"1,5,5"},
    {[](CHostString& s) { return bAppendHostString(s, s) ? 0 : runtime::kOutOfMemoryResult; }, u"1,51,5"},
    {[](CHostString& s) { return s.nFormat(u"%10.2s|%s", s.pGetText(), s.view()); }, u"        1,|1,5"},
    {[](CHostString& s) { return s.nReserve(1000); }, u"1,5"},
    {[](CHostString& s) { return ReplaceCommasWithPoints(s); }, u"1.5"},
    {[](CHostString& s) { return nSetHostBytes(s, s.pGetText() + 2, 2); }, u"5"},
    {[](CHostString& s) { return nSetHostLength(s, 4); }, u"1,"},
    {[](CHostString& s) { return nSetHostWideText(s, s.view()); }, u"1,5"},
    {[](CHostString& s) { return nSetHostWideFromAnsi(s, s.bytes().substr(0, 1), kCodePageWestern); }, u"1"},
};

TEST_F(HostString, IsChangedWithoutTouchingAnotherHolder) {
    for (const auto& c : kChanges) {
        for (bool isShared : {false, true}) {
            SCOPED_TRACE(testing::Message() << &c - kChanges << (isShared ? " shared" : ""));
            CHostString string(u"1,5");
            // Sharing gives the two strings one buffer; the unshared round builds a second one
            // with the same text.
            const CHostString other = isShared ? string : CHostString(u"1,5");
            EXPECT_EQ(c.change(string), 0);
            EXPECT_EQ(string.view(), c.result);
            // Compared as a zero-terminated text: without a terminator at the new end it would
            // read on past the view.
            EXPECT_EQ(string.pGetText(), c.result) << "not terminated";
            EXPECT_EQ(other.view(), u"1,5");
            // A count of 1 shows that the changed string gave up its share.
            EXPECT_EQ(HeaderOf(other).count, 1u);
        }
    }
}

TEST_F(HostString, AnswersTheServicesErrorAndLeaksNothing) {
    for (const auto& c : kChanges) {
        const CHostString other(u"1,5");
        // Shared on purpose: even a change that shortens the text then needs a buffer of its own,
        // and so an allocation that can fail.
        CHostString string = other;
        runtime_.FailAllocationsAfter(0);
        EXPECT_EQ(c.change(string), runtime::kOutOfMemoryResult) << &c - kChanges;
        runtime_.nAllowAllocations();
        EXPECT_EQ(other.view(), u"1,5");
    }

    CHostString unshared(u"kept");
    runtime_.FailAllocationsAfter(0);
    EXPECT_EQ(unshared.nAppend(std::u16string(100, u'x')), runtime::kOutOfMemoryResult);
    EXPECT_EQ(unshared.view(), u"kept");
}

TEST_F(HostString, RefusesASizeOutOfRangeAndKeepsItsText) {
    // Only one character stands behind these lengths, so the refusal has to come before the text
    // is read. The append asks for kTooLong - 4 because the 4 characters of "kept" bring it back
    // to kTooLong.
    constexpr size_t kTooLong = 0x7fffff00;
    CHostString string(u"kept");
    EXPECT_EQ(string.nAssign({u"x", kTooLong}), 108);
    EXPECT_EQ(string.nAppend({u"x", kTooLong - 4}), 108);
    EXPECT_EQ(string.nReserve(-1), 108);
    EXPECT_EQ(nSetHostBytes(string, "x", kTooLong), 108);
    EXPECT_EQ(nSetHostLength(string, kTooLong), 108);
    EXPECT_EQ(string.view(), u"kept");
}

TEST_F(HostString, BecomesNullWhenEmptied) {
    const Change emptying[] = {
        [](CHostString& s) { return s.nAssign(u""); },
        [](CHostString& s) { return s.nFormat(u"%s", u""); },
        [](CHostString& s) { return s.nReserve(0); },
        [](CHostString& s) { return nSetHostLength(s, 0); },
        [](CHostString& s) { return nSetHostAnsiFromWide(s, u"", kCodePageWestern); },
        [](CHostString& s) {
            SetHostStringFromText(s, nullptr);
            return 0;
        },
    };
    const CHostString other(u"text");
    for (Change change : emptying) {
        CHostString string = other;
        EXPECT_EQ(change(string), 0);
        EXPECT_TRUE(string.bIsNull());
    }
}

TEST_F(HostString, PassesTheRuntimesFlagsOnButForTheFirst) {
    const CHostString other(u"ab");
    HeaderOf(other).flags = 0b101;
    CHostString string;
    // Appending to an empty string takes over the other's buffer instead of copying it.
    ASSERT_TRUE(bAppendHostString(string, other));
    EXPECT_EQ(string.pGetBuffer(), other.pGetBuffer());

    string.nReserve(8);
    string.nAssign(u"cd");
    EXPECT_EQ(HeaderOf(string).flags, 0b101u);
    // Append clears bit 0 and keeps the rest, 0b101 to 0b100, while the reserve and the assign
    // before it kept both.
    string.nAppend(u"e");
    EXPECT_EQ(HeaderOf(string).flags, 0b100u);
}

TEST_F(HostString, ConvertsBetweenCodePages) {
    CHostString string;
    EXPECT_EQ(nSetHostAnsiFromWide(string, u"\u20AC\u00E9", kCodePageUtf8), 0);
    EXPECT_EQ(nSetHostAnsiFromUtf8(string, string.bytes(), kCodePageWestern), 0);
    // Reads two bytes past the text's two, because a byte text too ends in two zero bytes.
    EXPECT_EQ(std::string_view(string.bytes().data(), 4), "\x80\xE9\0\0"sv);
    EXPECT_EQ(nSetHostWideFromAnsi(string, string.bytes(), kCodePageWestern), 0);
    EXPECT_EQ(string.view(), u"\u20AC\u00E9");

    constexpr uint32_t kNoSuchPage = 7;
    // Unlike a refused size, an unknown page leaves the string empty.
    EXPECT_EQ(nSetHostAnsiFromWide(string, u"a", kNoSuchPage), 105);
    EXPECT_TRUE(string.empty());
}

}  // namespace
}  // namespace korvan
