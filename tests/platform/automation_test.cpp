/*
 * Checks the variant, safe array, decimal and date calls by what they return and what they leave
 * in memory. Most tests walk a table of inputs with expected results; the others follow one object
 * through copy, lock, clear or resize. The small helpers turn a byte array, a DECIMAL or a DATE
 * into a plain value, so that a mismatch is printed readably. Ownership is tested by destroying
 * the source and then reading the copy, or by counting references.
 */
#include "platform/automation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/wide_printf.h"

namespace korvan {
namespace {

using namespace std::literals;

// These are the 64-bit sizes. CVariant must add no bytes to VARIANT, because the elements of a
// VT_VARIANT array are viewed below as either type.
static_assert(sizeof(VARIANT) == 24 && sizeof(DECIMAL) == 16 && sizeof(CVariant) == sizeof(VARIANT));

// The bytes are copied out while the array data is still held, so the result stays valid after the
// array changes or goes away.
std::vector<uint8_t> BytesOf(const VARIANT& value) {
    const CSafeArrayData data(value.parray);
    return {data.elements().begin(), data.elements().end()};
}

// EXPECT is used because ASSERT can only return from a void function. A text that fails to parse
// marks the test as failed and the run goes on.
DECIMAL Decimal(const char16_t* text) {
    DECIMAL value{};
    EXPECT_EQ(VarDecFromStr(text, LOCALE_INVARIANT, 0, &value), S_OK);
    return value;
}

std::u16string TextOf(const DECIMAL& value) {
    CBstr text;
    EXPECT_EQ(VarBstrFromDec(&value, LOCALE_INVARIANT, 0, text.pReceive()), S_OK);
    return std::u16string(text.view());
}

TEST(Variant, CopiesOwnTheirTextsAndArrays) {
    CVariant list;
    list.vt = VT_ARRAY | VT_VARIANT;
    list.parray = SafeArrayCreateVector(VT_VARIANT, 0, 3);
    {
        const CSafeArrayData data(list.parray);
        data.elements<CVariant>()[0] = CVariant::FromText(u"a\0b"sv);
        data.elements<CVariant>()[1] = CVariant::FromBytes(std::vector<uint8_t>{1, 2, 3});
        // While the data object lives the array is locked, so clearing is refused and the list
        // stays whole for the copy below. The inner scope ends the lock before Clear.
        EXPECT_EQ(VariantClear(&list), DISP_E_ARRAYISLOCKED);
    }
    const CVariant copy = list;
    // Destroying the source first proves the copy is deep: a shared text or array would be gone by
    // the reads below. The zero inside a\0b also shows that the stored length counts, not a
    // terminator.
    list.Clear();
    const CSafeArrayData data(copy.parray);
    EXPECT_EQ(BstrView(data.elements<VARIANT>()[0].bstrVal), u"a\0b"sv);
    EXPECT_EQ(BytesOf(data.elements<VARIANT>()[1]), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(data.elements<VARIANT>()[2].vt, VT_EMPTY);

    VARIANT foreign{};
    foreign.vt = VT_LPWSTR;
    EXPECT_EQ(VariantClear(&foreign), DISP_E_BADVARTYPE);
    EXPECT_THROW(CVariant{foreign}, _com_error);
    // This many two-byte characters would not fit the 32-bit byte count in front of a BSTR.
    EXPECT_EQ(SysAllocStringLen(nullptr, UINT32_MAX), nullptr);
}

TEST(Variant, ClearingFreesWhatItOwnsAndLeavesItEmpty) {
    CVariant cases[] = {CVariant::FromInt32(-7), CVariant::FromDecimal(Decimal(u"-1.5")), CVariant::Null(),
                        CVariant::FromText(u"abc"), CVariant::FromBytes(std::vector<uint8_t>{1})};
    for (CVariant& value : cases) {
        value.Clear();
        EXPECT_EQ(value.vt, VT_EMPTY);
    }

    CVariant foreign;
    foreign.vt = VT_LPWSTR;
    EXPECT_THROW(foreign.Clear(), _com_error);
    // The type goes back to VT_EMPTY before the scope ends, so that destruction does not meet the
    // type Clear has just refused.
    foreign.vt = VT_EMPTY;
}

/// Counts the references that are held to it.
class CCountedObject final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }

    // The one reference at the start stands for the test's own stack variable. Release never
    // deletes, so the count can still be read afterwards.
    ULONG references = 1;
};

TEST(Variant, GoingAwayReleasesTheObjectItHolds) {
    CCountedObject object;
    {
        CVariant held;
        held.vt = VT_UNKNOWN;
        held.punkVal = &object;
        // Writing punkVal directly takes no reference, so one is added by hand. The count goes
        // from 1 to 2, and destroying the variant must bring it back to 1.
        object.AddRef();
        const CVariant kept[] = {CVariant::Missing(), CVariant::FromInt32(-7), CVariant::FromDecimal(Decimal(u"1.5"))};
        EXPECT_EQ(kept[0].vt, VT_ERROR);
    }
    EXPECT_EQ(object.references, 1u);
}

TEST(SafeArray, KeepsWhatFitsWhenResized) {
    CVariant bytes = CVariant::FromBytes(std::vector<uint8_t>{1, 2, 3});
    // The same array goes from 3 bytes to 2, 4 and 0. Growing must give zeros: the cut-off 3 may
    // not come back in {1, 2, 0, 0}.
    for (const std::vector<uint8_t>& expected : {std::vector<uint8_t>{1, 2}, {1, 2, 0, 0}, {}}) {
        SAFEARRAYBOUND bound{ULONG(expected.size()), 0};
        ASSERT_EQ(SafeArrayRedim(bytes.parray, &bound), S_OK);
        EXPECT_EQ(BytesOf(bytes), expected);
        LONG last = 0;
        // Dimensions are numbered from 1. With a lower bound of 0 the upper bound is the count
        // less one, so an empty array answers -1.
        SafeArrayGetUBound(bytes.parray, 1, &last);
        EXPECT_EQ(last + 1, LONG(expected.size()));
    }
}

TEST(Variant, ChangesTypeWithRoundingAndRangeChecks) {
    // True is stored as -1, which gives 255 as an unsigned byte. Halves go to the even neighbour:
    // 2.5 becomes 2 and -3.5 becomes -4. Currency counts ten-thousandths, so 25000 is 2.5 and also
    // becomes 2. Rows without a text are expected to fail.
    const struct {
        CVariant value;
        VARTYPE type;
        HRESULT result;
        std::u16string_view text;
    } cases[] = {
        {CVariant::FromInt32(7), VT_BOOL, S_OK, u"-1"},
        {CVariant::FromText(u"true"), VT_BOOL, S_OK, u"-1"},
        {CVariant::FromText(u"0"), VT_BOOL, S_OK, u"0"},
        {CVariant(), VT_BOOL, S_OK, u"0"},
        {CVariant::FromText(u"maybe"), VT_BOOL, DISP_E_TYPEMISMATCH},
        {CVariant::Null(), VT_BOOL, DISP_E_TYPEMISMATCH},
        {CVariant::FromBool(true), VT_UI1, S_OK, u"255"},
        {CVariant::FromDouble(2.5), VT_I4, S_OK, u"2"},
        {CVariant::FromDouble(-3.5), VT_I2, S_OK, u"-4"},
        {CVariant::FromCurrency(25000), VT_I4, S_OK, u"2"},
        {CVariant::FromInt32(32768), VT_I2, DISP_E_OVERFLOW},
        {CVariant::FromInt32(-1), VT_UI8, DISP_E_OVERFLOW},
        {CVariant::FromDouble(1e300), VT_R4, DISP_E_OVERFLOW},
        {CVariant::FromText(u" -9223372036854775807 "), VT_I8, S_OK, u"-9223372036854775807"},
        {CVariant::FromText(u"1e20"), VT_R8, S_OK, u"1E+20"},
        {CVariant::FromDouble(0.125), VT_DECIMAL, S_OK, u"0.125"},
        {CVariant::FromDouble(19.99), VT_CY, S_OK, u"19.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        CVariant value = c.value;
        // Source and target are the same variant, so a refused change must leave the old type in
        // place.
        EXPECT_EQ(VariantChangeType(&value, &value, 0, c.type), c.result);
        EXPECT_EQ(value.vt, SUCCEEDED(c.result) ? c.type : c.value.vt);
        if (FAILED(c.result)) continue;
        // A second change, to text, lets one column of expected values serve every target type.
        ASSERT_EQ(VariantChangeType(&value, &value, 0, VT_BSTR), S_OK);
        EXPECT_EQ(BstrView(value.bstrVal), c.text);
    }
}

TEST(Decimal, KeepsAllItsDigitsThroughText) {
    // The long integer is 2^96 - 1, the largest a DECIMAL holds, and the last text uses the
    // largest scale, 28 places.
    for (const char16_t* text : {u"0", u"-12.5", u"79228162514264337593543950335", u"0.0000000000000000000000000001"}) {
        EXPECT_EQ(TextOf(Decimal(text)), text);
    }
    // Without its point the number is 2^64 + 1, so it needs the high part: Hi32 and Lo64 are both
    // 1, with a scale of 1.
    const DECIMAL value = Decimal(u"-1844674407370955161.7");
    EXPECT_EQ(std::tuple(value.sign, value.scale, value.Hi32, value.Lo64), std::tuple(DECIMAL_NEG, 1, 1u, 1u));
    EXPECT_EQ(TextOf(Decimal(u" +1.50e2 ")), u"150");

    DECIMAL refused;
    EXPECT_EQ(VarDecFromStr(u"79228162514264337593543950336", LOCALE_INVARIANT, 0, &refused), DISP_E_OVERFLOW);
    EXPECT_EQ(VarDecFromStr(u"12x", LOCALE_INVARIANT, 0, &refused), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VarDecFromStr(u"", LOCALE_INVARIANT, 0, &refused), DISP_E_TYPEMISMATCH);
}

// One digit is dropped at a time, and never an exact half: Wine rounds the other cases wrongly.
TEST(Decimal, RoundsAndComparesAcrossScales) {
    // The order compares the original with its rounded form. Rounding -1.26 to -1.3 makes it
    // smaller, so the original is greater. Asking for more places than there are adds no zeros:
    // 1.5 stays 1.5.
    const struct {
        const char16_t* value;
        int places;
        const char16_t* rounded;
        HRESULT order;
    } cases[] = {
        {u"1.23456", 4, u"1.2346", VARCMP_LT},
        {u"-1.26", 1, u"-1.3", VARCMP_GT},
        {u"2.4", 0, u"2", VARCMP_GT},
        {u"1.5", 4, u"1.5", VARCMP_EQ},
    };
    for (const auto& c : cases) {
        const DECIMAL value = Decimal(c.value);
        DECIMAL rounded{};
        ASSERT_EQ(VarDecRound(&value, c.places, &rounded), S_OK);
        EXPECT_EQ(TextOf(rounded), c.rounded);
        EXPECT_EQ(VarDecCmp(&value, &rounded), c.order);
    }
}

TEST(Decimal, PassesToAndFromCurrency) {
    CY amount{};
    DECIMAL value = Decimal(u"-12.34567");
    EXPECT_EQ(VarCyFromDec(&value, &amount), S_OK);
    // Currency keeps four places, so -123456.7 ten-thousandths round to -123457.
    EXPECT_EQ(amount.int64, -123457);
    amount.int64 = INT64_MAX - 7;
    EXPECT_EQ(VarDecFromCy(amount, &value), S_OK);
    EXPECT_EQ(TextOf(value), u"922337203685477.58");
    // Times 10000 this is 9223372036854790000, just above INT64_MAX.
    value = Decimal(u"922337203685479");
    EXPECT_EQ(VarCyFromDec(&value, &amount), DISP_E_OVERFLOW);
}

// A refused date becomes a text too, so failures compare like other results. The fields are not
// padded: noon reads 12:0:0.0.
std::u16string TimeTextOf(DATE date) {
    SYSTEMTIME t;
    if (!VariantTimeToSystemTime(date, &t)) return u"refused";
    return FormatWide(u"%u-%u-%u %u:%u:%u.%u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
                      t.wMilliseconds);
}

TEST(VariantTime, DropsMillisecondsOnTheWayIn) {
    // The third field of SYSTEMTIME is the weekday, left at 0. Day 0 is 1899-12-30, and the
    // fraction counts forward even for negative dates: -1.25 is the day before, at 6:00. February
    // 29 of 2023 rolls over to March 1, and year 1 is read as 2001.
    const struct {
        SYSTEMTIME time;
        DATE date;
        std::u16string_view back;
    } cases[] = {
        {{1899, 12, 0, 30, 12, 0, 0, 999}, 0.5, u"1899-12-30 12:0:0.0"},
        {{1899, 12, 0, 29, 6}, -1.25, u"1899-12-29 6:0:0.0"},
        {{2024, 2, 0, 29, 18}, 45351.75, u"2024-2-29 18:0:0.0"},
        {{2023, 2, 0, 29}, 44986, u"2023-3-1 0:0:0.0"},
        {{100, 1, 0, 1}, -657434, u"100-1-1 0:0:0.0"},
        {{1, 1, 0, 1}, 36892, u"2001-1-1 0:0:0.0"},
        {{9999, 12, 0, 31}, 2958465, u"9999-12-31 0:0:0.0"},
    };
    // The row is copied because the call takes a pointer to a non-const time.
    for (auto c : cases) {
        DATE date = 0;
        EXPECT_TRUE(SystemTimeToVariantTime(&c.time, &date));
        EXPECT_EQ(date, c.date);
        EXPECT_EQ(TimeTextOf(c.date), c.back);
    }
    for (SYSTEMTIME time : {SYSTEMTIME{2024, 13, 0, 1}, {2024, 1, 0, 32}, {10000, 1, 0, 1}}) {
        DATE date = 0;
        EXPECT_FALSE(SystemTimeToVariantTime(&time, &date));
    }
}

TEST(VariantTime, RoundsToSecondsOnTheWayOut) {
    constexpr double kSecond = 1.0 / 86400;
    EXPECT_EQ(TimeTextOf(2 + 1.4 * kSecond), u"1900-1-1 0:0:1.0");
    EXPECT_EQ(TimeTextOf(2 + 1.6 * kSecond), u"1900-1-1 0:0:2.0");
    // This lies 0.2 seconds before midnight, so rounding has to carry into the next day.
    EXPECT_EQ(TimeTextOf(2 - 0.2 * kSecond), u"1900-1-1 0:0:0.0");
    EXPECT_EQ(TimeTextOf(-657435), u"refused");
    EXPECT_EQ(TimeTextOf(1e300), u"refused");
}

}  // namespace
}  // namespace korvan
