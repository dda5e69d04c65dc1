// The conditions of searches and filters, with their values written as literals.
#include "datamodel/conditions/key_search.h"

#include <climits>

#include "datamodel/items/item_flag_list.h"
#include "datamodel/layout_fixture.h"
#include "sql/query/sql_query.h"

namespace korvan {
namespace {

using runtime::Descending;
using namespace std::string_literals;

// Takes the bytes as they are, with their length, so that a value can end in \xFF.
CTypedValue Ansi(std::string_view text) { return {HT_ANSI_PTR, text.data(), text.size()}; }
// The four bytes of the number as they lie in memory, the form an integer component has in a key
// buffer.
std::string Int(int32_t number) { return StringOf(std::as_bytes(std::span(&number, 1))); }

// The conditions for the records that lie before a value in key order, those that match it, and
// those after it.
struct Stretches {
    std::string before, matching, after;
};

// Prepares searches and filters over one table and compares the SQL they write. Id is the primary
// key and is never compared with NULL in the expected texts, unlike the nullable columns. In the
// key Down, N runs in descending order, which swaps the comparisons for that component.
class KeySearchTest : public LayoutTest {
protected:
    void SetUp() override { BuildFor(SQLD_GENERIC); }

    void BuildFor(eSqlDialect dialect) {
        Build({Column(u"Id", IT_INT4).Primary(), Column(u"N", IT_INT4).Key(), Column(u"U", IT_UINT2).Key(),
               Column(u"T", IT_TEXT, 4).Key(), Column(u"C", IT_CHAR).Key(), Column(u"B", IT_BOOLEAN).Key(),
               Column(u"D", IT_DATE).Key(), Column(u"V", IT_VARBINARY, 3), CompositeKey(u"NT", {u"N", u"T"}),
               CompositeKey(u"TN", {u"T", u"N"}), CompositeKey(u"Down", {u"Id", Descending(u"N")}),
               CompositeKey(u"IdV", {u"Id", u"V"})},
              dialect);
    }

    /// Without the quotes of names, and without blanks before a closing parenthesis or at the start.
    std::string TextOfCondition(CKeySearch& search, CFilterKeySearch* filter = nullptr) {
        // Kept in the fixture so that a test can still ask the query for its item flags after the
        // text has been built.
        query_ = MakeRef<CSqlQuery>(*connection_);
        EXPECT_TRUE(search.bWriteCondition(*query_, filter, *layout_, &error_));
        std::string text;
        for (const char c : runtime::ToUtf8(query_->pGetExecutableSql({}, &error_).value())) {
            if (c == ')' && text.ends_with(' ')) text.pop_back();
            if (c != '"' && (c != ' ' || !text.empty())) text += c;
        }
        return text;
    }

    // bSetOrder moves the search by one stretch from where it stands, so the calls depend on each
    // other: from matching, First leads to after, Last returns to matching, and a second Last
    // leads to before. The search is left there at the end.
    void ExpectStretches(CKeySearch& search, const Stretches& expected) {
        EXPECT_EQ(TextOfCondition(search), expected.matching);
        search.bSetOrder(ReadDirection::First);
        EXPECT_EQ(TextOfCondition(search), expected.after);
        search.bSetOrder(ReadDirection::Last);
        EXPECT_EQ(TextOfCondition(search), expected.matching);
        search.bSetOrder(ReadDirection::Last);
        EXPECT_EQ(TextOfCondition(search), expected.before);
    }

    // Returns null if the value cannot be prepared and leaves the error in error_ for the caller
    // to take. Whether empty text means NULL has to be set before bPrepare.
    Ref<CKeySearch> pSearch(const char16_t* key, const CTypedValue& value, KeyBuildFlags flags = {}) {
        auto search = MakeRef<CKeySearch>(*connection_);
        search->SetEmptyIsNull(connection_->nGetDialect() == SQLD_ORACLE);
        return search->bPrepare(*layout_, Item(key).column(), &value, ReadDirection::First, flags, &error_) ? search
                                                                                                            : nullptr;
    }

    // Searches around the current record: the values come from the items at the time of this call,
    // not when the condition is written.
    Ref<CKeySearch> pAroundRecord(const char16_t* key, std::vector<OrderTerm> order) {
        auto search = MakeRef<CKeySearch>(*connection_);
        EXPECT_TRUE(search->bPrepareOnColumn(*layout_, Item(key).column(), order, &error_));
        return search;
    }

    // The filter is switched on here; one that is switched off adds nothing to a condition.
    Ref<CFilterKeySearch> pFilter(const char16_t* key, const FilterRequest& request, KeyBuildFlags flags = {}) {
        auto filter = MakeRef<CFilterKeySearch>(*connection_);
        EXPECT_TRUE(filter->bBuildFilter(*layout_, Item(key).column(), request, flags, &error_));
        filter->SetFilterActive(true);
        return filter;
    }

    // The search passed along has not been prepared and adds no condition, so what remains is the
    // filter's own text.
    std::string TextOfFilter(const Ref<CFilterKeySearch>& filter) {
        return TextOfCondition(*MakeRef<CKeySearch>(*connection_), filter.get());
    }

    Ref<CSqlQuery> query_;
};

// Where no record can lie, the condition is 0=1. For 1.5 on an integer column nothing matches, and
// the neighbours split at the truncated number: Id<=1 and Id>1. For -1.5 truncation gives -1,
// which is above the value, so -1 moves to the other side: Id<-1 and Id>=-1.
TEST_F(KeySearchTest, AValueCutsItsKeyIntoThreeStretches) {
    // With this flag text is a prefix: "a" becomes LIKE 'a%', but "a\0" is ended by its zero and
    // matches exactly. The date "2023" becomes the range from 2023-01-01 up to, but excluding,
    // 2024-01-01. After "9999" there is no next year to write, so that range stays open and
    // nothing follows it.
    const KeyBuildFlags generic = KeyBuildFlag::Generic;
    const struct {
        const char16_t* key;
        // For a composite key, the bytes of its components one after another. If T is missing
        // after Int(0), it is taken as empty text. With the generic flag an incomplete component
        // is dropped: Int(1) and a single byte compare only Id. An empty buffer then matches
        // everything, written as no condition.
        CTypedValue value;
        KeyBuildFlags flags;
        // NULL sorts first here, so the stretch before a value normally includes IS NULL. For 0
        // and for empty text it does not: N<0 stands alone. In Down the descending N puts its
        // NULLs into the stretch after.
        Stretches expected;
    } cases[] = {
        {u"Id", 5, {}, {"Id<5", "Id=5", "Id>5"}},
        {u"N", u"5", generic, {"(N<5 OR N IS NULL)", "N=5", "N>5"}},
        {u"N", 0, {}, {"N<0", "N=0", "N>0"}},
        {u"N", CTypedValue(), {}, {"0=1", "N IS NULL", "N IS NOT NULL"}},
        {u"Id", 1.5, {}, {"Id<=1", "0=1", "Id>1"}},
        {u"Id", -1.5, {}, {"Id<-1", "0=1", "Id>=-1"}},
        {u"B", 1, {}, {"(B<>1 OR B IS NULL)", "B=1", "0=1"}},
        {u"T", u"longer", {}, {"(T<'longer' OR T IS NULL)", "T='longer'", "T>'longer'"}},
        {u"T", u"Ω", {}, {"(T<'Ω' OR T IS NULL)", "T='Ω'", "T>'Ω'"}},
        {u"C", u"ab", {}, {"(C<'ab' OR C IS NULL)", "C='ab'", "C>'ab'"}},
        {u"T", u"", {}, {"T<''", "T=''", "T>''"}},
        {u"T", u"", generic, {"T<''", "T LIKE '%%'", "NOT (T LIKE '%%') AND T>''"}},
        {u"T", u"a", generic, {"(T<'a' OR T IS NULL)", "T LIKE 'a%'", "NOT (T LIKE 'a%') AND T>'a'"}},
        {u"T", std::u16string_view(u"a\0", 2), generic, {"(T<'a' OR T IS NULL)", "T='a'", "T>'a'"}},
        {u"D",
         u"2023",
         generic,
         {"(D<{d '2023-01-01'} OR D IS NULL)", "D>={d '2023-01-01'} AND D<{d '2024-01-01'}", "D>={d '2024-01-01'}"}},
        {u"D", u"9999", generic, {"(D<{d '9999-01-01'} OR D IS NULL)", "D>={d '9999-01-01'}", "0=1"}},
        {u"D", u"", {}, {"0=1", "D IS NULL", "D IS NOT NULL"}},
        {u"Down",
         BufferOf(Int(1) + Int(2)),
         {},
         {"Id<1 OR Id=1 AND N>2", "Id=1 AND N=2", "Id>1 OR Id=1 AND (N<2 OR N IS NULL)"}},
        {u"NT", BufferOf(Int(0)), {}, {"N<0 OR N=0 AND T<''", "N=0 AND T=''", "N>0 OR N=0 AND T>''"}},
        {u"Down", BufferOf(Int(1) + "\x02"), generic, {"Id<1", "Id=1", "Id>1"}},
        {u"NT",
         BufferOf(Int(0) + "a"),
         generic,
         {"N<0 OR N=0 AND (T<'a' OR T IS NULL)", "N=0 AND T LIKE 'a%'", "N>0 OR N=0 AND (T>'a' AND T NOT LIKE 'a%')"}},
        {u"NT", BufferOf(""), generic, {"0=1", "", "0=1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.matching);
        const Ref<CKeySearch> search = pSearch(c.key, c.value, c.flags);
        ASSERT_TRUE(search);
        ExpectStretches(*search, c.expected);
    }
}

// The length word says 0x7FFF, but only two bytes follow and V holds three at most. The value must
// be cut to the bytes that are there.
TEST_F(KeySearchTest, TheLengthInAKeyBufferIsNotTrusted) {
    EXPECT_EQ(TextOfCondition(*pSearch(u"IdV", BufferOf(Int(1) + "\xFF\x7F" + "ab"))), "Id=1 AND V=X'6162'");
}

// With Oracle the IS NULL test moves from the stretch before to the one after. Empty text is
// itself NULL there, so it matches IS NULL and has nothing behind it.
TEST_F(KeySearchTest, WhereNullSortsLastItLiesAfterEveryValue) {
    BuildFor(SQLD_ORACLE);
    ExpectStretches(*pSearch(u"N", 5), {"N<5", "N=5", "(N>5 OR N IS NULL)"});
    ExpectStretches(*pSearch(u"T", u""), {"T IS NOT NULL", "T IS NULL", "0=1"});
}

// Covers text that is no number, numbers just outside the column's range (U ends at 65535), and
// dates with a thirteenth month. The generic flag permits a partial date such as a year and month,
// but "202313" still fails.
TEST_F(KeySearchTest, AValueThatDoesNotConvertIsAnError) {
    const std::pair<const char16_t*, CTypedValue> cases[] = {{u"N", u"five"},     {u"U", 70000},     {u"U", -1},
                                                             {u"D", u"20231345"}, {u"D", u"202313"}, {u"D", u"soon"}};
    for (const auto& [key, value] : cases) {
        EXPECT_FALSE(pSearch(key, value, KeyBuildFlag::Generic)) << runtime::ToUtf8(TextOf(value));
        EXPECT_EQ(TakeError(), ErrorId::TypeConversion);
    }
}

// Unlike a value given to a search, a record's own value gets no special treatment at the ends of
// the range: for 0 and '' the stretch before includes NULL, and 65535 still writes U>65535. Id
// decides between records with equal values. Since Id is unique, the third order term, D, never
// appears in a condition.
TEST_F(KeySearchTest, NoValueOfARecordIsAnOpenEnd) {
    const struct {
        const char16_t* key;
        CTypedValue value;
        std::string before, after;
    } cases[] = {
        {u"N", CTypedValue(), "N IS NULL AND Id<7", "N IS NOT NULL OR N IS NULL AND Id>7"},
        {u"N", 0, "(N<0 OR N IS NULL) OR N=0 AND Id<7", "N>0 OR N=0 AND Id>7"},
        {u"U", 65535, "(U<65535 OR U IS NULL) OR U=65535 AND Id<7", "U>65535 OR U=65535 AND Id>7"},
        {u"T", u"", "(T<'' OR T IS NULL) OR T='' AND Id<7", "T>'' OR T='' AND Id>7"},
        {u"B", 0, "B IS NULL OR B=0 AND Id<7", "B<>0 OR B=0 AND Id>7"},
    };
    for (const auto& c : cases) {
        Set(u"Id", 7);
        Set(c.key, c.value);
        const auto search = pAroundRecord(c.key, {{&Item(c.key), false}, {&Item(u"Id"), false}, {&Item(u"D"), false}});
        // Changes the record after the search was prepared; the conditions must still speak of 7.
        Set(u"Id", 8);
        ExpectStretches(*search, {c.before, "Id=7", c.after});
    }
}

// Several records may share A=1 with B NULL, so the key is not enough and C is compared too. Once
// B has a value, the key's two columns suffice.
TEST_F(KeySearchTest, AUniqueKeyWithANullComponentIdentifiesNothing) {
    Build({Column(u"A", IT_INT4), Column(u"B", IT_INT4), Column(u"C", IT_INT4),
           CompositeKey(u"AB", {u"A", u"B"}).Unique()});
    Set(u"A", 1);
    Set(u"C", 3);
    EXPECT_EQ(TextOfCondition(*pAroundRecord(u"AB", {})), "(A=1 AND B IS NULL) AND C=3");
    Set(u"B", 2);
    EXPECT_EQ(TextOfCondition(*pAroundRecord(u"AB", {})), "A=1 AND B=2");
}

// An inclusive bound at the end of the type's range excludes nothing and is not written, so
// INT_MIN to INT_MAX gives no condition. An exclusive one still excludes that end value, as in U>0
// AND U<65535. A lower bound of 0 on N lets NULL through as well.
TEST_F(KeySearchTest, AFilterLeavesOutOnlyItsOpenEnds) {
    const auto uint2 = [](uint16_t number) { return CTypedValue::Of(HT_UINT2, number); };
    const std::optional<CTypedValue> none;
    const struct {
        const char16_t* key;
        // Text ending in \xFF stands for the end of everything that begins with what precedes it:
        // "b\xFF" as upper bound also admits 'b%', and as an exclusive lower bound "a\xFF" skips
        // all of 'a%'. In a composite key only a component's own end counts: the first byte of
        // Int(255) is also \xFF, yet the condition is N<=255. A single \xFF in the place of N
        // means its largest value, hence T<='a'.
        std::optional<CTypedValue> lower, upper;
        bool inclusive;
        std::string text;
    } cases[] = {
        {u"N", 1, 9, true, "N>=1 AND N<=9"},
        {u"N", 1, 9, false, "N>1 AND N<9"},
        {u"N", 4, 4, true, "N=4"},
        {u"N", 0, none, true, "(N>=0 OR N IS NULL)"},
        {u"N", INT_MIN, INT_MAX, true, ""},
        {u"N", CTypedValue(), CTypedValue(), true, ""},
        {u"U", uint2(0), uint2(65535), false, "U>0 AND U<65535"},
        {u"U", none, uint2(0), true, "U<=0"},
        {u"U", uint2(65535), none, true, "U>=65535"},
        {u"B", 0, 1, true, ""},
        {u"B", 1, none, true, "B=1"},
        {u"T", u"", Ansi("\xFF"), true, ""},
        {u"T", u"a", Ansi("b\xFF"), true, "T>='a' AND (T<'b' OR T LIKE 'b%')"},
        {u"T", Ansi("a\xFF"), Ansi("c\xFF\xFF"), false, "(T>'a' AND T NOT LIKE 'a%') AND (T<'c' OR T LIKE 'c%')"},
        {u"D", u"202302", Ansi("202302\xFF"), true, "D>={d '2023-02-01'} AND D<{d '2023-03-01'}"},
        {u"NT", none, BufferOf(Int(2) + "y"), true, "N<2 OR N=2 AND T<='y'"},
        {u"NT", none, BufferOf(Int(2) + "y\xFF\xFF\xFF"), true, "N<2 OR N=2 AND (T<'y' OR T LIKE 'y%')"},
        {u"NT", BufferOf(Int(1) + '\0'), BufferOf(Int(2) + "\xFF"), true, "N>=1 AND N<=2"},
        {u"TN", none, BufferOf("a\0\0\0"s + Int(255)), true, "T<'a' OR T='a' AND N<=255"},
        {u"TN", none, BufferOf("a\0\0\0\xFF"s), false, "T<='a'"},
        {u"TN", BufferOf("a\0\0\0\xFF"s), none, false, "T>'a' OR T='a' AND N>2147483647"},
        {u"TN", BufferOf("a"), BufferOf("a"), true, "T='a'"},
    };
    for (const auto& c : cases) {
        // The request holds pointers into the case, which outlives it; a null pointer means that
        // there is no bound on that side.
        const FilterRequest request{c.lower ? &*c.lower : nullptr, c.inclusive, c.upper ? &*c.upper : nullptr,
                                    c.inclusive};
        EXPECT_EQ(TextOfFilter(pFilter(c.key, request)), c.text);
    }

    // With RecordValues the request can stay empty, because the bounds come from the current
    // record.
    Set(u"N", 0);
    EXPECT_EQ(TextOfFilter(pFilter(u"N", {}, KeyBuildFlag::RecordValues)), "N=0");
}

// The filter comes first and the search is put in parentheses, since AND binds tighter than OR and
// would otherwise join the filter to only its first alternative.
TEST_F(KeySearchTest, AFilterThatIsOnNarrowsASearch) {
    // Named variables, because the filter requests below keep pointers to them.
    const CTypedValue one = 1, two = 2;
    const auto filter = pFilter(u"U", {.lower = &one});
    const auto search = pSearch(u"NT", BufferOf(Int(5) + "a"));
    search->bSetOrder(ReadDirection::First);
    EXPECT_EQ(TextOfCondition(*search, filter.get()), "U>=1 AND (N>5 OR N=5 AND T>'a')");
    // These read the query made by the last TextOfCondition, so they must follow it directly.
    EXPECT_FALSE(query_->nGetItemFlag(Item(u"U")));
    EXPECT_FALSE(query_->nGetItemFlag(Item(u"N")));
    EXPECT_TRUE(query_->nGetItemFlag(Item(u"T")));

    // Filters are compared by what they ask for: another object with the same column, side and
    // value is the same filter, while a difference in one of these is not.
    const FilterRef applied(filter.get());
    EXPECT_TRUE(applied.bSameFilter(pFilter(u"U", {.lower = &one}).get()));
    EXPECT_FALSE(applied.bSameFilter(pFilter(u"U", {.lower = &two}).get()));
    EXPECT_FALSE(applied.bSameFilter(pFilter(u"U", {.upper = &one}).get()));
    EXPECT_FALSE(applied.bSameFilter(pFilter(u"N", {.lower = &one}).get()));

    filter->SetFilterActive(false);
    // Even the very same object no longer matches once it has been switched off.
    EXPECT_FALSE(applied.bSameFilter(filter.get()));
    EXPECT_EQ(TextOfCondition(*search, filter.get()), "N>5 OR N=5 AND T>'a'");
}

}  // namespace
}  // namespace korvan
