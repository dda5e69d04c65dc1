// The expressions that give a date or time column as the digits that the host compares and sorts.
#include "sql/connection/connection.h"

namespace korvan {
namespace {

// Lengths of a time written as HHmm, HHmmss and HHmmss with three digits of milliseconds.
constexpr size_t kMinuteDigits = 4;
constexpr size_t kSecondDigits = 6;
constexpr size_t kMillisecondDigits = 9;

/// "@" stands for the column.
struct DigitExpressions {
    // Eight digits, YYYYMMDD. Year first and fixed widths make the order of the texts the order of
    // the dates.
    std::u16string_view date;
    std::u16string_view minutes;  ///< empty: `seconds`, cut
    std::u16string_view seconds;
    std::u16string_view milliseconds;  ///< empty: `seconds`, with zeros added
    // Seventeen digits: date, time and milliseconds. A dialect that writes no fraction here
    // appends '000' to keep that length.
    std::u16string_view dateTime;
    std::u16string_view substring = u"SUBSTR";
    // Must equal the real length of what `milliseconds` gives, since TimeExpression decides by it
    // whether to cut.
    size_t millisecondDigits = kMillisecondDigits;  ///< that `milliseconds` yields
};

// The length in CONVERT cuts off what the style adds: style 20 writes date and time, and
// varchar(10) keeps the date. Style 114 puts ":" before the milliseconds and style 121 puts ".".
constexpr DigitExpressions kSqlServer{
    .date = u"REPLACE(CONVERT(varchar(10),@,20),'-','')",
    .seconds = u"REPLACE(CONVERT(varchar(8),@,108),':','')",
    .milliseconds = u"REPLACE(REPLACE(CONVERT(varchar(12),@,114),':',''),'.','')",
    .dateTime = u"REPLACE(REPLACE(REPLACE(REPLACE(CONVERT(varchar(23),@,121),'-',''),' ',''),':',''),'.','')",
    .substring = u"SUBSTRING",
};

constexpr DigitExpressions kAccess{
    .date = u"FORMAT(@,'YYYYMMdd')",
    .minutes = u"FORMAT(@,'HHmm')",
    .seconds = u"FORMAT(@,'HHmmss')",
    .dateTime = u"(FORMAT(@,'YYYYMMddHHmmss') + '000')",
    .substring = u"SUBSTRING",
};

// MySQL's %f writes six digits of microseconds, so a time comes out with 12 digits and is cut even
// when 9 are wanted.
constexpr DigitExpressions kMySql{
    .date = u"DATE_FORMAT(@,'%Y%m%d')",
    .minutes = u"TIME_FORMAT(@,'%H%i')",
    .seconds = u"TIME_FORMAT(@,'%H%i%S')",
    .milliseconds = u"TIME_FORMAT(@,'%H%i%S%f')",
    .dateTime = u"SUBSTR(DATE_FORMAT(@,'%Y%m%d%H%i%S%f'), 1, 17)",
    .millisecondDigits = 12,
};

// The ISO timestamp without its separators is YYYYMMDDHHMMSS and six more digits, so the time
// starts at position 9.
constexpr DigitExpressions kDb2{
    .date = u"REPLACE(CHAR(DATE(@)), '-', '')",
    .minutes = u"SUBSTR(REPLACE(CHAR(TIME(@)), '.', ''), 1, 4)",
    .seconds = u"REPLACE(CHAR(TIME(@)), '.', '')",
    .milliseconds = u"SUBSTR(REPLACE(REPLACE(CHAR(TIMESTAMP_ISO(@)), '-', ''), '.', ''),9,9)",
    .dateTime = u"SUBSTR(REPLACE(REPLACE(CHAR(TIMESTAMP_ISO(@)), '-', ''), '.', ''),1,17)",
};

constexpr DigitExpressions kToChar{
    .date = u"TO_CHAR(@,'YYYYMMDD')",
    .minutes = u"TO_CHAR(@,'HH24MI')",
    .seconds = u"TO_CHAR(@,'HH24MISS')",
    .milliseconds = u"(TO_CHAR(@,'HH24MISS')||'000')",
    .dateTime = u"(TO_CHAR(@,'YYYYMMDDHH24MISS')||'000')",
};

/// The generic dialect's TO_CHAR writes milliseconds, so that a time is found by all its digits.
constexpr DigitExpressions kGeneric{
    .date = kToChar.date,
    .minutes = kToChar.minutes,
    .seconds = kToChar.seconds,
    .milliseconds = u"TO_CHAR(@,'HH24MISSMS')",
    .dateTime = kToChar.dateTime,
};

// Differs from kToChar in joining texts with "+" instead of "||".
constexpr DigitExpressions kDfsql{
    .date = kToChar.date,
    .minutes = kToChar.minutes,
    .seconds = kToChar.seconds,
    .milliseconds = u"(TO_CHAR(@,'HH24MISS')+'000')",
    .dateTime = u"(TO_CHAR(@,'YYYYMMDDHH24MISS')+'000')",
};

const DigitExpressions& DigitExpressionsOf(eSqlDialect dialect) {
    switch (dialect) {
        case SQLD_SQLSERVER: return kSqlServer;
        case SQLD_ACCESS: return kAccess;
        case SQLD_MYSQL: return kMySql;
        case SQLD_DB2: return kDb2;
        case SQLD_DFSQL: return kDfsql;
        case SQLD_GENERIC: return kGeneric;
        // Oracle has no case above and gets its expressions here.
        default: return kToChar;
    }
}

/// Empty for a number of digits that no time has.
CWideString TimeExpression(const DigitExpressions& forms, size_t digits) {
    // Wraps the form when fewer digits are wanted than it gives: 7 digits on MySQL become
    // SUBSTR(TIME_FORMAT(@,'%H%i%S%f'), 1, 7).
    const auto cut = [&](std::u16string_view form, size_t formDigits) {
        return digits < formDigits ? ConstructFormattedString(u"%s(%s, 1, %d)", forms.substring, form, digits)
                                   : CWideString(form);
    };
    if (digits < kMinuteDigits || digits > kMillisecondDigits) return {};
    if (digits == kMinuteDigits && !forms.minutes.empty()) return forms.minutes;
    // Also serves 4 digits where `minutes` is empty, as on SQL Server, and 5 digits everywhere.
    if (digits <= kSecondDigits) return cut(forms.seconds, kSecondDigits);
    if (!forms.milliseconds.empty()) return cut(forms.milliseconds, forms.millisecondDigits);
    // Pads what the dialect cannot give: 9 digits on Access become (FORMAT(@,'HHmmss') + '000').
    return ConstructFormattedString(u"(%s + '%s')", forms.seconds, std::u16string(digits - kSecondDigits, u'0'));
}

CWideString DigitExpression(const DigitExpressions& forms, eItemType type, size_t elementSize) {
    switch (type) {
        case IT_DATE: return forms.date;
        case IT_DATETIME: return forms.dateTime;
        // A time of 9 digits has an elementSize of 10. A size of 0 wraps to a huge count, which
        // TimeExpression answers with an empty text.
        case IT_TIME: return TimeExpression(forms, elementSize - 1);
        default: return {};
    }
}

}  // namespace

// False means that there is no digit form for the type or size, and `out` then holds the
// expression unchanged.
bool CConnection::bDateTimeColumnToText(CSqlTextBuffer& out, std::u16string_view expression, eItemType type,
                                        size_t elementSize) const {
    const CWideString form = DigitExpression(DigitExpressionsOf(dialect_), type, elementSize);
    if (form.empty()) {
        out.Assign(expression);
        return false;
    }
    // Replaces one "@", so a form must hold exactly one. Joining the pieces, rather than
    // formatting, keeps the "%" of MySQL's forms and an "@" in the expression itself as they are.
    const size_t column = form.view().find(u'@');
    out.Assign(form.Left(column) + expression + form.Mid(column + 1));
    return true;
}

}  // namespace korvan
