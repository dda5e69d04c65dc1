/*
 * Checks that values of each column type pass between Automation variants and the database
 * unchanged, and are refused where they can't. TypeCases lists the types with telling values, and
 * the first two tests use them for writing, reading, deleting and searching. The later tests each
 * take one hard matter: parameter types, moments, exact doubles, long values, refusals and exact
 * decimals. DescribeField puts all that a field tells of its column into one line, which the tests
 * on descriptions compare. Tables are mostly made through sql(), while the values under test go
 * through recordsets and parameters.
 */
#include <bit>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <thread>

#include "ado/ado_client.h"
#include "standins/ado/backend/text.h"

namespace korvan::test {
namespace {

using namespace ado;

using Values = AdoTest;
KV_ON_EVERY_DATABASE(Values);

// An Automation date counts days from 30 December 1899 and keeps the time as the fraction of a
// day.
constexpr double kLeapDay = 45351;  // 29 February 2024
// 13:45:30.25 is 49530.25 seconds, about 0.5733 of a day. The quarter second shows whether
// fractions survive.
constexpr double kAfternoon = (13 * 3600 + 45 * 60 + 30.25) / 86400;

// One column type with values to store in it. There must be at least one value, and no two may be
// equal to the database, since the tests find and delete rows by value.
struct TypeCase {
    std::string declaration;
    DataTypeEnum type;
    std::vector<CVariant> values;
};

// Starts with the types that every database gets and adds others as the traits allow. The values
// sit at the edges of their types or differ by very little, such as a, A and a with a space after
// it.
std::vector<TypeCase> TypeCases(const DatabaseTraits& traits) {
    const auto Real = CVariant::FromDouble;
    const auto Date = CVariant::FromDate;
    // Filled in by hand to have the type VT_R4, as FromDouble makes doubles.
    CVariant single;
    single.vt = VT_R4;
    single.fltVal = 1.2345678f;
    // The dates run from 1 January 1000 to 31 December 9999. A negative moment still counts its
    // time forwards: -2 - kAfternoon is 13:45:30.25 on 28 December 1899.
    std::vector<TypeCase> cases = {
        {"SMALLINT", adSmallInt, {CVariant::FromInt16(INT16_MIN), CVariant::FromInt16(INT16_MAX)}},
        {"INTEGER", adInteger, {Int(INT32_MIN), Int(0), Int(INT32_MAX)}},
        {"BIGINT", adBigInt, {Decimal(u"-9223372036854775808"), Decimal(u"1"), Decimal(u"9223372036854775807")}},
        {"FLOAT4", adSingle, {single}},
        {"DOUBLE PRECISION", adDouble, {Real(0.1), Real(-1.5e-300), Real(2), Real(DBL_MAX)}},
        {"DECIMAL(12,2)", adNumeric, {Decimal(u"-9999999999.99"), Decimal(u"0.1"), Decimal(u"12")}},
        {"VARCHAR(8)", adVarWChar, {Text(""), Text("é😀'\\\"\r\n?"), Text("a"), Text("A"), Text("a "), Text("007")}},
        {traits.longTextType, adLongVarWChar, {Text(""), Text(std::string(127, 'x') + "😀" + std::string(70'000, 'y'))}},
        {traits.blobType, adLongVarBinary, {Bytes(""), Bytes({"\0'\\\xFF", 4}), Bytes(std::string(1024, '\0'))}},
        {"DATE", adDBDate, {Date(kLeapDay), Date(-328716), Date(2958465)}},
        {"TIME(3)", adDBTime, {Date(kAfternoon), Date(0)}},
        {traits.timestampType, adDBTimeStamp, {Date(kLeapDay + kAfternoon), Date(kLeapDay), Date(-2 - kAfternoon)}},
        {traits.dialect == kMariaDb.dialect ? "BIT" : "BOOLEAN",
         adBoolean,
         {CVariant::FromBool(true), CVariant::FromBool(false)}},
    };
    // Two letters fill the column, so no padding comes back with them.
    cases.push_back({"CHAR(2)", adWChar, {Text("ab")}});
    if (traits.dataSource == std::string_view(kPostgreSql.dataSource)) {
        cases.push_back({"UUID", adGUID, {Text("{0A1B2C3D-0000-4000-8000-00AA006D2EA4}")}});
    }
    // The decimals have 28 digits and differ in the last, which a double could not tell apart. The
    // doubles 0.1 + 0.2 and 0.3 are neighbours that look alike when written with 15 digits.
    if (traits.hasExactDecimals) {
        cases.push_back({"DECIMAL(28,4)",
                         adNumeric,
                         {Decimal(u"999999999999999999999999.9999"), Decimal(u"999999999999999999999999.9998")}});
        cases.push_back({"DOUBLE PRECISION", adDouble, {Real(0.1 + 0.2), Real(0.3)}});
    }
    // Both are above the largest signed 64-bit integer, and a double would round them to the same
    // number.
    if (traits.hasUnsignedIntegers) {
        cases.push_back({"BIGINT UNSIGNED",
                         adUnsignedBigInt,
                         {Decimal(u"18446744073709551615"), Decimal(u"18446744073709551614")}});
    }
    return cases;
}

TEST_P(Values, ComeBackAsTheyWerePutAndIdentifyTheirRows) {
    // Not const, because a NULL is put among the values of each case.
    for (TypeCase& c : TypeCases(traits())) {
        SCOPED_TRACE(c.declaration);
        // A value after a NULL is read as itself.
        c.values.insert(c.values.begin() + 1, CVariant::Null());
        sql().Run("CREATE TABLE t (v " + c.declaration + ", n INTEGER)");
        const CRows added = Open("SELECT v, n FROM t");
        DataTypeEnum type = adEmpty;
        // The type is asked for while the table is still empty, so it can't be guessed from a
        // value.
        Must(added.Field(0)->get_Type(&type));
        EXPECT_EQ(type, c.type);
        for (size_t i = 0; i < c.values.size(); ++i) {
            Must(added.Add({c.values[i], Int(static_cast<int32_t>(i))}));
            EXPECT_EQ(Describe(added.Value(0)), Describe(c.values[i]));
        }

        // With neither a key nor the number, a row can be found by its value alone.
        const CRows read = Open("SELECT v FROM t ORDER BY n");
        // Goes in the order of n, as the values were added. Each Delete must hit just one row, the
        // NULL one included, so a value that was read back inexactly would find no row and fail.
        for (const CVariant& value : c.values) {
            EXPECT_EQ(Describe(read.Value(0)), Describe(value));
            Must(read.Delete());
            read->MoveNext();
        }
        EXPECT_EQ(sql().Row("SELECT COUNT(*) FROM t"), "0");
        Open("DROP TABLE t");
    }
}

TEST_P(Values, AreFoundByParameters) {
    for (const TypeCase& c : TypeCases(traits())) {
        SCOPED_TRACE(c.declaration);
        Open("CREATE TABLE t (v " + c.declaration + ", n INTEGER)");
        const CRows rows = Open("SELECT v, n FROM t");
        for (size_t i = 0; i < c.values.size(); ++i) Must(rows.Add({c.values[i], Int(static_cast<int32_t>(i))}));
        // The parameter must find the row of its own value and no other, so a and A must differ,
        // and a space at the end must count. NULL is not among the values, as an equals sign never
        // finds it.
        for (size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_EQ(Open("SELECT n FROM t WHERE v = ? ", {c.values[i]}).Rest(), Lines{std::to_string(i)});
        }
        Open("DROP TABLE t");
    }
}

// A database may guess a parameter's type from the text, which says nothing of it here, or says a narrower one.
TEST_P(Values, KeepTheTypesTheyAreBoundWith) {
    sql().Run("CREATE TABLE t (n INTEGER, d DATE, b BOOLEAN)");
    sql().Run("INSERT INTO t VALUES (-5, '2024-02-29', TRUE), (7, '2024-03-01', FALSE)");
    // Each value would give another answer if it were narrowed to the column's type. 3000000000
    // does not fit an INTEGER, -4.5 rounded to -5 would find nothing, and the afternoon cut to its
    // date would equal the 29th and not come after it.
    const struct {
        std::string condition;
        CVariant value;
        Lines found;
    } cases[] = {
        {"n = -?", Int(5), {"-5"}},
        {"n < ?", Decimal(u"3000000000"), {"-5", "7"}},
        {"n > -?", Decimal(u"3000000000"), {"-5", "7"}},
        {"n < ?", Decimal(u"-4.5"), {"-5"}},
        {"d < ?", CVariant::FromDate(kLeapDay + kAfternoon), {"-5"}},
        {"b = ?", CVariant::FromBool(true), {"-5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(Open("SELECT n FROM t WHERE " + c.condition + " ORDER BY n", {c.value}).Rest(), c.found);
    }
}

TEST_P(Values, MomentsAreFoundByEscapedLiterals) {
    sql().Run(std::string("CREATE TABLE t (n INTEGER, m ") + traits().timestampType + ")");
    const CRows rows = Open("SELECT n, m FROM t");
    // The two rows share a day, so the date literal must mean midnight and not the whole day. The
    // last literal must match the stored quarter second.
    Must(rows.Add({Int(1), CVariant::FromDate(kLeapDay)}));
    Must(rows.Add({Int(2), CVariant::FromDate(kLeapDay + kAfternoon)}));
    EXPECT_EQ(Open("SELECT n FROM t WHERE m = {d '2024-02-29'}").Rest(), Lines{"1"});
    EXPECT_EQ(Open("SELECT n FROM t WHERE m = {ts '2024-02-29 00:00:00.000'}").Rest(), Lines{"1"});
    EXPECT_EQ(Open("SELECT n FROM t WHERE m = {ts '2024-02-29 13:45:30.250'}").Rest(), Lines{"2"});
}

TEST_P(Values, MomentsAreComparedAsInstantsWhateverTheTextThatHoldsThem) {
    // The same instants as SQLite's functions write them, as its strftime does, and the date alone of a midnight.
    sql().Run(std::string("CREATE TABLE t (n INTEGER, m ") + traits().timestampType + ")");
    // Rows 1 and 2 are one instant in two texts, and so are 3 and 4. Row 5 is a quarter second
    // later, and would be lost in a comparison by whole seconds.
    sql().Run(
        "INSERT INTO t VALUES (1, '2024-02-29'), (2, '2024-02-29 00:00:00'), (3, '2024-02-29 13:45:30.000'), "
        "(4, '2024-02-29 13:45:30'), (5, '2024-02-29 13:45:30.250')");
    const CVariant midnight = CVariant::FromDate(kLeapDay);
    const CVariant second = CVariant::FromDate(kLeapDay + (13 * 3600 + 45 * 60 + 30) / 86400.0);
    // The conditions put the parameter on either side, under NOT, at the ends of BETWEEN and in an
    // inner query. As the texts differ in length, comparing them as text would part rows 1 and 2,
    // or 3 and 4, in many of these.
    const struct {
        std::string condition;
        std::vector<CVariant> parameters;
        Lines found;
    } cases[] = {
        {"m = ?", {midnight}, {"1", "2"}},
        {"? = t.m AND n > 0", {midnight}, {"1", "2"}},
        {"NOT m = ?", {second}, {"1", "2", "5"}},
        {"m >= ?", {second}, {"3", "4", "5"}},
        {"m > ?", {midnight}, {"3", "4", "5"}},
        {"? > m", {second}, {"1", "2"}},
        {"m <= ?", {second}, {"1", "2", "3", "4"}},
        {"m BETWEEN ? AND ?", {midnight, second}, {"1", "2", "3", "4"}},
        {"m NOT BETWEEN ? AND ?", {second, second}, {"1", "2", "5"}},
        // An end that is no parameter is no place of one.
        {"m BETWEEN '2024-02-29' AND ?", {second}, {"1", "2", "3", "4"}},
        {"m BETWEEN '2024-01-01' AND '2024-03-01' AND m = ?", {midnight}, {"1", "2"}},
        {"m IN (?, ?)", {midnight, CVariant::FromDate(kLeapDay + kAfternoon)}, {"2", "5"}},
        {"n IN (SELECT n FROM t WHERE m = ?)", {midnight}, {"1", "2"}},
        {"m = {ts '2024-02-29 13:45:30.000'}", {}, {"3", "4"}},
        {"m < {d '2024-02-29'} OR m = {d '2024-02-29'}", {}, {"1", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        // Elsewhere each instant has one form, and an IN of a parameter is compared as a text of it.
        Lines expected = c.found;
        // For the midnight parameter a server finds rows 1 and 2, where SQLite finds only row 2,
        // whose text is the same. The condition on n IN is left alone, as its inner query uses an
        // equals sign.
        if (traits().isServer && c.condition.starts_with("m IN")) expected.insert(expected.begin(), "1");
        EXPECT_EQ(Open("SELECT n FROM t WHERE " + c.condition + " ORDER BY n", c.parameters).Rest(), expected);
    }

    // Writes an instant by parameter, once over an old text and once in a new row, to see below
    // which text is stored.
    Open("UPDATE t SET m = ? WHERE n = 3", {second});
    Open("INSERT INTO t VALUES (?, ?)", {Int(6), midnight});
    // Where texts are compared, only row 3 counts: its zero fraction is gone. Row 6 was written
    // with its time 00:00:00, so it equals the longer text in the next check and not the date
    // alone.
    EXPECT_EQ(sql().Rows("SELECT COUNT(*) FROM t WHERE n IN (3, 6) AND m IN ('2024-02-29 13:45:30', '2024-02-29')"),
              Lines{traits().isServer ? "2" : "1"});
    EXPECT_EQ(sql().Rows("SELECT n FROM t WHERE m = '2024-02-29 00:00:00' ORDER BY n"),
              (traits().isServer ? Lines{"1", "2", "6"} : Lines{"2", "6"}));
    if (!traits().isServer) {
        // A function is no column of the same name.
        sql().Run("CREATE TABLE f (n INTEGER, m TIMESTAMP, datetime TIMESTAMP)");
        sql().Run("INSERT INTO f VALUES (1, '2024-02-29', NULL)");
        // The table has a column named datetime that is NULL. If the call were read as that
        // column, no row would be found.
        EXPECT_EQ(Open("SELECT n FROM f WHERE ? = datetime(m)", {midnight}).Rest(), Lines{"1"});
    }
}

TEST_P(Values, DoublesComeBackBitForBitFromEveryShapeOfQuery) {
    sql().Run("CREATE TABLE t (n INTEGER, r DOUBLE PRECISION, s VARCHAR(30))");
    sql().Run("INSERT INTO t VALUES (1, 0.1, 'a')");
    // Lets the database do the sum, so the stored value is 0.30000000000000004, which takes 17
    // digits to write down exactly.
    sql().Run("UPDATE t SET r = r + 0.2");
    const double sum = 0.1 + 0.2;
    // The column says where the double stands in the result. In n, t.* it is 2, since the star
    // repeats n before it. The last query gives the sum back exactly, because doubling a double
    // and halving it again loses nothing.
    const struct {
        std::string query;
        int column;
        std::vector<CVariant> parameters;
    } cases[] = {
        {"SELECT r FROM t", 0, {}},
        {"SELECT * FROM t", 1, {}},
        {"SELECT n, t.* FROM t WHERE n = 1", 2, {}},
        {"SELECT s, r + 0 AS x, r y FROM t", 1, {}},
        {"SELECT s, r + 0 AS x, r y FROM t", 2, {}},
        {"SELECT (SELECT MAX(r) FROM t) AS m, COUNT(*) FROM t GROUP BY n", 0, {}},
        {"SELECT r * ? FROM t ORDER BY 1", 0, {CVariant::FromDouble(1)}},
        {"SELECT ? + r - r, n FROM t WHERE n = ?", 0, {CVariant::FromDouble(sum), Int(1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const CRows rows = Open(c.query, c.parameters);
        ASSERT_FALSE(rows.bEof());
        const CVariant value = rows.Value(c.column);
        ASSERT_EQ(value.vt, VT_R8);
        // Comparing the bits shows a difference in the very last place and gives it as whole
        // numbers.
        EXPECT_EQ(std::bit_cast<uint64_t>(value.dblVal), std::bit_cast<uint64_t>(sum));
    }
    // On SQLite the digits are asked for through the query's text, and a text that is not read as it is meant still
    // runs as it is.
    if (!traits().isServer) {
        // The FROM here belongs to an operator and starts no list of tables.
        EXPECT_EQ(Open("SELECT r IS NOT DISTINCT FROM r, n FROM t").Rest(), Lines{"1|1"});
        // A table of a named schema is not taken for one of the same name elsewhere, which has other columns.
        Open("CREATE TEMP TABLE t (a INTEGER, b INTEGER, r DOUBLE PRECISION)");
        // Column 2 is s in main.t but r in the temporary table. Looking up the wrong one would
        // treat the text as a double.
        EXPECT_EQ(Describe(Open("SELECT * FROM main.t").Value(2)), Describe(Text("a")));
        Open("DROP TABLE temp.t");
        // A column of doubles keeps whatever else SQLite lets in, each value of its own kind.
        sql().Run("CREATE TABLE mixed (n INTEGER, r DOUBLE PRECISION)");
        // The text abc can't become a number and stays text, while the text -1e300 and the whole
        // number 3 are turned into doubles by the column. The rest mix sizes and signs with many
        // digits, and some need few.
        sql().Run(
            "INSERT INTO mixed VALUES (1, 'abc'), (2, 3), (3, NULL), (4, '-1e300'), (5, 1e300), "
            "(6, -999999999.5), (7, 999999999.0000001), (8, 0.1 + 0.2), (9, 12.34), (10, 999999999.9999999), "
            "(11, -1e9), (12, 1234567890.123456), (13, -1234567890.123456)");
        for (const auto& [query, column] :
             {std::pair{"SELECT r FROM mixed ORDER BY n", 0}, {"SELECT * FROM mixed", 1}}) {
            SCOPED_TRACE(query);
            Lines kinds;
            for (CRows rows = Open(query); !rows.bEof(); Must(rows->MoveNext())) {
                kinds.push_back(Describe(rows.Value(column)));
            }
            EXPECT_EQ(kinds,
                      (Lines{"TEXT:abc", "R8:3", "NULL", "R8:-1e+300", "R8:1e+300", "R8:-999999999.5",
                             "R8:999999999.0000001", "R8:0.30000000000000004", "R8:12.34", "R8:999999999.9999999",
                             "R8:-1e+09", "R8:1234567890.123456", "R8:-1234567890.123456"}));
        }
    }
    // Nor may they part the rows that a DISTINCT takes for one, as 0 and 0.0 are.
    sql().Run("INSERT INTO t VALUES (2, 0, 'b'), (3, NULL, 'c')");
    // Both rows give zero, one as the stored double and one as the whole number from COALESCE, so
    // DISTINCT must leave one row.
    EXPECT_EQ(Open("SELECT DISTINCT COALESCE(r, 0) FROM t WHERE n > 1").Rest().size(), 1u);
}

TEST_P(Values, LongOnesTravelInChunks) {
    constexpr size_t kChunk = 1 << 20;
    std::string blob(3 * kChunk, 0);
    // Bytes one chunk apart differ by 128, so neighbouring chunks are unlike in every byte and
    // swapping them would show.
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<char>(i * 2654435761u >> 13);
    sql().Run(std::string("CREATE TABLE t (b ") + traits().blobType + ", m " + traits().longTextType + ")");

    const CRows added = Open("SELECT b, m FROM t");
    added.AddNew();
    for (size_t at = 0; at < blob.size(); at += kChunk)
        Must(added.Field(0)->AppendChunk(Bytes(blob.substr(at, kChunk))));
    // The bytes of UTF-16, cut within a surrogate pair.
    Must(added.Field(1)->AppendChunk(Bytes({"a\0\x3D\xD8", 4})));
    // The first piece ended with D83D and this one brings DE00, low byte first. Only together are
    // they the emoji, so the pieces must be joined before the text is converted.
    Must(added.Field(1)->AppendChunk(Bytes({"\0\xDE", 2})));
    Must(added.Update());
    EXPECT_TRUE(sql().Bytes("SELECT b FROM t") == blob);
    EXPECT_EQ(sql().Row("SELECT m FROM t"), "a😀");

    const CRows read = Open("SELECT b FROM t");
    int64_t size = 0;
    Must(read.Field(0)->get_ActualSize(&size));
    // The whole length, three chunks of 1 MiB, is known before the first chunk is read.
    EXPECT_EQ(size, 3 << 20);
    std::string joined;
    // Each GetChunk goes on where the last one ended. A NULL marks the end, and the comma lets the
    // loop fetch before it tests.
    for (CVariant chunk; Must(read.Field(0)->GetChunk(kChunk, chunk.pReceive())), chunk.vt != VT_NULL;) {
        const CSafeArrayData data(chunk.parray);
        joined.append(data.elements<char>().data(), data.elements().size());
    }
    EXPECT_TRUE(joined == blob);
}

TEST_P(Values, AreRefusedRatherThanCut) {
    sql().Run("CREATE TABLE t (n SMALLINT, s VARCHAR(3), r DOUBLE PRECISION)");
    const CRows rows = Open("SELECT n, s, r FROM t");
    rows.AddNew();
    // A not-a-number is refused, which SQLite would store as NULL.
    EXPECT_EQ(rows.Field(2)->put_Value(CVariant::FromDouble(std::nan(""))), kDbErrorsOccurred);
    // One more than a SMALLINT holds.
    EXPECT_EQ(rows.Field(0)->put_Value(Int(32768)), kDbErrorsOccurred);
    EXPECT_EQ(rows.Field(0)->put_Value(Text("one")), kDbErrorsOccurred);
    EXPECT_EQ(rows.Field(1)->put_Value(Text("four")), kDbErrorsOccurred);
    // Half of a surrogate pair is no character, so it has no UTF-8 to be sent as.
    EXPECT_EQ(rows.Field(1)->put_Value(CVariant::FromText(u"\xD83D")), kDbCannotConvertValue);
    // Three characters fit the column, so the put is accepted. The zero character in the middle is
    // refused only when the row is to be stored.
    rows.Put(1, Text({"a\0b", 3}));
    EXPECT_EQ(rows.Update(), kDbCannotConvertValue);
    EXPECT_EQ(sql().Rows("SELECT * FROM t"), Lines{});
}

// Gives the name, the type's number, the size, and then a word for each attribute that is set. A
// numeric column shows precision and scale in place of its size, as in d 131 10,2 updatable
// nullable.
std::string DescribeField(const CRows& rows, int index) {
    const ComPtr<Field20> field = rows.Field(index);
    CBstr name;
    DataTypeEnum type = adEmpty;
    int64_t size = 0;
    BYTE precision = 0, scale = 0;
    ComPtr<Properties> properties;
    ComPtr<Property> property;
    CVariant autoIncrement;
    Must(field->get_Name(name.pReceive()));
    Must(field->get_Type(&type));
    Must(field->get_DefinedSize(&size));
    Must(field->get_Precision(&precision));
    Must(field->get_NumericScale(&scale));
    Must(field->get_Properties(properties.pReceive()));
    // Whether the database numbers the column itself is no attribute of the field, so it is read
    // from a property.
    Must(properties->get_Item(Text("ISAUTOINCREMENT"), property.pReceive()));
    Must(property->get_Value(&autoIncrement));
    const LONG attributes = rows.nAttributes(index);
    return adostandin::ToUtf8(name.view()) + " " + std::to_string(type) + " " +
           (type == adNumeric ? std::to_string(precision) + "," + std::to_string(scale) : std::to_string(size)) +
           (attributes & adFldUpdatable ? " updatable" : "") + (attributes & adFldIsNullable ? " nullable" : "") +
           (attributes & adFldLong ? " long" : "") + (autoIncrement.boolVal ? " auto" : "");
}

TEST_P(Values, FieldsAreDescribedWithoutRows) {
    sql().Run(std::string("CREATE TABLE t (id ") + traits().autoIdType +
              ", s VARCHAR(300) NOT NULL, d DECIMAL(10,2), " +
              "m TEXT, twice INTEGER GENERATED ALWAYS AS (d * 2) STORED)");
    // The condition is never true, so all that is described comes from the table and not from a
    // row.
    const CRows rows = Open("SELECT * FROM t WHERE 0=1");
    // The numbered id and the computed column are not updatable, since the database fills them.
    // The TEXT column has no limit, which shows as the size -1.
    EXPECT_EQ(DescribeField(rows, 0), "id 3 4 auto");
    EXPECT_EQ(DescribeField(rows, 1), "s 202 300 updatable");
    EXPECT_EQ(DescribeField(rows, 2), "d 131 10,2 updatable nullable");
    EXPECT_EQ(DescribeField(rows, 3), "m 203 -1 updatable nullable long");
    EXPECT_EQ(DescribeField(rows, 4), "twice 3 4 nullable");

    // Fields of a join are never updatable here, and s counts as nullable although its column is
    // NOT NULL.
    const CRows joined = Open("SELECT a.s, b.d, a.m FROM t a, t b");
    EXPECT_EQ(DescribeField(joined, 0), "s 202 300 nullable");
    EXPECT_EQ(DescribeField(joined, 1), "d 131 10,2 nullable");
    EXPECT_EQ(DescribeField(joined, 2), "m 203 -1 nullable long");
}

TEST_P(Values, FieldsFollowATableThatAnotherHasReplaced) {
    // With a parameter the query is prepared, where a database prepares them, and the statement kept for the next.
    // The same table is replaced again and again, also after it has been read anew.
    const struct {
        std::string_view query;
        std::vector<CVariant> parameters;
    } cases[] = {
        {"SELECT * FROM t", {}},
        {"SELECT * FROM t WHERE 1 = ?", {Int(1)}},
    };
    for (const auto& c : cases) {
        // Opens the same text on the same connection each time, so whatever was kept from the last
        // run is there to be used wrongly.
        const auto Run = [&] { return c.parameters.empty() ? Open(c.query) : Open(c.query, c.parameters); };
        sql().Run("CREATE TABLE t (v INTEGER)");
        EXPECT_EQ(DescribeField(Run(), 0), "v 3 4 updatable nullable") << c.query;
        sql().Run("DROP TABLE t");
        sql().Run("CREATE TABLE t (v VARCHAR(5))");
        // The text 007 would come back as 7, or not at all, if the column were still taken for an
        // INTEGER.
        sql().Run("INSERT INTO t VALUES ('007')");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const CRows rows = Run();
        EXPECT_EQ(DescribeField(rows, 0), "v 202 5 updatable nullable") << c.query;
        EXPECT_EQ(rows.Line(), "007") << c.query;
        sql().Run("DROP TABLE t");
    }
}

using ExactDecimals = AdoTest;
KV_ON_DATABASES_WITH(ExactDecimals, hasExactDecimals);

TEST_P(ExactDecimals, ThatNoAutomationDecimalHoldsAreRefusedRatherThanRounded) {
    sql().Run("CREATE TABLE t (id INTEGER, d NUMERIC(38,37), w NUMERIC(38,10))");
    // An Automation decimal has at most 28 places and a 96-bit whole number. The first d needs 37
    // places and the second w has 38 digits, while the third row uses just 28 places and fits.
    sql().Run(
        "INSERT INTO t VALUES (1, 0.0000000000000000000000000000000000001, 0), "
        "(2, 0.5, -1234567890123456789012345678.0123456789), (3, 0.0000000000000000000000000001, 0.0000000001)");
    const CRows rows = Open("SELECT d, w FROM t ORDER BY id");
    CVariant value;
    EXPECT_EQ(rows.Field(0)->get_Value(&value), kDbDataOverflow);
    Must(rows->MoveNext());
    EXPECT_EQ(rows.Field(1)->get_Value(&value), kDbDataOverflow);
    // The refusal is for the one field: 0.5 in the same row can still be read, and the recordset
    // can move on.
    EXPECT_EQ(rows.Field(0)->get_Value(&value), S_OK);
    EXPECT_EQ(value.vt, VT_DECIMAL);
    Must(rows->MoveNext());
    EXPECT_EQ(rows.Line(), "0.0000000000000000000000000001|0.0000000001");

    rows.AddNew();
    // 1.5e-28 needs 29 places, one too many, and must not be rounded to 28. Doubles and texts are
    // held to the same limit.
    for (const CVariant& refused : {CVariant::FromDouble(1e-37), CVariant::FromDouble(1.5e-28),
                                    Text("0.0000000000000000000000000000000000001"), Text("1.5e-28")}) {
        EXPECT_EQ(rows.Field(0)->put_Value(refused), kDbDataOverflow);
    }
    // The refused puts must leave the new row fit for use, so good values can follow and be
    // stored.
    rows.Put(0, CVariant::FromDouble(0.1));
    rows.Put(1, Text("-123456789012345678.0000000001"));
    EXPECT_EQ(rows.Update(), S_OK);
    // The database compares the values itself, so both must have arrived exactly, down to the
    // tenth place of w.
    EXPECT_EQ(sql().Rows("SELECT COUNT(*) FROM t WHERE d = 0.1 AND w = -123456789012345678.0000000001"), Lines{"1"});
}

}  // namespace
}  // namespace korvan::test
