// Every column type that the driver creates, at its edges, between the driver and another program: what the driver
// writes is what the database makes of the intended value's literal, and what another program writes is read as that
// value and found on its key. NULL included.
#include <algorithm>
#include <cfloat>
#include <optional>

#include "scenarios/scenario.h"
#include "support/scratch_folder.h"

namespace korvan::test {
namespace {

using namespace std::string_literals;

// The length is passed along with the data, so zero bytes inside the string are kept.
CTypedValue Bytes(const std::string& bytes, eHostType type = HT_BUFFER) { return {type, bytes.data(), bytes.size()}; }

std::string BytesOf(const CTypedValue& value) {
    return {reinterpret_cast<const char*>(value.bytes().data()), value.bytes().size()};
}

// The 256 bytes from 0 to 255 in order, which include the zero byte, the quote (0x27) and the
// backslash (0x5C).
std::string EveryByte() {
    std::string bytes(256, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
    return bytes;
}

/// One value of a column.
struct Edge {
    /// What the host writes; none for a value that only another program writes.
    std::optional<CTypedValue> written;
    /// What another program writes, and what the database must hold after the host's write.
    std::string literal;
    /// What the host reads: a text as the host writes it, or else the bytes of the item's type.
    CTypedValue read;
    // False leaves out the search by this value; it matters only for a column with a key.
    bool foundOnKey = true;
};

// The position of an edge in the list is also its row in CheckEdges, so edges at the same position
// in different columns share a row.
struct ColumnEdges {
    Column column;
    std::vector<Edge> edges;
};

bool bIsBinary(eItemType type) {
    return type == IT_VARBINARY || type == IT_BINARY_MEMO || type == IT_BLOCK32 || type == IT_AUTO_BLOCK32;
}

bool bIsMoment(eItemType type) {
    return type == IT_DATE || type == IT_DATE_ALT || type == IT_TIME || type == IT_DATETIME;
}

// Writes each edge twice, once through the driver and once as a literal in plain SQL, and compares
// the two rows in the database and as the driver reads them. The traits supply what differs
// between databases in literals, limits and functions.
class ColumnValues : public Scenario {
protected:
    /// A text literal of UTF-8.
    std::string Text(std::string_view text) const {
        std::string literal = "'";
        for (const char c : text) {
            if (c == '\'' || (c == '\\' && traits().escapesInTexts)) literal += c;
            literal += c;
        }
        return literal + "'";
    }

    std::string Hex(std::string_view bytes) const {
        // The start from the traits already contains the opening quote; only the closing one is
        // added at the end.
        std::string literal = traits().bytesLiteralStart;
        for (const char c : bytes) {
            constexpr char kDigits[] = "0123456789ABCDEF";
            // The cast comes before the shift because char may be signed: 0xFF would be -1, and
            // shifting that would give a negative index. Here it gives 15 twice, hence "FF".
            literal += {kDigits[static_cast<uint8_t>(c) >> 4], kDigits[c & 0xF]};
        }
        return literal + "'";
    }

    std::string Guid(std::string_view text) const { return Text("{"s.append(text) + "}"); }

    /// How the database shows a column's value, bytes as bytes, and NULL as "NULL".
    std::string Held(const std::string& table, const Column& column, int64_t id) {
        const std::string name = traits().Quote(ToUtf8(column.name));
        const std::string where = " FROM " + table + " WHERE id = " + std::to_string(id);
        // COUNT of a column skips NULLs, so 0 means that the row holds NULL. This keeps a NULL
        // apart from an empty text, which a plain SELECT might show alike.
        if (sql().Row("SELECT COUNT(" + name + ")" + where) == "0") return "NULL";
        if (bIsBinary(column.type)) return sql().Bytes("SELECT " + name + where);
        // Dates and times go through the database's own function where the traits name one;
        // elsewhere the column is read as it is.
        const bool asMoment = bIsMoment(column.type) && traits().momentReader;
        return sql().Row("SELECT " + (asMoment ? traits().momentReader + "("s + name + ")" : name) + where);
    }

    void CheckEdges(const std::string& table, const Column& id, const std::vector<ColumnEdges>& cases);

    std::vector<ColumnEdges> EveryType() const;
};
KV_ON_EVERY_DATABASE(ColumnValues);

/// What another program writes with an id from here up.
constexpr int64_t kForeignIds = 1000;

// A text edge is compared as text, whatever type the host reads. Any other edge is first converted
// to the type that was read and then compared byte by byte, so 127 is compared in the width of the
// item and not in that of an int.
void ExpectRead(CHostTable& table, const Column& column, const Edge& edge, const std::string& where) {
    SCOPED_TRACE(where);
    const CTypedValue got = table.Get(column.name.c_str());
    ASSERT_FALSE(got.bIsNull());
    if (edge.read.nGetType() == HT_STRING) {
        EXPECT_EQ(ToUtf8(TextOf(got)), ToUtf8(edge.read.wideText()));
    } else {
        EXPECT_EQ(BytesOf(got), BytesOf(ValueAs(got.nGetType(), edge.read)));
    }
}

// Puts every column into one table, fills it from both sides, and only then reads. The rows are
// the host's under generated ids, the other program's from kForeignIds up, and one row from each
// side that holds nothing but its id.
void ColumnValues::CheckEdges(const std::string& tableName, const Column& id, const std::vector<ColumnEdges>& cases) {
    std::vector<Column> columns{id};
    for (const ColumnEdges& c : cases) columns.push_back(c.column);
    CHostTable table(connection, DeclareTable(FromUtf8(tableName), columns));
    table.Create();
    // The longest list of edges sets the number of rows. Columns with fewer edges are left out of
    // the later rows.
    size_t rows = 0;
    for (const ColumnEdges& c : cases) rows = std::max(rows, c.edges.size());

    // Row r of the host, and row kForeignIds + r of another program, hold the edge r of every column that has one.
    const CScratchFolder folder;
    std::vector<int64_t> hostIds;
    for (size_t r = 0; r < rows; ++r) {
        table.Clear();
        for (const ColumnEdges& c : cases) {
            // Edges without a host value are skipped here, but the row is still added, so that
            // hostIds[r] exists for every r.
            if (r >= c.edges.size() || !c.edges[r].written) continue;
            const CTypedValue& value = *c.edges[r].written;
            const char16_t* const name = c.column.name.c_str();
            if (!bIsMemoType(c.column.type)) {
                table.Set({{name, value}});
                continue;
            }
            // A memo is written from a file, whose bytes have to be in the form that the item
            // takes: 16-bit text for a wide memo, plain bytes for a binary one, and 8-bit text for
            // the others.
            const eHostType form = c.column.type == IT_WTEXT_MEMO    ? HT_STRING
                                   : c.column.type == IT_BINARY_MEMO ? HT_BUFFER
                                                                     : HT_ANSI_STRING;
            // The file is named after the column, so every row writes it anew. The folder lives
            // until the end of the method and so outlasts each Add.
            table.AttachMemo(name, folder.Write(name, BytesOf(ValueAs(form, value))));
        }
        table.Add();
        // The id is generated when the row is added, so it can be read only after Add.
        hostIds.push_back(IntegerOf(table.Get(u"id")));
    }
    for (size_t r = 0; r < rows; ++r) {
        std::string names = "id", values = std::to_string(kForeignIds + static_cast<int64_t>(r));
        for (const ColumnEdges& c : cases) {
            if (r >= c.edges.size()) continue;
            names += ", " + traits().Quote(ToUtf8(c.column.name));
            values += ", " + c.edges[r].literal;
        }
        sql().Run("INSERT INTO " + tableName + " (" + names + ") VALUES (" + values + ")");
    }
    // Row 999, just below the other program's edges, gets nothing but its id, so all its other
    // columns are NULL.
    sql().Run("INSERT INTO " + tableName + " (id) VALUES (" + std::to_string(kForeignIds - 1) + ")");
    // The identifier that the host is told is the one that the row has.
    table.AddRecord({});
    const int64_t nullId = IntegerOf(table.Get(u"id"));
    ASSERT_EQ(sql().Row("SELECT COUNT(*) FROM " + tableName + " WHERE id = " + std::to_string(nullId)), "1");

    // Opening the table again makes the checks below start from the stored rows and not from the
    // record that was just added.
    table.Close();
    table.Open();
    for (const ColumnEdges& c : cases) {
        SCOPED_TRACE(ToUtf8(c.column.name));
        for (size_t r = 0; r < c.edges.size(); ++r) {
            const Edge& edge = c.edges[r];
            SCOPED_TRACE(edge.literal.substr(0, 80));
            const int64_t foreignId = kForeignIds + static_cast<int64_t>(r);
            // A missing row ends the whole check, since everything after it would otherwise
            // compare another record.
            ASSERT_TRUE(table.Search(u"id", foreignId));
            ExpectRead(table, c.column, edge, "written by another program");
            // No host row holds this edge, so there is nothing to compare with the other program's
            // row.
            if (!edge.written) continue;
            // The database shows both rows in the same way, so the comparison does not depend on
            // how it prints a value. For "łóżko" in the 8-bit text column, the host's row must
            // show what the literal 'lózko' shows.
            EXPECT_EQ(Held(tableName, c.column, hostIds[r]), Held(tableName, c.column, foreignId));
            ASSERT_TRUE(table.Search(u"id", hostIds[r]));
            ExpectRead(table, c.column, edge, "written by the host");
        }
        // The driver fills these two types itself when it adds a record, so the host's empty row
        // holds a value there. The other program's row 999 must still be NULL.
        const bool generated = c.column.type == IT_AUTO_GUID || c.column.type == IT_AUTO_BLOCK32;
        for (const int64_t row : {kForeignIds - 1, nullId}) {
            if (generated && row == nullId) continue;
            ASSERT_TRUE(table.Search(u"id", row));
            EXPECT_TRUE(table.Get(c.column.name.c_str()).bIsNull()) << row;
            EXPECT_EQ(Held(tableName, c.column, row), "NULL") << row;
        }
        // Most values stand in two rows, the host's and the other program's, so the column's key
        // has to allow duplicates. The search may stop at either row, since both must read alike.
        if (!c.column.keyFlags.has(KeyFlag::Duplicates)) continue;
        for (const Edge& edge : c.edges) {
            if (!edge.foundOnKey) continue;
            SCOPED_TRACE(edge.literal.substr(0, 80));
            ASSERT_TRUE(table.Search(c.column.name.c_str(), edge.read));
            ExpectRead(table, c.column, edge, "found on its key");
        }
    }
}

// Builds the edges of each type from three forms: `same` for a value that is read as it was
// written, `both` where the stored or read form differs from the written one, and `foreign` for a
// value that only another program writes.
std::vector<ColumnEdges> ColumnValues::EveryType() const {
    // Without exact decimals, the largest numbers are replaced by smaller ones. IT_UINT8 then
    // stops at 9223372036854775807, and the money column at 999999999.999999, whose 15 digits a
    // double can still carry.
    const bool exact = traits().hasExactDecimals;
    const auto both = [](CTypedValue value, std::string literal, CTypedValue read) {
        return Edge{std::move(value), std::move(literal), std::move(read)};
    };
    const auto same = [&](const CTypedValue& value, std::string literal) {
        return both(value, std::move(literal), value);
    };
    const auto foreign = [](std::string literal, CTypedValue read) {
        return Edge{std::nullopt, std::move(literal), std::move(read)};
    };
    // The text is longer than 65,535 characters, so a length kept in 16 bits would show. It ends
    // in characters of two and three UTF-8 bytes and in a space, so a wrong count of bytes or a
    // trimmed end shows as well.
    const std::string longText = std::string(70'000, 'y') + "é€ ";
    const CTypedValue longValue = std::u16string_view(FromUtf8(longText));
    const std::string zeros(32, '\0'), ones(32, '\xFF');
    // The item holds five characters of an 8-bit code page. "ł" and "ż" become their nearest
    // letters "l" and "z", while "ó" is kept. The emoji is two UTF-16 units and becomes two
    // question marks, and "abcdef" is cut to "abcde".
    std::vector<Edge> text = {same(u"", "''"),
                              same(u"abcde", Text("abcde")),
                              same(u"a'\\é", Text("a'\\é")),
                              both(u"łóżko", Text("lózko"), u"lózko"),
                              foreign(Text("łóżko"), u"lózko"),
                              both(u"a\U0001F600b", Text("a??b"), u"a??b"),
                              both(u"abcdef", Text("abcde"), u"abcde")};
    // A wide item cuts a text where it ends, but never between the two halves of a character.
    std::vector<Edge> wide = {same(u"", "''"),
                              same(u"ł\U0001F600 ", Text("ł😀 ")),
                              same(u"'\\\"", Text("'\\\"")),
                              both(u"abcde", Text("abcd"), u"abcd"),
                              both(u"abc\U0001F600", Text("abc"), u"abc"),
                              foreign(Text("abc😀"), u"abc")};
    // Only a database that does not check lengths lets another program store a text longer than
    // the column. The host must then read its beginning. "abc😀" needs no such exception: it is
    // four characters, though five UTF-16 units.
    if (!traits().checksTextLength) {
        text.push_back(foreign(Text("abcdef"), u"abcde"));
        wide.push_back(foreign(Text("abcde"), u"abcd"));
    }
    Column time(u"time", IT_TIME, 0, 3);
    // Without that function in the database, the time column has no key, and CheckEdges leaves out
    // the search by its values.
    if (traits().hasToChar) time.Key();
    // Whole numbers are tried at both ends of their range, and the real numbers are ones that
    // binary holds exactly: 0.5, -2.5, and -1099511627776, which is -2^40. With exact decimals,
    // the money column is tried at its ends too: 604462909807314587.353087 is 2^79 - 1 millionths
    // and its negative counterpart is -2^79, the range of a signed 80-bit integer. Columns without
    // Key() are written and read but not searched.
    std::vector<ColumnEdges> cases = {
        {Column(u"flag", IT_BOOLEAN).Key(), {both(0, "FALSE", u"0"), both(1, "TRUE", u"1")}},
        {Column(u"i1", IT_INT1).Key(), {same(-128, "-128"), same(127, "127")}},
        {Column(u"i2", IT_INT2).Key(), {same(-32768, "-32768"), same(32767, "32767")}},
        {Column(u"i4", IT_INT4).Key(), {same(INT32_MIN, "-2147483648"), same(INT32_MAX, "2147483647")}},
        {Column(u"i8", IT_INT8).Key(),
         {same(INT64_MIN, "-9223372036854775808"), same(INT64_MAX, "9223372036854775807")}},
        {Column(u"u1", IT_UINT1).Key(), {same(0, "0"), same(255, "255")}},
        {Column(u"u2", IT_UINT2).Key(), {same(0, "0"), same(65535, "65535")}},
        {Column(u"u4", IT_UINT4).Key(), {same(0, "0"), same(u"4294967295", "4294967295")}},
        {Column(u"u8", IT_UINT8).Key(),
         {same(0, "0"), exact ? same(u"18446744073709551615", "18446744073709551615")
                              : same(u"9223372036854775807", "9223372036854775807")}},
        {Column(u"span", IT_SCALAR8).Key(),
         {both(ValueAs(HT_SCALAR8, INT64_MIN), "-9223372036854775808", u"-9223372036854775808"),
          both(ValueAs(HT_SCALAR8, INT64_MAX), "9223372036854775807", u"9223372036854775807")}},
        {Column(u"r4", IT_REAL4).Key(), {same(0.5, "0.5"), same(-1099511627776.0, "-1099511627776")}},
        {Column(u"r8", IT_REAL8).Key(), {same(-2.5, "-2.5"), same(0.0, "0")}},
        {Column(u"money", IT_CURRENCY).Key(),
         {both(ValueAs(HT_CURRENCY, u"-0.001001"), "-0.001001", u"-0.001001"),
          exact ? both(ValueAs(HT_CURRENCY, u"604462909807314587.353087"), "604462909807314587.353087",
                       u"604462909807314587.353087")
                : both(ValueAs(HT_CURRENCY, u"999999999.999999"), "999999999.999999", u"999999999.999999"),
          exact ? both(ValueAs(HT_CURRENCY, u"-604462909807314587.353088"), "-604462909807314587.353088",
                       u"-604462909807314587.353088")
                : both(ValueAs(HT_CURRENCY, u"0"), "0", u"0")}},
        {Column(u"number", IT_NUMERIC, 18, 10).Key(),
         {both(ValueAs(HT_NUMERIC, u"-99999.9999999999"), "-99999.9999999999", u"-99999.9999999999"),
          both(ValueAs(HT_NUMERIC, u"0.0010000001"), "0.0010000001", u"0.0010000001")}},
        // An 8-bit item holds what its code page holds, the nearest character where there is one.
        {Column(u"letter", IT_CHAR).Key(),
         {same(u"€", Text("€")), same(u"'", Text("'")), same(u"\\", Text("\\")), both(u"ł", Text("l"), u"l"),
          foreign(Text("ł"), u"l")}},
        {Column(u"text", IT_TEXT, 5).Key(), text},
        {Column(u"fixed", IT_FIXED_TEXT, 3).Key(), {same(u"a", Text("a")), same(u"abc", Text("abc"))}},
        {Column(u"wide", IT_WTEXT, 4).Key(), wide},
        {Column(u"memo", IT_TEXT_MEMO),
         {same(u"", "''"), same(longValue, Text(longText)), both(u"ł'\\", Text("l'\\"), u"l'\\"),
          foreign(Text("ł€"), u"l€")}},
        {Column(u"wide_memo", IT_WTEXT_MEMO),
         {same(u"", "''"), same(u"\U0001F600'\\", Text("😀'\\")), same(longValue, Text(longText))}},
        {Column(u"day", IT_DATE).Key(),
         {same(u"20240229", "'2024-02-29'"), same(u"01000101", "'0100-01-01'"), same(u"99991231", "'9999-12-31'")}},
        {time,
         {same(u"000000000", "'00:00:00'"), same(u"235959000", "'23:59:59'"), same(u"235959999", "'23:59:59.999'"),
          same(u"123456789", "'12:34:56.789'")}},
        // A time of whole seconds drops a fraction.
        {Column(u"time_s", IT_TIME),
         {same(u"000000", "'00:00:00'"), same(u"235959", "'23:59:59'"), foreign("'12:34:56.789'", u"123456")}},
        {Column(u"moment", IT_DATETIME).Key(),
         {same(ValueAs(HT_DATETIME, u"20240229134530000"), "'2024-02-29 13:45:30'"),
          same(ValueAs(HT_DATETIME, u"20240229134530750"), "'2024-02-29 13:45:30.750'"),
          same(ValueAs(HT_DATETIME, u"20240229000000000"), "'2024-02-29 00:00:00'"),
          foreign("'2024-02-28'", ValueAs(HT_DATETIME, u"20240228000000000")),
          same(ValueAs(HT_DATETIME, u"18150618113000251"), "'1815-06-18 11:30:00.251'"),
          same(ValueAs(HT_DATETIME, u"99991231235959999"), "'9999-12-31 23:59:59.999'")}},
        {Column(u"bytes", IT_VARBINARY, 3).Key(),
         {same(Bytes(""), Hex("")), same(Bytes("\0"s), Hex("\0"s)), same(Bytes("\xFF\0'"s), Hex("\xFF\0'"s))}},
        {Column(u"octets", IT_VARBINARY, 256).Key(), {same(Bytes(EveryByte()), Hex(EveryByte()))}},
        {Column(u"picture", IT_BINARY_MEMO),
         {same(Bytes(""), Hex("")), same(Bytes("\0\0"s), Hex("\0\0"s)), same(Bytes(EveryByte()), Hex(EveryByte())),
          same(Bytes(std::string(70'000, '\xFF')), Hex(std::string(70'000, '\xFF')))}},
        {Column(u"block", IT_BLOCK32).Key(),
         {same(Bytes(zeros, HT_BLOCK32), Hex(zeros)), same(Bytes(ones, HT_BLOCK32), Hex(ones)),
          same(Bytes(EveryByte().substr(100, 32), HT_BLOCK32), Hex(EveryByte().substr(100, 32)))}},
        {Column(u"guid", IT_GUID).Key(),
         {same(Bytes(zeros.substr(16), HT_GUID), Guid("00000000-0000-0000-0000-000000000000")),
          same(Bytes("\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC\xDD\xEE\xFF"s, HT_GUID),
               Guid("00112233-4455-6677-8899-aabbccddeeff")),
          // A GUID that a database keeps as text is searched for as the driver's text, which is in lower case.
          {std::nullopt, Guid("00112233-4455-6677-8899-AABBCCDDEEF0"),
           Bytes("\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC\xDD\xEE\xF0"s, HT_GUID),
           /*foundOnKey=*/false}}},
        {Column(u"new_guid", IT_AUTO_GUID),
         {foreign(Guid("0a1b2c3d-0000-4000-8000-00aa006d2ea4"),
                  Bytes("\x0a\x1b\x2c\x3d\x00\x00\x40\x00\x80\x00\x00\xaa\x00\x6d\x2e\xa4"s, HT_GUID))}},
        {Column(u"new_block", IT_AUTO_BLOCK32), {foreign(Hex(ones), Bytes(ones, HT_BLOCK32))}},
    };
    return cases;
}

TEST_P(ColumnValues, OfEveryTypeAreWhatAnotherProgramWritesOrReads) {
    CheckEdges("every", Column(u"id", IT_AUTO_ID8).Primary(), EveryType());
}

TEST_P(ColumnValues, OfTheTypesCreatedThroughSqlAreWhatAnotherProgramWritesOrReads) {
    // The table is keyed by IT_AUTO_ID4, where the test above uses IT_AUTO_ID8, so both kinds of
    // generated id go through the same checks.
    CheckEdges("other", Column(u"id", IT_AUTO_ID4).Primary(),
               {{Column(u"day", IT_DATE_ALT).Key(),
                 {{ValueAs(HT_DATE, u"20240229"), "'2024-02-29'", u"20240229"},
                  {ValueAs(HT_DATE, u"99991231"), "'9999-12-31'", u"99991231"}}},
                {Column(u"note", IT_TEXT_MEMO_ALT),
                 {{CTypedValue(u""), "''", u""}, {CTypedValue(u"ł'\\"), Text("l'\\"), u"l'\\"}}}});
}

TEST_P(ColumnValues, ThatTheirItemCannotHoldAreRefusedNotChanged) {
    // Each literal lies outside its item's range: 128 is one more than 127, -1 one less than 0,
    // and 65536 and 4294967296 are one past 16 and 32 bits. The amount of money exceeds the
    // largest one, about 6.04e17, and 1e39 exceeds the largest float, about 3.4e38.
    const struct {
        Column column;
        std::string literal;
    } cases[] = {
        {Column(u"i1", IT_INT1), "128"},
        {Column(u"u1", IT_UINT1), "-1"},
        {Column(u"u2", IT_UINT2), "65536"},
        {Column(u"u4", IT_UINT4), "4294967296"},
        {Column(u"money", IT_CURRENCY), "999999999999999999"},
        {Column(u"r4", IT_REAL4), "1e39"},
    };
    std::vector<Column> columns{Column(u"id", IT_INT4).Primary()};
    for (const auto& c : cases) columns.push_back(c.column);
    CHostTable table(connection, DeclareTable(u"beyond", columns));
    table.Create();
    for (const auto& c : cases) {
        // The position in the list serves as the row's id, so each case has a row of its own and
        // the search below can find it.
        const std::string id = std::to_string(&c - cases);
        SCOPED_TRACE(c.literal);
        try {
            sql().Run("INSERT INTO beyond (id, " + ToUtf8(c.column.name) + ") VALUES (" + id + ", " + c.literal + ")");
        } catch (const std::exception&) {
            continue;  // The database's own column cannot hold it either.
        }
        // However the database keeps it, the item cannot hold it.
        EXPECT_THROW(
            {
                table.Search(u"id", static_cast<int32_t>(&c - cases));
                table.Get(c.column.name.c_str());
            },
            DriverError);
        // Reading has just failed, so the table is opened again and the next case does not start
        // from the state that the failure left.
        table.Close();
        table.Open();
    }
}

}  // namespace
}  // namespace korvan::test
