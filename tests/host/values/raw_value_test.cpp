#include "host/values/raw_value.h"

#include "support/value_cases.h"

namespace korvan {
namespace {

using namespace std::string_view_literals;
using KeyImage = RuntimeTest;

std::string ImageOf(const CTypedValue& value, eHostType type, size_t size) {
    std::vector<std::byte> image(size, std::byte{0xEE});
    nWriteValueAsRaw(value, image, type, 30, 8);
    return StringOf(image);
}

TEST_F(KeyImage, SortsAsTheValuesDo) {
    const struct {
        eHostType type;
        std::vector<const char16_t*> ascending;
    } cases[] = {
        {HT_BOOLEAN, {u"0", u"1"}},
        {HT_INT1, {u"-128", u"-1", u"0", u"127"}},
        {HT_INT2, {u"-32768", u"-1", u"255", u"256"}},
        {HT_INT4, {u"-2147483648", u"-1", u"255", u"256", u"2147483647"}},
        {HT_INT8, {u"-9223372036854775808", u"-1", u"255", u"4294967296"}},
        {HT_SCALAR8, {u"-1", u"0", u"4294967296"}},
        {HT_UINT1, {u"0", u"127", u"128"}},
        {HT_UINT2, {u"255", u"256", u"65535"}},
        {HT_UINT4, {u"255", u"256", u"4294967295"}},
        {HT_UINT8, {u"255", u"4294967296", u"18446744073709551615"}},
        {HT_REAL4, {u"-3e38", u"-1", u"-1e-30", u"0", u"0.5", u"3e38"}},
        {HT_REAL8, {u"-1e308", u"-1", u"-1e-300", u"0", u"0.5", u"1e308"}},
        {HT_CURRENCY, {u"-604462909807314587", u"-0.000001", u"0", u"0.5", u"604462909807314587.353087"}},
        {HT_NUMERIC, {u"-1e29", u"-1.5", u"-1.25", u"-1", u"0", u"0.00000001", u"1.25", u"1.5", u"1e29"}},
        {HT_DATETIME, {u"", u"18991229235959999", u"20240131", u"20240229", u"20240229000000256", u"20250101"}},
        {HT_DATE, {u"", u"17991231", u"20240229"}},
        {HT_TIME_W, {u"0000", u"095959999", u"1000"}},
        {HT_CHAR, {u"A", u"a", u"é"}},
        {HT_ANSI_STRING, {u"", u"a", u"ab", u"b", u"é"}},
        {HT_STRING, {u"", u"C", u"Ca", u"ł", u"中"}},
        {HT_BUFFER, {u"\x0100", u"\x0009", u"\x000A", u"\x00A0"}},
    };
    for (const auto& c : cases) {
        for (size_t i = 1; i < c.ascending.size(); ++i) {
            EXPECT_LT(ImageOf(c.ascending[i - 1], c.type, 32), ImageOf(c.ascending[i], c.type, 32))
                << "type " << c.type << ", value " << i;
        }
    }
}

TEST_F(KeyImage, FillsItsSizeAndNoMore) {
    const struct {
        CTypedValue value;
        eHostType type;
        size_t size;  ///< 0 lets the writer choose
        std::string_view image;
    } cases[] = {
        {-1, HT_NONE, 0, "\x7F\xFF\xFF\xFF"},
        {int64_t{1}, HT_NONE, 2, "\x80\0"sv},
        {-0.0, HT_NONE, 0, "\x80\0\0\0\0\0\0\0"sv},
        {CTypedValue::Of<Bool32>(HT_BOOLEAN, 256), HT_NONE, 0, "\x81"},
        {ValueAs(HT_DATETIME, u"202402291200"), HT_NONE, 0, "\x07\xE8\x02\x1D\x02\x93\x2E\0"sv},
        {BytesAs(HT_BUFFER, "\x0A\xFF"), HT_NONE, 6, "0aff00"},
        {u"abc", HT_NONE, 6, "\0a\0b\0\0"sv},
        {u"abc", HT_ANSI_STRING, 3, "ab\0"sv},
        {CTypedValue::Null(HT_INT4), HT_NONE, 4, "\0\0\0\0"sv},
        {u"x", HT_INT8, 3, "\0\0\0"sv},
        {u"1e31", HT_NUMERIC, 3, "\0\0\0"sv},
    };
    for (const auto& c : cases) EXPECT_EQ(ImageOf(c.value, c.type, c.size), c.image);
}

}  // namespace
}  // namespace korvan
