// Dates and times as SQL literals.
#include <algorithm>

#include "foundation/calendar/date_time_text.h"
#include "foundation/errors/raise.h"
#include "host/values/value_operations.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

// The length of YYYYMMDD, and so also the position of a blank between date and time.
constexpr size_t kDateDigits = 8;
/// What MySQL stores for "no date".
constexpr std::u16string_view kZeroDate = u"00000000";
constexpr int32_t kSqlServerBaseYear = 1900;

/// A literal, and the keyword of its ODBC escape; none when it must not be escaped.
struct DateTimeLiteral {
    CWideString text;
    std::u16string_view escapeKeyword = {};
};

/// The digits of a value: empty for a blank one, nothing when it holds anything else.
std::optional<CWideString> DigitsOf(const CTypedValue& value) {
    CWideString text;
    if (bIsAnsiTextKind(value.nGetType())) {
        text.AssignAnsi(UpToZero(value.ansiText()));
    } else {
        // Works on a copy, because the conversion of an HT_DATETIME to text changes the value it
        // is given.
        CTypedValue wide = value;
        if (value.nGetType() == HT_DATETIME && bValueFailed(ConvertValueType(wide, HT_WSTRING_PTR))) return {};
        text = UpToZero(wide.wideText());
    }
    if (text.view().find_first_not_of(u' ') == std::u16string_view::npos) return CWideString();

    // "20240131 093000" becomes "20240131093000". A blank elsewhere, or in a time text, stays and
    // makes the value fail the test for digits.
    if (!bIsTimeTextKind(value.nGetType()) && text.wGetAt(kDateDigits) == u' ') text.Delete(kDateDigits, 1);
    if (!std::all_of(text.begin(), text.end(), bIsDigit)) return {};
    return text;
}

CWideString DateText(const CDateTimeText& date) {
    return ConstructFormattedString(u"%04d-%02d-%02d", date.year, date.month, date.day);
}

CWideString TimeText(const CDateTimeText& time, bool withMilliseconds = true) {
    return ConstructFormattedString(withMilliseconds ? u"%02d:%02d:%02d.%03d" : u"%02d:%02d:%02d", time.hour,
                                    time.minute, time.second, time.millisecond);
}

DateTimeLiteral TimeOfDayLiteral(const CDateTimeText& time, eSqlDialect dialect) {
    // DB2's TIME has no fraction of a second, so its literal ends with the seconds.
    return {u"'" + TimeText(time, /*withMilliseconds=*/dialect != SQLD_DB2) + u"'", u"t"};
}

DateTimeLiteral DateLiteral(const CWideString& digits, eSqlDialect dialect) {
    if (dialect == SQLD_MYSQL && digits.view().starts_with(kZeroDate)) return {u"'0000-00-00'", u"d"};
    // A function call and not a literal, so it carries no escape keyword and bWriteLiteral puts no
    // braces around it.
    if (dialect == SQLD_ORACLE) return {u"TO_DATE( '" + digits + u"', 'YYYYMMDD')"};
    CDateTimeText date;
    date.bSetFromText(digits);
    // "20240131" gives '2024-01-31', and with the escape {d '2024-01-31'}.
    return {u"'" + DateText(date) + u"'", u"d"};
}

DateTimeLiteral TimeLiteral(const CWideString& digits, eSqlDialect dialect) {
    // Oracle gets the digits as they are, so they must suit the mask: "093000250" is 09:30:00.250.
    if (dialect == SQLD_ORACLE) return {u"TO_TIMESTAMP( '" + digits + u"', 'HH24MISSFF3')"};
    CDateTimeText time;
    time.bSetTimeFromText(digits);
    return TimeOfDayLiteral(time, dialect);
}

DateTimeLiteral TimestampLiteral(const CWideString& digits, eSqlDialect dialect, eItemType column) {
    CDateTimeText moment;
    moment.bSetFromText(digits);
    // Comes before the cases for single dialects, so a time column is compared with the time of
    // day alone, on Oracle too.
    if (column == IT_TIME) return TimeOfDayLiteral(moment, dialect);
    if (dialect == SQLD_ORACLE) return {u"TO_TIMESTAMP( '" + digits + u"', 'YYYYMMDDHH24MISSFF3')"};
    // SQL Server's DATETIME starts with the year 1753 and cannot hold the year 0. Month and day
    // are kept.
    if (dialect == SQLD_SQLSERVER && moment.year == 0) moment.year = kSqlServerBaseYear;
    const bool noDate = dialect == SQLD_MYSQL && digits.view().starts_with(kZeroDate);
    return {u"'" + (noDate ? CWideString(u"00000-00-00") : DateText(moment)) + u" " + TimeText(moment) + u"'", u"ts"};
}

/// Writes what `format` makes of the value's digits, or NULL when it has none.
template <class Format>
bool bWriteLiteral(CSqlTextBuffer& out, const CTypedValue& value, bool escape, CConnection& connection,
                   CErrorState* error, Format format) {
    const std::optional<CWideString> digits = DigitsOf(value);
    if (!digits) {
        // The site in the error tells a bad time text (9) from the other values (8).
        const uint32_t site = bIsTimeTextKind(value.nGetType()) ? 9 : 8;
        return bFail(error, {ErrorId::InvalidValue, {ErrorSource::Connection, site}}, &connection);
    }
    // `format` is not called for a blank value, so it can count on at least one digit. NULL has no
    // keyword and is written bare even when `escape` is set.
    const DateTimeLiteral literal = digits->empty() ? DateTimeLiteral{u"NULL"} : format(*digits);
    if (escape && !literal.escapeKeyword.empty()) {
        out.AppendWideText(ConstructFormattedString(u"{%s %s}", literal.escapeKeyword, literal.text));
    } else {
        out.AppendWideText(literal.text);
    }
    return true;
}

}  // namespace

bool CConnection::bFormatDateTimeLiteral(CSqlTextBuffer& out, const CTypedValue& value, bool escape, eItemType column,
                                         CErrorState* error) {
    out.Clear();
    const eHostType type = value.nGetType();
    // Values of other types succeed with `out` left empty, so a caller has to look at `out` and
    // not just at the result.
    if (!bIsDateTextKind(type) && !bIsTimeTextKind(type) && type != HT_DATETIME) return true;
    return bWriteLiteral(out, value, escape, *this, error, [&](const CWideString& digits) {
        // The value's own type chooses the form; `column` matters for an HT_DATETIME alone.
        if (bIsDateTextKind(type)) return DateLiteral(digits, dialect_);
        if (bIsTimeTextKind(type)) return TimeLiteral(digits, dialect_);
        return TimestampLiteral(digits, dialect_, column);
    });
}

// Writes the ODBC escape form, with a special path for HT_TIME_W on SQL Server.
bool CConnection::bDateTimeToSqlLiteral(CSqlTextBuffer& out, const CTypedValue& value, eItemType column,
                                        CErrorState* error) {
    if (dialect_ != SQLD_SQLSERVER || value.nGetType() != HT_TIME_W) {
        return bFormatDateTimeLiteral(out, value, /*escape=*/true, column, error);
    }
    // SQL Server keeps times in DATETIME columns, and would complete a bare time with today's date.
    out.Clear();
    return bWriteLiteral(out, value, /*escape=*/true, *this, error, [](const CWideString& digits) {
        // "093000250" becomes {ts '2000-01-01 09:30:00.250'}. IT_NONE keeps TimestampLiteral out
        // of its IT_TIME branch, which would drop the date again.
        return TimestampLiteral(u"20000101" + digits, SQLD_SQLSERVER, IT_NONE);
    });
}

}  // namespace korvan
