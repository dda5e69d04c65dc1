// Values and names on their way through the SQL functions, to the database and back.
#include "korvan/numeric.h"
#include "scenarios/scenario.h"
#include "standins/ado/backend/text.h"
#include "standins/ado/scripted/call_script.h"
#include "support/scratch_folder.h"

namespace korvan::test {
namespace {

using adostandin::ToUtf16;
using namespace std::literals;

std::string BytesOf(const CTypedValue& value) {
    return {reinterpret_cast<const char*>(value.bytes().data()), value.bytes().size()};
}

CTypedValue BufferOf(std::string_view bytes) { return {HT_BUFFER, bytes.data(), bytes.size()}; }

class SqlValues : public Scenario {
protected:
    /// From now on the provider takes no bound parameter, so that the driver falls back on literals.
    void RefuseBoundParameters() {
        script.Before("Command.CreateInstance", [this] { hasParameters_ = false; });
        script.Before("Parameters.Append", [this] { hasParameters_ = true; });
        script.Before("Recordset.Open(object", [this] {
            if (hasParameters_) throw adostandin::ScriptedFailure(ado::kDbErrorsOccurred);
        });
    }

    CTypedValue FirstText(const std::u16string& select, const std::vector<CTypedValue>& values = {}) {
        CSqlResult result = session.Execute(select, values);
        EXPECT_TRUE(result.Fetch());
        return result.Text(1);
    }

    adostandin::CCallScript script;
    CSqlSession session{connection};

private:
    bool hasParameters_ = false;
};
KV_ON_EVERY_DATABASE(SqlValues);

TEST_P(SqlValues, OfEveryColumnTypeComeBackAsTextAndAsBuffer) {
    const struct {
        std::string type, literal;
        std::u16string text;
        /// The buffer has the bytes of the text as a value of this type.
        eHostType heldAs;
    } cases[] = {
        {"SMALLINT", "-32768", u"-32768", HT_INT2},
        {"INTEGER", "2147483647", u"2147483647", HT_INT4},
        {"BIGINT", "-9223372036854775807", u"-9223372036854775807", HT_NUMERIC},
        {"BOOLEAN", "TRUE", u"1", HT_INT4},
        {traits().floatType, "1.5", u"1.5", traits().hasSingleFloats ? HT_REAL4 : HT_REAL8},
        {"DOUBLE PRECISION", "-1234567.125", u"-1234567.125", HT_REAL8},
        {"DECIMAL(12,3)", "-123456789.012", u"-123456789.012", HT_NUMERIC},
        {"CHAR(3)", "'abc'", u"abc", HT_STRING},
        {"VARCHAR(20)", "'é€𝄞'", u"é€𝄞", HT_STRING},
        {"VARCHAR(20)", "''", u"", HT_STRING},
        {traits().longTextType, "'" + std::string(70000, 'x') + "'", std::u16string(70000, u'x'), HT_STRING},
        {traits().blobType, "'a\1b\2'", u"\u0161\u0262", HT_STRING},
        {"DATE", "'2024-02-29'", u"20240229000000000", HT_DATETIME},
        {"TIME", "'13:45:30'", u"18991230134530000", HT_DATETIME},
        {traits().timestampType, "'2024-02-29 13:45:30.250'", u"20240229134530250", HT_DATETIME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string table = "t" + std::to_string(&c - cases);
        RunSql("CREATE TABLE " + table + " (id INTEGER, v " + c.type + ")");
        RunSql("INSERT INTO " + table + " VALUES (1, NULL), (2, " + c.literal + "), (3, NULL)");

        CSqlResult result = session.Execute(ToUtf16("SELECT v FROM " + table + " ORDER BY id"));
        for (const bool isNull : {true, false, true}) {
            ASSERT_TRUE(result.Fetch());
            const CTypedValue text = result.Text(1), buffer = result.Buffer(1);
            EXPECT_EQ(text.bIsNull(), isNull);
            EXPECT_EQ(buffer.bIsNull(), isNull);
            if (isNull) continue;
            EXPECT_EQ(ToUtf8(text.wideText()), ToUtf8(c.text));
            // A numeric's digits are followed by a precision, which a text does not have.
            const size_t compared = c.heldAs == HT_NUMERIC ? nNumericByteCount(kNumericMaxDigits) : std::string::npos;
            const CTypedValue expected = ValueAs(HT_BUFFER, ValueAs(c.heldAs, c.text.c_str()));
            EXPECT_EQ(BytesOf(buffer).substr(0, compared), BytesOf(expected).substr(0, compared));
        }
        EXPECT_FALSE(result.Fetch());
    }
}

TEST_P(SqlValues, OfEveryHostTypeReachTheDatabaseBoundOrAsLiterals) {
    const struct {
        std::string type;
        CTypedValue value;
        std::string stored;
    } cases[] = {
        {"INTEGER", -5, "-5"},
        {"BIGINT", int64_t{9007199254740993}, "9007199254740993"},
        {"DOUBLE PRECISION", 0.1 + 0.2, "0.30000000000000004e0"},
        {"DECIMAL(12,3)", ValueAs(HT_NUMERIC, u"-123456789.125"), "-123456789.125"},
        {"DECIMAL(12,4)", ValueAs(HT_CURRENCY, u"12.5"), "12.5"},
        {"VARCHAR(20)", u"é€𝄞", "'é€𝄞'"},
        {"VARCHAR(20)", u"", "''"},
        {"VARCHAR(20)", ValueAs(HT_ANSI_STRING, u"café"), "'café'"},
        {"DATE", ValueAs(HT_DATE_W, u"20240229"), "'2024-02-29'"},
        {"TIME", ValueAs(HT_TIME_W, u"134530"), "'13:45:30' OR v = '13:45:30.000'"},
        {traits().timestampType, ValueAs(HT_DATETIME, u"20240229134530250"), "'2024-02-29 13:45:30.250'"},
    };
    for (const bool bound : {true, false}) {
        if (!bound) RefuseBoundParameters();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.type + (bound ? ", bound" : ", as a literal"));
            const std::string table = (bound ? "b" : "l") + std::to_string(&c - cases);
            RunSql("CREATE TABLE " + table + " (v " + c.type + ")");
            const std::u16string insert = ToUtf16("INSERT INTO " + table + " VALUES (?)");
            session.Execute(insert, {c.value});
            session.Execute(insert, {CTypedValue::Null(c.value.nGetType())});
            EXPECT_EQ(sql().Row("SELECT COUNT(*), COUNT(v) FROM " + table), "2|1");
            EXPECT_EQ(sql().Row("SELECT COUNT(*) FROM " + table + " WHERE v = " + c.stored), "1")
                << sql().Row("SELECT v FROM " + table + " WHERE v IS NOT NULL");
        }
    }
}

TEST_P(SqlValues, AreTakenWithTheTypesTheyAreGiven) {
    RunSql("CREATE TABLE t1 (a INTEGER, s VARCHAR(10), d DATE, b BOOLEAN)");
    RunSql("INSERT INTO t1 VALUES (-5, 'x', '2024-02-29', TRUE), (7, 'y', '2024-03-01', FALSE)");
    const Bool32 truth = 1;
    const struct {
        std::u16string condition;
        CTypedValue value;
        std::u16string ids;
    } cases[] = {
        {u"a = -?", 5, u"-5"},
        {u"a = -?", int64_t{-7}, u"7"},
        {u"a < ?", int64_t{3000000000}, u"-5 7"},
        {u"a > ?", int64_t{3000000000}, u""},
        {u"a > -?", int64_t{3000000000}, u"-5 7"},
        {u"a < ? + 1", ValueAs(HT_NUMERIC, u"-5.5"), u"-5"},
        {u"s = ?", u"y", u"7"},
        {u"d = ?", ValueAs(HT_DATE_W, u"20240301"), u"7"},
        {u"d < ?", ValueAs(HT_DATETIME, u"20240229120000000"), u"-5"},
        {u"b = ?", CTypedValue(HT_BOOLEAN, &truth, sizeof truth), u"-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.condition));
        std::u16string ids;
        EXPECT_NO_THROW({
            CSqlResult result = session.Execute(u"SELECT a FROM t1 WHERE " + c.condition + u" ORDER BY a", {c.value});
            while (result.Fetch()) ids += (ids.empty() ? u"" : u" ") + TextOf(result.Text(1));
        });
        EXPECT_EQ(ToUtf8(ids), ToUtf8(c.ids));
    }
}

TEST_P(SqlValues, OfMegabytesComeBackWhole) {
    std::string bytes(3'000'001, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * i >> 3);
    RunSql("CREATE TABLE t (b "s + traits().blobType + ")");
    session.Execute(u"INSERT INTO t VALUES (?)", {BufferOf(bytes)});
    EXPECT_TRUE(sql().Bytes("SELECT b FROM t") == bytes);

    CSqlResult result = session.Execute(u"SELECT b FROM t");
    ASSERT_TRUE(result.Fetch());
    EXPECT_TRUE(BytesOf(result.Buffer(1)) == bytes);
}

TEST_P(SqlValues, ComeFromAFileWhenTheParameterSaysSo) {
    const CScratchFolder folder;
    RunSql("CREATE TABLE t (b "s + traits().blobType + ", v VARCHAR(20))");

    const CTypedValue path = folder.Write(u"note", "caf\xE9").c_str();
    const Flags<SqlParameterFlag> asBytes = SqlParameterFlag::FromFile;
    const Flags<SqlParameterFlag> asText{SqlParameterFlag::FromFile, SqlParameterFlag::FileIsText};
    const CSqlTextParameter entries[] = {{&path, 22, 2, asBytes.bits()}, {&path, 26, 2, asText.bits()}};
    const SqlTextParameters parameters{2, entries};
    Checked([&](IErrorState** error) {
        uint32_t result = 0;
        return session.functions().nExecute(&result, session.number(), u"INSERT INTO t VALUES (:b, :v)", &parameters, 0,
                                            error);
    });
    EXPECT_EQ(sql().Bytes("SELECT b FROM t"), "caf\xE9");
    EXPECT_EQ(sql().Row("SELECT v FROM t"), "café");
}

TEST_P(SqlValues, ThatAreHostileComeBackUnchangedAndChangeNoStatement) {
    const std::u16string hostile[] = {
        u"'",    u"O'Neil",       u"\\",    u"\\'); DELETE FROM t; --", u"' OR '1'='1", u"a\\\\'b\\n", u"\"`]",
        u"/* x", u"*/ -- # \r\n", u"? ; ?", u"{d '2024-01-01'}",        u"%_",          u" TOP 1 ",    u"' LIMIT 1",
    };
    RunSql("CREATE TABLE t (id INTEGER, v VARCHAR(50), tail INTEGER)");
    int32_t id = 0;
    for (const bool bound : {true, false}) {
        if (!bound) RefuseBoundParameters();
        for (const std::u16string& text : hostile) {
            SCOPED_TRACE(ToUtf8(text) + (bound ? ", bound" : ", as a literal"));
            session.Execute(u"INSERT INTO t VALUES (?, ?, 7)", {++id, text.c_str()});
            EXPECT_EQ(sql().Row("SELECT v, tail FROM t WHERE id = " + std::to_string(id)), ToUtf8(text) + "|7");
            EXPECT_EQ(TextOf(FirstText(u"SELECT v FROM t WHERE v = ?", {text.c_str()})), text);
        }
        session.Execute(u"INSERT INTO t VALUES (?, ?, 7)", {++id, u"ends\0', 8) --"sv});
        EXPECT_EQ(sql().Row("SELECT v, tail FROM t WHERE id = " + std::to_string(id)), "ends|7");
        EXPECT_EQ(IntegerOf(FirstText(u"SELECT tail-? FROM t WHERE id = 1", {-5})), 12);
    }
    EXPECT_EQ(sql().Row("SELECT COUNT(*) FROM t"), std::to_string(id));
}

TEST_P(SqlValues, CannotEndTheirLiteralWhenTheExtendedInformationNamesTheDataSource) {
    RunSql("CREATE TABLE t (v VARCHAR(20))");
    ConnectionDefinition definition = Definition(u"Unnamed", u"DSN=" + database.source().name);
    definition.dataSource.clear();
    CHostConnection unnamed(host, definition);
    RefuseBoundParameters();
    CSqlSession(unnamed).Execute(u"INSERT INTO t VALUES (?)", {u"\\'), (1) -- "});
    EXPECT_EQ(RowsOf("SELECT v FROM t"), Lines{"\\'), (1) -- "});
}

TEST_P(SqlValues, AreReadFromTablesAndColumnsWithHostileNames) {
    RunSql("CREATE TABLE kept (id INTEGER)");
    for (const std::string name : {"a]b", "it's", "a\"b`c", "x; DROP TABLE kept --", "\"kept\" --", "back\\slash /*"}) {
        SCOPED_TRACE(name);
        std::string doubled;
        for (const char c : name) doubled.append(c == traits().nameQuote ? 2 : 1, c);
        const std::string quoted = traits().Quote(doubled);
        sql().Run("CREATE TABLE " + quoted + " (" + quoted + " INTEGER)");

        const std::u16string wide = ToUtf16(name);
        EXPECT_EQ(session.Execute(ToUtf16("SELECT * FROM " + quoted)).ColumnName(1), wide);
        const Ref<ITableDesc> table = connection.DescribeTable(wide.c_str());
        ASSERT_EQ(table->nGetColumnCount(), 1u);
        EXPECT_EQ(Ref<IColumnDesc>::Adopt(table->pGetColumn(0))->pszGetName(), wide);
        CTypedValue report;
        Checked([&](IErrorState** error) {
            return host.driver().bOpenTableRows(&report, connection.description(), wide.c_str(), 0, error);
        });
    }
    EXPECT_EQ(sql().Row("SELECT COUNT(*) FROM kept"), "0");
}

}  // namespace
}  // namespace korvan::test
