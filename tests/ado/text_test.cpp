// The UTF-8 below the COM objects, and the UTF-16 above them.
#include <gtest/gtest.h>

#include "standins/ado/backend/text.h"

namespace korvan::adostandin {
namespace {

// A broken sequence gives one replacement character, not one for each byte, and the next good
// character is kept: E2 82 followed by z becomes U+FFFD and z. Overlong forms and encoded
// surrogates are no UTF-8 either.
TEST(Utf16, IsMadeOfEveryCharacterAndReplacesWhatIsNoUtf8) {
    const struct {
        std::string_view utf8;
        std::u16string_view utf16;
    } cases[] = {
        {"", u""},
        {"Item 12", u"Item 12"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xE2\x82\xAC 5", u"\u20AC 5"},
        {"a\xF0\x9F\x98\x80z", u"a\U0001F600z"},
        {"\xFF", u"\uFFFD"},
        {"x\xC3", u"x\uFFFD"},
        {"\xE2\x82z", u"\uFFFDz"},
        {"\xC0\xAF", u"\uFFFD"},
        {"\xED\xA0\x80", u"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.utf8)));
        EXPECT_EQ(ToUtf16(c.utf8), c.utf16);
        // Runs the same cases through NewBstr, whose string the CBstr receives and then owns.
        CBstr bstr;
        *bstr.pReceive() = NewBstr(c.utf8);
        EXPECT_EQ(bstr.view(), c.utf16);
    }
}

}  // namespace
}  // namespace korvan::adostandin
