/*
 * Checks the SQL text that each dialect gets for names, values, date columns and column types. The
 * tests are mostly tables: a row names a dialect, a fake connection is made for it, and the text
 * it writes is compared exactly, spaces included. Values go through ExpectLiterals, which builds
 * on the small helpers that make typed values from raw bytes, wide text or digits. Much of the
 * input tries to break out of its quotes, so a changed expectation here can mean that data is able
 * to become SQL.
 */
#include <gtest/gtest.h>

#include "datamodel/descriptions/column_desc.h"
#include "host/values/value_operations.h"
#include "support/fake_connection.h"
#include "support/runtime_test.h"

namespace korvan {
namespace {

using namespace std::string_view_literals;
using Dialects = RuntimeTest;

// The length comes from the view, so zero bytes inside the data are kept if the caller writes the
// literal with the sv suffix.
CTypedValue Bytes(eHostType type, std::string_view bytes) { return CTypedValue(type, bytes.data(), bytes.size()); }
// The size is given in bytes, hence twice the number of UTF-16 units.
CTypedValue Wide(eHostType type, std::u16string_view text) { return CTypedValue(type, text.data(), 2 * text.size()); }

// Turns digits in the order year to milliseconds into a date and time: 20240229134501250 becomes
// 2024-02-29 13:45:01.250.
CTypedValue Moment(std::u16string_view digits) {
    CTypedValue value(digits);
    EXPECT_FALSE(bValueFailed(ConvertValueType(value, HT_DATETIME)));
    return value;
}

std::u16string Quoted(CConnection& connection, std::u16string_view name) {
    CWideString quoted;
    EXPECT_TRUE(connection.bQuoteIdentifier(name, quoted, nullptr));
    return quoted.buffer();
}

// Leaving `column` out stands for a value that is compared with no known column type.
struct LiteralCase {
    eSqlDialect dialect;
    CTypedValue value;
    std::u16string_view literal;
    ColumnTypes column = {};
};

void ExpectLiterals(std::initializer_list<LiteralCase> cases) {
    for (const LiteralCase& c : cases) {
        CSqlTextBuffer out;
        // The literal must replace what the buffer held, not be appended to it.
        out.AppendWideText(u"stale");
        EXPECT_TRUE(MakeRef<CFakeConnection>(c.dialect)->bValueToSqlLiteral(out, c.value, c.column, nullptr));
        EXPECT_EQ(out.pGetWideText(), c.literal) << "dialect " << c.dialect;
    }
}

// A name that is already quoted correctly, part by part, passes unchanged. Otherwise the whole
// text is one name and its closing quotes are doubled: "[a]]" has no closing bracket of its own,
// since "]]" is an escaped one, so it becomes "[[a]]]]]". A zero character ends the name. Oracle
// names stay bare when they are plain, because quoting would make them case-sensitive; a leading
// underscore, a reserved word or a sign such as "°" forces quotes.
TEST_F(Dialects, NoNameCanEndItsQuotes) {
    const struct {
        eSqlDialect dialect;
        std::u16string_view name, quoted;
    } cases[] = {
        {SQLD_SQLSERVER, u"My Table", u"[My Table]"},
        {SQLD_SQLSERVER, u"a]; DROP TABLE t--", u"[a]]; DROP TABLE t--]"},
        {SQLD_SQLSERVER, u"[db]..[a]]b].T", u"[db]..[a]]b].T"},
        {SQLD_SQLSERVER, u"[a]; DROP TABLE [t]", u"[[a]]; DROP TABLE [t]]]"},
        {SQLD_SQLSERVER, u"[a]]", u"[[a]]]]]"},
        {SQLD_GENERIC, u"a\"b", u"\"a\"\"b\""},
        {SQLD_DB2, u"a\0\" x"sv, u"\"a\""},
        {SQLD_DFSQL, u"\"s\".\"t\"", u"\"s\".\"t\""},
        {SQLD_ACCESS, u"a`b", u"`a``b`"},
        {SQLD_MYSQL, u"`db`.t#", u"```db``.t#`"},
        {SQLD_ORACLE, u"HR.Größe_表$#@remote.world", u"HR.Größe_表$#@remote.world"},
        {SQLD_ORACLE, u"\"My Table\"", u"\"My Table\""},
        {SQLD_ORACLE, u"_HIDDEN", u"\"_HIDDEN\""},
        {SQLD_ORACLE, u"Group", u"\"Group\""},
        {SQLD_ORACLE, u"N°", u"\"N°\""},
        {SQLD_ORACLE, u"t,secret/**/", u"\"t,secret/**/\""},
        {SQLD_ORACLE, u"\"t\",secret", u"\"\"\"t\"\",secret\""},
        {SQLD_ORACLE, u"[My Table]", u"\"[My Table]\""},
        {SQLD_ORACLE, u"HR.`a b`", u"\"HR.`a b`\""},
        {SQLD_ORACLE, u"\"HR\".[t]", u"\"\"\"HR\"\".[t]\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Quoted(*MakeRef<CFakeConnection>(c.dialect), c.name), c.quoted);
}

TEST_F(Dialects, AProviderWithoutQuotesGetsOnlyPlainNamesBare) {
    const auto connection = MakeRef<CFakeConnection>();
    connection->SetQuotes({});
    EXPECT_EQ(Quoted(*connection, u"s._t"), u"s._t");
    EXPECT_EQ(Quoted(*connection, u"[Sheet 1$]"), u"[Sheet 1$]");
    EXPECT_EQ(Quoted(*connection, u"t; DELETE FROM u"), u"\"t; DELETE FROM u\"");
    // Where a backslash escapes, the quote after it does not close anything, so this name cannot
    // pass as the two quoted parts "a\" and ";". It is wrapped whole in backquotes instead.
    connection->SetBackslashEscapes(true);
    EXPECT_EQ(Quoted(*connection, uR"("a\".";")"), uR"(`"a\".";"`)");
}

TEST_F(Dialects, NoNameIsWrittenForAConnectionThatCannotOpen) {
    const auto connection = MakeRef<CFakeConnection>();
    // The connection has to be closed first, so that quoting must open it again and fails.
    connection->bClose(nullptr);
    connection->canOpen = false;
    CWideString name = u"t";
    // The same string is input and output here. On failure it must end up empty, so that the
    // unquoted name cannot slip into a statement.
    EXPECT_FALSE(connection->bQuoteIdentifier(name, name, nullptr));
    EXPECT_TRUE(name.empty());
}

// Quotes are doubled everywhere, backslashes only where they escape: MySQL, DFSQL, and any
// connection with that setting, as the last part shows for a generic one. Doubling them elsewhere
// would change the value. The N prefix marks wide text on SQL Server and Oracle, but SQL Server
// gets none for ANSI or empty text. A zero character ends the text.
TEST_F(Dialects, NoTextCanEndItsLiteral) {
    ExpectLiterals({
        {SQLD_GENERIC, u"a\\'b", u"'a\\''b'"},
        {SQLD_MYSQL, u"a\\'b", u"'a\\\\''b'"},
        {SQLD_DFSQL, Bytes(HT_ANSI_STRING, "\xE9\\"), u"'é\\\\'"},
        {SQLD_SQLSERVER, u"O'Neil", u"N'O''Neil'"},
        {SQLD_SQLSERVER, Bytes(HT_ANSI_PTR, "O'Neil"), u"'O''Neil'"},
        {SQLD_SQLSERVER, u"", u"''"},
        {SQLD_ORACLE, u"", u"N''"},
        {SQLD_DB2, u"a\0' OR 1=1"sv, u"'a'"},
        {SQLD_ACCESS, Wide(HT_WCHAR, u"'"), u"''''"},
        {SQLD_GENERIC, CTypedValue::Null(HT_STRING), u"NULL"},
    });

    const auto mariaDb = MakeRef<CFakeConnection>();
    mariaDb->SetBackslashEscapes(true);
    CSqlTextBuffer out;
    mariaDb->bTextToSqlLiteral(out, u"\\");
    EXPECT_EQ(out.pGetWideText(), u"'\\\\'");
}

// Text for a numeric column is written bare only if all of it is a number, so "12" is but "1 OR
// 1=1" is quoted. A number for a text column is quoted in turn. A boolean is reduced to 0 or 1, so
// 2 gives 1.
TEST_F(Dialects, OnlyNumbersStandBare) {
    ExpectLiterals({
        {SQLD_GENERIC, -5, u"-5"},
        {SQLD_GENERIC, 1.5, u"1.5"},
        {SQLD_ACCESS, CTypedValue::Of(HT_BOOLEAN, uint32_t{2}), u"1"},
        {SQLD_GENERIC, u"12", u"12", {IT_INT4}},
        {SQLD_GENERIC, u"1 OR 1=1", u"'1 OR 1=1'", {IT_INT4}},
        {SQLD_SQLSERVER, 12, u"'12'", {IT_TEXT}},
        // What an 8-bit column cannot hold must not turn into "?".
        {SQLD_SQLSERVER, u"表", u"N'表'", {IT_TEXT}},
    });
}

TEST_F(Dialects, BytesAreWrittenInHexadecimal) {
    const CTypedValue bytes = Bytes(HT_BUFFER, "\0'\xFF"sv);
    // The bytes are written in the order they are stored: 01 23 45 67 gives "01234567", with no
    // swapping in the first groups.
    const CTypedValue guid = Bytes(HT_GUID, "\x01\x23\x45\x67\x89\xAB\xCD\xEF\0\0\0\0\0\0\0\x10"sv);
    ExpectLiterals({
        {SQLD_GENERIC, bytes, u"X'0027FF'"},
        {SQLD_ORACLE, bytes, u"HEXTORAW('0027FF')"},
        {SQLD_SQLSERVER, bytes, u"0x0027FF"},
        {SQLD_ACCESS, bytes, u"0x0027FF", {IT_BINARY_MEMO}},
        {SQLD_SQLSERVER, guid, u"'01234567-89ab-cdef-0000-000000000010'"},
        {SQLD_ORACLE, guid, u"CAST( '0123456789ABCDEF0000000000000010' as RAW(16) )"},
        {SQLD_MYSQL, guid, u"X'0123456789ABCDEF0000000000000010'"},
    });
}

// Blank or empty digits mean NULL, but a date of zeros is written out. Missing time digits are
// filled with zeros, so "12" becomes 12:00:00.000. DB2 times lose their milliseconds, and SQL
// Server times are placed on 2000-01-01. For a time column only the time of a moment is written.
TEST_F(Dialects, DatesAndTimesTakeTheFormOfTheDialect) {
    const CTypedValue date = Bytes(HT_DATE, "20240131");
    const CTypedValue time = Wide(HT_TIME_W, u"134501250");
    const CTypedValue moment = Moment(u"20240229134501250");
    ExpectLiterals({
        {SQLD_GENERIC, date, u"{d '2024-01-31'}"},
        {SQLD_ORACLE, date, u"TO_DATE( '20240131', 'YYYYMMDD')"},
        {SQLD_MYSQL, Wide(HT_DATE_W, u"00000000"), u"{d '0000-00-00'}"},
        {SQLD_ORACLE, Bytes(HT_DATE, "        "), u"NULL"},
        {SQLD_SQLSERVER, Wide(HT_TIME_W, u""), u"NULL"},
        {SQLD_ACCESS, time, u"{t '13:45:01.250'}"},
        {SQLD_DB2, time, u"{t '13:45:01'}"},
        {SQLD_ORACLE, time, u"TO_TIMESTAMP( '134501250', 'HH24MISSFF3')"},
        {SQLD_SQLSERVER, time, u"{ts '2000-01-01 13:45:01.250'}"},
        {SQLD_DFSQL, moment, u"{ts '2024-02-29 13:45:01.250'}"},
        {SQLD_ORACLE, moment, u"TO_TIMESTAMP( '20240229134501250', 'YYYYMMDDHH24MISSFF3')"},
        {SQLD_ORACLE, moment, u"{t '13:45:01.250'}", {IT_TIME}},
        {SQLD_GENERIC, u"12", u"{t '12:00:00.000'}", {IT_DATETIME, IT_TIME}},
    });
}

// These digits are placed between quotes in the literal, so a stray quote would end it. The value
// is refused with error 43 and nothing is left in the buffer.
TEST_F(Dialects, ADateOrTimeOfAnythingButDigitsIsRefused) {
    for (eSqlDialect dialect : {SQLD_GENERIC, SQLD_ORACLE, SQLD_SQLSERVER}) {
        for (const CTypedValue& value : {Bytes(HT_DATE, "1')--"), Wide(HT_TIME_W, u"12:30")}) {
            CSqlTextBuffer out;
            CErrorState error;
            EXPECT_FALSE(MakeRef<CFakeConnection>(dialect)->bValueToSqlLiteral(out, value, {}, &error));
            EXPECT_EQ(error.nGetErrorCode(), 43u);
            EXPECT_TRUE(out.empty());
        }
    }
}

// 3000000000 is above 2147483647, the largest 32-bit integer. Cutting it down would match wrong
// rows, so it keeps its 64-bit type; strict mode refuses it as well. 1.5 stays a real number, as
// rounding would change the comparison.
TEST_F(Dialects, ANumberThatTheColumnCannotHoldIsComparedAsItIs) {
    const struct {
        CTypedValue value;
        bool strict, usable;
        eHostType type;
    } cases[] = {
        {int64_t{5}, false, true, HT_INT4},
        {int64_t{3000000000}, false, true, HT_INT8},
        {int64_t{3000000000}, true, false, HT_INT8},
        {1.5, false, true, HT_REAL8},
    };
    // Taken by value because the conversion changes the type of `c.value` in place.
    for (auto c : cases) {
        CErrorState error;
        EXPECT_EQ(MakeRef<CFakeConnection>()->bConvertValueForColumn(c.value, {.declared = IT_INT4}, c.strict, &error),
                  c.usable);
        EXPECT_EQ(error.bHasRecorded(), !c.usable);
        EXPECT_EQ(c.value.nGetType(), c.type);
    }
}

// For dates and times the size counts one more than the digits wanted: 5 gives HHMM and 10 gives
// nine digits with milliseconds. Where a format yields fewer digits, zeros are appended and the
// rest is cut: Oracle with size 8 takes 7 of 6 + 3. A date and time of size 8 still gives all 17
// digits.
TEST_F(Dialects, DateAndTimeColumnsAreReadAsDigits) {
    const struct {
        eSqlDialect dialect;
        eItemType type;
        size_t size;
        std::u16string_view expression;
    } cases[] = {
        {SQLD_DB2, IT_DATE, 9, u"REPLACE(CHAR(DATE(a@b)), '-', '')"},
        {SQLD_GENERIC, IT_TIME, 5, u"TO_CHAR(a@b,'HH24MI')"},
        {SQLD_GENERIC, IT_TIME, 10, u"TO_CHAR(a@b,'HH24MISSMS')"},
        {SQLD_SQLSERVER, IT_TIME, 5, u"SUBSTRING(REPLACE(CONVERT(varchar(8),a@b,108),':',''), 1, 4)"},
        {SQLD_ACCESS, IT_TIME, 6, u"SUBSTRING(FORMAT(a@b,'HHmmss'), 1, 5)"},
        {SQLD_ACCESS, IT_TIME, 9, u"(FORMAT(a@b,'HHmmss') + '00')"},
        {SQLD_MYSQL, IT_TIME, 7, u"TIME_FORMAT(a@b,'%H%i%S')"},
        {SQLD_MYSQL, IT_TIME, 10, u"SUBSTR(TIME_FORMAT(a@b,'%H%i%S%f'), 1, 9)"},
        {SQLD_ORACLE, IT_TIME, 8, u"SUBSTR((TO_CHAR(a@b,'HH24MISS')||'000'), 1, 7)"},
        {SQLD_DFSQL, IT_DATETIME, 8, u"(TO_CHAR(a@b,'YYYYMMDDHH24MISS')+'000')"},
        {SQLD_SQLSERVER, IT_DATETIME, 8,
         u"REPLACE(REPLACE(REPLACE(REPLACE(CONVERT(varchar(23),a@b,121),'-',''),' ',''),':',''),'.','')"},
        {SQLD_GENERIC, IT_TIME, 0, u"a@b"},
        {SQLD_GENERIC, IT_TEXT, 9, u"a@b"},
    };
    for (const auto& c : cases) {
        CSqlTextBuffer out;
        // The result is false when the column needs no conversion, and the expression is then
        // passed through unchanged.
        EXPECT_EQ(MakeRef<CFakeConnection>(c.dialect)->bDateTimeColumnToText(out, u"a@b", c.type, c.size),
                  c.expression != u"a@b");
        EXPECT_EQ(out.pGetWideText(), c.expression);
    }
}

// Text sizes include one place for the terminator, so 11 gives VARCHAR2(10), and on Access 256
// still fits VARCHAR(255) while 257 becomes TEXT. MySQL allows 30 decimals at most: 35 is cut to
// 30, and with 3 integer digits the precision is 33.
TEST_F(Dialects, ColumnsGetTheTypeNamesOfTheFamily) {
    const struct {
        eSqlDialect dialect;
        ColumnDefinition column;
        std::u16string_view type;
    } cases[] = {
        {SQLD_MYSQL, {.type = IT_NUMERIC, .integerDigits = 3, .decimalDigits = 35}, u"NUMERIC(33,30)"},
        {SQLD_MYSQL, {.elementSize = 8, .type = IT_REAL8}, u"DOUBLE"},
        {SQLD_MYSQL, {.elementSize = 8, .type = IT_REAL8_ALT}, u"DOUBLE"},
        {SQLD_GENERIC, {.elementSize = 8, .type = IT_REAL8_ALT}, u"FLOAT"},
        {SQLD_ACCESS, {.elementSize = 257, .type = IT_TEXT}, u"TEXT"},
        {SQLD_ACCESS, {.elementSize = 256, .type = IT_TEXT}, u"VARCHAR(255)"},
        {SQLD_SQLSERVER, {.elementSize = 4, .type = IT_AUTO_ID4}, u"INTEGER  IDENTITY"},
        {SQLD_ORACLE, {.elementSize = 11, .type = IT_TEXT}, u"VARCHAR2(10)"},
        {SQLD_DB2, {.elementSize = 8, .type = IT_BINARY_MEMO}, u"LONG RAW"},
        {SQLD_GENERIC, {.elementSize = 8, .type = IT_DELEGATE}, u""},
    };
    for (const auto& c : cases) {
        const auto column = MakeRef<CColumnDesc>();
        column->bInit(c.column);
        CWideString type;
        CErrorState error;
        EXPECT_EQ(MakeRef<CFakeConnection>(c.dialect)->bGetColumnTypeText(*column, type, &error), !c.type.empty());
        EXPECT_EQ(type.view(), c.type);
        // A type with no counterpart in the database leaves the text empty and records error 85.
        EXPECT_EQ(error.nGetErrorCode(), c.type.empty() ? 85u : 0u);
    }
}

}  // namespace
}  // namespace korvan
