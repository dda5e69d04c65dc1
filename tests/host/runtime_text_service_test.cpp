// The driver hashes a name by its mapping and compares it by the comparison, so the two must agree.
#include <gtest/gtest.h>

#include <string>

#include "foundation/runtime_services.h"

namespace korvan {
namespace {

std::u16string Mapped(const char16_t* text) {
    char16_t out[32];
    return {out, static_cast<size_t>(gTextService->nMapText(kLocaleFrench, kFoldCaseAndAccents, text, -1, out, 32))};
}

TEST(RuntimeTextService, MapsAlikeExactlyTheTextsThatCompareEqual) {
    const struct {
        const char16_t *a, *b;
        int32_t order;
    } cases[] = {
        {u"Société", u"SOCIETE", 0},
        {u"e\u0301", u"É", 0},
        {u"Łódź", u"łODZ", 0},
        {u"οδός", u"ΟΔΟΣ", 0},
        {u"да", u"ДА", 0},
        {u"ab", u"ABC", -1},
        {u"é", u"D", 1},
        {u"×", u"÷", -1},
        {u"Stock_2", u"sTOCK_2", 0},
        {u"[", u"a", 1},
        {u"@", u"a", -1},
        {u"{", u"Z", 1},
        {u"`", u"A", 1},
        {u"Zé", u"zE", 0},
        {u"a\u0301b", u"AB", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gTextService->nCompare(kLocaleUserDefault, kFoldCaseAndAccents, c.a, -1, c.b, -1), c.order);
        EXPECT_EQ(Mapped(c.a) == Mapped(c.b), c.order == 0);
    }
}

}  // namespace
}  // namespace korvan
