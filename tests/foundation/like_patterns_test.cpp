/*
 * Checks three rewritings of the text of LIKE patterns: doubling or adding escapes as options ask,
 * undoing quote escapes in place, and turning a general escape character into a dialect's own
 * spelling of a literal wildcard.
 */
#include "foundation/text/like_patterns.h"

#include <gtest/gtest.h>

namespace korvan {
namespace {

TEST(LikePattern, IsEscapedAsTheOptionsAsk) {
    const struct {
        std::u16string_view pattern;
        char16_t escape;
        Flags<PatternEscape> options;
        std::u16string_view escaped;
    } cases[] = {
        {uR"(a\%b\c'%\\\)", u'\\', {}, uR"(a\%b\\c'%\\\\)"},
        {u"50% it's a_b", u'\\', kEscapeEverything, uR"(50\% it''s a\_b)"},
        {uR"(\% \_ \\ \')", u'\\', kEscapeEverything, uR"(\\\% \\\_ \\\\ \\'')"},
        {uR"(\% \_)", u'\\', PatternEscape::EscapeEscapedPercent, uR"(\\% \_)"},
        {uR"(\% %)", u'\\', PatternEscape::EscapePercent, uR"(\% \%)"},
        {uR"(\!%!)", u'!', kEscapeEverything, uR"(\\!!!%!!)"},
        {u"a'b''c'%'", u'\'', {}, u"a''b''c'%''"},
    };
    // Without options an existing \% pair stays, while a lone escape is doubled: \c becomes \\c.
    for (const auto& c : cases) EXPECT_EQ(EscapePatternWide(c.pattern, c.escape, c.options), c.escaped);
    EXPECT_EQ(EscapePatternAnsi(R"(\_\a'\)", '\\'), R"(\_\\a'\\)");
}

TEST(LikePattern, LosesOneOfEachQuotePair) {
    const std::pair<std::string, std::string_view> cases[] = {
        {"it''s", "it's"}, {R"(it\'s)", "it's"}, {"'", "'"}, {"''''", "''"}, {R"(\'')", R"(\')"}, {"", ""},
    };
    // Taken by copy, since the function edits its text in place.
    for (auto [text, unescaped] : cases) {
        UnescapeQuotes(text);
        EXPECT_EQ(text, unescaped);
    }
}

TEST(LikePattern, TakesADialectsLiteralWildcards) {
    EXPECT_EQ(TranslateLikeEscapes(uR"(a\%b\_c\\%d\e\)", {u"[", u"%", u"]"}, {u"<", u"?", u">"}, u'\\'),
              uR"(a[%]b<?>c\%d\e\)");
    // The last argument is what an escaped escape becomes, here [[ to [[].
    EXPECT_EQ(TranslateLikeEscapes(u"a[%[[[_", {u"[", u"%", u"]"}, {u"[", u"_", u"]"}, u'[', u"[[]"), u"a[%][[][_]");
}

}  // namespace
}  // namespace korvan
