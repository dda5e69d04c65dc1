/*
 * Checks how dates are numbered, moved by milliseconds, and read from and written to digit texts.
 * Text is first split into the fields of a CDateTimeText, which can hold values out of range, and
 * then transferred to a CCalendarDate, which takes or refuses each field. The text class also
 * finds the first moment after a prefix, as needed for an upper bound in a search. Expected
 * results are written as texts of year, month, day and time down to milliseconds.
 */
#include <gtest/gtest.h>

#include "foundation/calendar/calendar_date.h"
#include "foundation/calendar/date_time_text.h"

namespace korvan {
namespace {

// The result of reading is ignored on purpose of the tests below: fields out of range still reach
// ToCalendarDate, which decides what to keep.
CCalendarDate DateOf(std::u16string_view text) {
    CDateTimeText fields;
    fields.bSetFromText(text);
    CCalendarDate date;
    fields.ToCalendarDate(date);
    return date;
}

std::u16string TextOf(const CCalendarDate& value) {
    char16_t date[CCalendarDate::kDateDigits + 1], time[CCalendarDate::kTimeDigits + 1];
    value.FormatDate(date);
    value.FormatTime(time);
    return std::u16string(date) + u' ' + time;
}

TEST(CalendarDate, NumbersKnownDays) {
    const struct {
        // Day 1 is 1 January 1800. The hundred years from there have 24 leap days, so 1 January
        // 1900 is 36525 and 30 December 1899 is 36523.
        int32_t day, month, year, number;
    } cases[] = {{1, 1, 1800, 1}, {30, 12, 1899, 36'523}, {1, 3, 2000, 73'109}, {31, 12, 9999, 2'994'988}};
    int32_t number = 0;
    for (const auto& c : cases) {
        EXPECT_TRUE(CCalendarDate::bDateToDayNumber(c.day, c.month, c.year, number));
        EXPECT_EQ(number, c.number);
    }
    // The year 1500 has a 29 February although the Gregorian rule would deny it; 1900 has none.
    EXPECT_TRUE(CCalendarDate::bDateToDayNumber(29, 2, 1500, number));
    EXPECT_FALSE(CCalendarDate::bDateToDayNumber(29, 2, 1900, number));
    EXPECT_FALSE(CCalendarDate::bDateToDayNumber(1, 13, 2000, number, false));
}

TEST(CalendarDate, NumbersEveryYearWithoutGapAndBack) {
    // The number of the first day is taken as given. The loop then demands that each month
    // continues where the last one ended.
    int32_t expected = 0;
    ASSERT_TRUE(CCalendarDate::bDateToDayNumber(1, 1, 1, expected));
    for (int32_t year = 1; year <= 9999; ++year) {
        for (int32_t month = 1; month <= 12; ++month) {
            const int32_t last = CCalendarDate::nDaysInMonth(month, year);
            // The first and last day are enough to reveal a gap or overlap: if 1 January is n, 31
            // January must be n + 30 and 1 February n + 31.
            for (int32_t day : {1, last}) {
                int32_t number = 0, d = 0, m = 0, y = 0;
                ASSERT_TRUE(CCalendarDate::bDateToDayNumber(day, month, year, number) && number == expected + day - 1 &&
                            CCalendarDate::bDayNumberToDate(number, d, m, y) && d == day && m == month && y == year)
                    << year << '-' << month << '-' << day;
            }
            expected += last;
        }
    }
}

TEST(CalendarDate, CarriesMillisecondsIntoTheDate) {
    constexpr int64_t kDay = CCalendarDate::kMillisecondsPerDay;
    const struct {
        std::u16string_view start;
        // The largest amount is 2 to the power of 32 days. Cut to 32 bits that count would be zero
        // and look like a valid move by nothing.
        int64_t added;
        bool succeeds;
        // After a failure the date is unchanged, but the time has already been carried:
        // 23:59:59.999 on the last day plus 2 ms leaves 00:00:00.001 on that same day.
        std::u16string_view result;
    } cases[] = {
        {u"20000101", -1, true, u"19991231 235959999"},
        {u"20000301", -kDay, true, u"20000229 000000000"},
        {u"20230228 235959999", kDay + 1, true, u"20230302 000000000"},
        {u"99991231 235959999", 2, false, u"99991231 000000001"},
        {u"00010101", -kDay, false, u"00010101 000000000"},
        {u"20000101", kDay << 32, false, u"20000101 000000000"},
    };
    for (const auto& c : cases) {
        CCalendarDate date = DateOf(c.start);
        EXPECT_EQ(date.bAddMilliseconds(c.added), c.succeeds);
        EXPECT_EQ(TextOf(date), c.result);
    }
    CCalendarDate empty;
    // An empty date accepts the addition and stays empty.
    EXPECT_TRUE(empty.bAddMilliseconds(kDay));
    EXPECT_EQ(empty, CCalendarDate());
}

TEST(CalendarDate, RefusesFieldsOneByOneAndCutsTheDay) {
    // Hour 24 and minute 60 are refused and stay zero, while second 59 is taken. Day 31 is cut to
    // the 28 days of that February.
    EXPECT_EQ(TextOf(DateOf(u"20230231 246059999")), u"20230228 000059999");
    EXPECT_EQ(TextOf(DateOf(u"20231331")), u"20230031 000000000");

    CCalendarDate date = DateOf(u"20240229 123456789");
    // Changing the leap year 2024 to 987 also cuts 29 February to the 28th.
    EXPECT_TRUE(date.bSetYear(987) && date.bSetMinute(1) && date.bSetSecond(2));
    EXPECT_EQ(TextOf(date), u"09870228 120102789");
    // Room for five digits and the terminator, so the time is cut after 12010.
    char cut[6];
    date.FormatTimeA(cut);
    EXPECT_STREQ(cut, "12010");
}

TEST(DateTimeText, ReadsTextsThatEndAnywhere) {
    // Missing digits count as zeros, so 20231 means month 10 and a lone final 1 means 100
    // milliseconds. A month or day of zero is written as 01.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"20230115 153045123", u"20230115153045123"}, {u"20230115153045123", u"20230115153045123"},
        {u"098701151530451", u"09870115153045100"},    {u"20231", u"20231001000000000"},
        {u"20230000 ", u"20230101000000000"},          {u"", u"00000101000000000"},
    };
    for (const auto& [text, written] : cases) {
        CDateTimeText value;
        value.bSetFromText(text);
        EXPECT_TRUE(value.bHasValidFields());
        EXPECT_EQ(value.FormatDateTimeMs().view(), written);
    }
}

TEST(DateTimeText, WritesNothingForAFieldOutOfRange) {
    // One bad field in each text, the minute -1 included, is enough to suppress the whole output.
    for (const char16_t* text : {u"20231301", u"20230132", u"20230101 24", u"20230101 00-1", u"20230101 000061"}) {
        CDateTimeText value;
        value.bSetFromText(text);
        EXPECT_FALSE(value.bHasValidFields());
        EXPECT_EQ(value.FormatDateSpaceTime(), u"");
    }
}

TEST(DateTimeText, FindsTheFirstDateAfterAPrefix) {
    // The result is the first moment after everything that starts with the prefix. 20230 covers
    // months 01 to 09 and gives October; 2024022 covers the days from 20 to 29 and gives 1 March.
    // No result exists after 9999, for an empty prefix, or for one longer than the 17 digits of a
    // full time stamp.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"2023", u"20240101 000000"},
        {u"1999", u"20000101 000000"},
        {u"20230", u"20231001 000000"},
        {u"20231", u"20240101 000000"},
        {u"202309", u"20231001 000000"},
        {u"202312", u"20240101 000000"},
        {u"2023021", u"20230220 000000"},
        {u"2024022", u"20240301 000000"},
        {u"20240228", u"20240229 000000"},
        {u"19000228", u"19000301 000000"},
        {u"20230429", u"20230430 000000"},
        {u"20230430", u"20230501 000000"},
        {u"202301011", u"20230101 200000"},
        {u"20230101 13", u"20230101 140000"},
        {u"20231231 23", u"20240101 000000"},
        {u"20230101 125959999", u"20230101 130000"},
        {u"9999", u"none"},
        {u"", u"none"},
        {u"202301011259599990", u"none"},
    };
    for (const auto& [prefix, after] : cases) {
        CDateTimeText value;
        EXPECT_EQ((value.bSetAfterDatePrefix(prefix) ? value.FormatDateSpaceTime() : u"none").view(), after);
    }
}

TEST(DateTimeText, FindsTheFirstTimeAfterAPrefix) {
    // A time cannot carry into the next day, so 23 and 2, which covers hours 20 to 23, have no
    // successor. In 1200001 the last digit covers milliseconds 100 to 199, hence 200.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"09", u"100000000"}, {u"19", u"200000000"}, {u"1259", u"130000000"},  {u"1200001", u"120000200"},
        {u"23", u"none"},      {u"2", u"none"},       {u"1200000000", u"none"},
    };
    for (const auto& [prefix, after] : cases) {
        CDateTimeText value;
        EXPECT_EQ((value.bSetAfterTimePrefix(prefix) ? value.FormatTimeMs() : u"none").view(), after);
    }
}

}  // namespace
}  // namespace korvan
