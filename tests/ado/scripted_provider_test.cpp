// The scriptable provider, and the enumerator that lists it.
#include "standins/ado/scripted/scripted_provider.h"

#include <gtest/gtest.h>

#include "platform/ado/ado.h"
#include "platform/ado/enumerator.h"
#include "standins/ado/ado_classes.h"
#include "standins/ado/backend/text.h"

namespace korvan::adostandin {
namespace {

using namespace ado;
using Texts = std::vector<std::string>;

class ScriptedProvider : public testing::Test {
protected:
    // The connection string asks for SQLOLEDB.1 and is answered by the server registered without
    // the version suffix.
    void SetUp() override {
        CheckCom(connection.CreateInstance(CLSID_Connection));
        CheckCom(connection->Open(CBstr(u"Provider=SQLOLEDB.1;Data source=x").get(), nullptr, nullptr, -1));
    }

    // Makes a new recordset for each query and hands back the result of opening it, so that a test
    // can expect a refusal. Only a failure to make the recordset throws.
    HRESULT Open(std::u16string_view sql) {
        CheckCom(recordset.CreateInstance(CLSID_Recordset));
        return recordset->Open(CVariant::FromText(sql), CVariant::FromDispatch(connection.get()), adOpenStatic,
                               adLockOptimistic, adCmdText);
    }

    int64_t nCountRows(std::u16string_view sql) {
        CheckCom(Open(sql));
        int64_t count = 0;
        CheckCom(recordset->get_RecordCount(&count));
        return count;
    }

    // The order matters: the classes and the server are made before the COM pointers and, as
    // members go in reverse, outlive them.
    CAdoClasses classes;
    CScriptedProvider server{"SQLOLEDB", "Un serveur très sûr, with a description"};
    ComPtr<_Connection> connection;
    ComPtr<_Recordset> recordset;
};

TEST_F(ScriptedProvider, AnswersByItsLatestRuleOrElseFromItsCatalogue) {
    // A bracket inside a bracketed name is doubled in SQL, so my]table is written [my]]table] in
    // the queries below.
    server.catalog.tables.push_back({"my]table", {{"n", adInteger}}, {{Value::Integer(1)}, {Value::Integer(2)}}});
    EXPECT_EQ(nCountRows(u"SELECT * FROM (SELECT TOP 5 n FROM [my]]table]) x"), 2);
    EXPECT_EQ(nCountRows(u"SELECT * FROM [my]]table] WHERE 0=1"), 0);
    EXPECT_EQ(Open(u"SELECT * FROM other"), kDbNoTable);

    // Clears the three queries above, so that SqlTexts below lists the last two alone.
    server.ForgetWhatWasSent();
    server.Answer("other", {{"s", adVarWChar, 5}}, {{Value::Text("a")}});
    // Both rules match the next queries and the later one goes first. It holds for one call only,
    // so the second query falls through to the answer above it.
    server.Refuse("FROM", ScriptedFailure(kDbErrorsOccurred), 1);
    EXPECT_EQ(Open(u"SELECT 1 FROM other"), kDbErrorsOccurred);
    EXPECT_EQ(nCountRows(u"SELECT 2 FROM other"), 1);
    EXPECT_EQ(server.SqlTexts(), (Texts{"SELECT 1 FROM other", "SELECT 2 FROM other"}));
    EXPECT_EQ(server.calls.sqlTexts(), server.SqlTexts());
    // The row comes from a scripted answer and not from a table of the catalogue, and can be
    // deleted all the same.
    EXPECT_EQ(recordset->Delete(adAffectCurrent), S_OK);
}

TEST_F(ScriptedProvider, RecordsCallsAndChangesTheirOutcome) {
    EXPECT_EQ(server.calls.connectionStrings(), Texts{"Provider=SQLOLEDB.1;Data source=x"});
    server.Answer("", {{"n", adInteger}});
    // Changes what the caller sees of this one method, while the query still runs and is recorded.
    server.calls.Answer<int64_t>("Recordset.get_RecordCount", -1);
    EXPECT_EQ(nCountRows(u"SELECT 1"), -1);
    // The numbers are the static cursor, the optimistic lock and the text command that the helper
    // Open passes.
    EXPECT_EQ(server.calls.Calls("Recordset.Open"), Texts{"Recordset.Open(\"SELECT 1\", object, 3, 3, 1)"});

    // Fails once. The recordset must still be open after that, so that the second Close succeeds.
    server.calls.Fail("Recordset.Close", ScriptedFailure(kDbPermissionDenied), 1);
    EXPECT_EQ(recordset->Close(), kDbPermissionDenied);
    EXPECT_EQ(recordset->Close(), S_OK);
    // A breakdown leaves the call as an exception, where a scripted failure comes back as an
    // HRESULT.
    server.calls.BreakDown("Connection.Close");
    EXPECT_THROW(connection->Close(), ProviderBreakdown);
}

TEST_F(ScriptedProvider, IsListedByTheEnumeratorWithWideLengths) {
    // The provider writes into this struct by the offsets in the bindings. The description is kept
    // shorter than the server's, to force a cut, and its length has the full width of DBLENGTH.
    struct Row {
        char name[64];
        DBLENGTH length;
        DBSTATUS status;
        char description[16];
        uint32_t type;
    };
    const DBBINDING bindings[] = {
        {.iOrdinal = SOURCES_NAME,
         .obValue = offsetof(Row, name),
         .dwPart = DBPART_VALUE,
         .cbMaxLen = sizeof(Row::name),
         .wType = DBTYPE_STR},
        {.iOrdinal = SOURCES_DESCRIPTION,
         .obValue = offsetof(Row, description),
         .obLength = offsetof(Row, length),
         .obStatus = offsetof(Row, status),
         .dwPart = DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS,
         .cbMaxLen = sizeof(Row::description),
         .wType = DBTYPE_STR},
        {.iOrdinal = SOURCES_TYPE, .obValue = offsetof(Row, type), .dwPart = DBPART_VALUE, .wType = DBTYPE_UI4},
    };
    ComPtr<ISourcesRowset> sources;
    ComPtr<IUnknown> unknown;
    ComPtr<IRowset> rowset;
    ComPtr<IAccessor> accessors;
    HACCESSOR accessor = 0;
    CheckCom(CoCreateInstance(CLSID_OLEDB_ENUMERATOR, nullptr, CLSCTX_INPROC_SERVER, ISourcesRowset::kIid,
                              sources.pReceiveVoid()));
    CheckCom(sources->GetSourcesRowset(nullptr, IRowset::kIid, 0, nullptr, unknown.pReceive()));
    CheckCom(unknown.QueryInterface(rowset));
    CheckCom(rowset.QueryInterface(accessors));
    CheckCom(
        accessors->CreateAccessor(DBACCESSOR_ROWDATA, std::size(bindings), bindings, sizeof(Row), &accessor, nullptr));

    std::vector<Row> rows;
    HROW handle = 0;
    // GetNextRows takes the address of a pointer to handles. As the pointer is set, the handle
    // goes into the variable above and no array has to be freed.
    HROW* handles = &handle;
    uint64_t obtained = 0;
    while (rowset->GetNextRows(0, 0, 1, &obtained, &handles) == S_OK) {
        // The length starts with all its bits set, so a provider that wrote only its lower half
        // would not leave 39 there.
        CheckCom(rowset->GetData(handle, accessor, &rows.emplace_back(Row{.length = UINT64_MAX})));
        // Each row is given back before the next is fetched, so one handle is enough.
        CheckCom(rowset->ReleaseRows(1, &handle, nullptr, nullptr, nullptr));
    }
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_STREQ(rows[0].name, "MSDASQL");
    EXPECT_STREQ(rows[1].name, "SQLOLEDB");
    // Sixteen bytes hold 15 characters and the closing zero. The length is that of the whole
    // description, 39, and the status tells of the cut.
    EXPECT_STREQ(rows[1].description, "Un serveur tr\xE8s");
    EXPECT_EQ(rows[1].length, 39u);
    EXPECT_EQ(rows[1].status, DBSTATUS_S_TRUNCATED);
    EXPECT_EQ(rows[1].type, DBSOURCETYPE_DATASOURCE);
    EXPECT_EQ(rows[2].type, DBSOURCETYPE_ENUMERATOR);
}

}  // namespace
}  // namespace korvan::adostandin
