// Describing a table from its data source.
#include "oledb/tables/table_desc_oledb.h"

#include "oledb/adox/adox_catalog_session.h"
#include "oledb/oledb_test.h"
#include "standins/runtime/table_declaration.h"
#include "support/databases/fresh_database.h"

namespace korvan {
namespace {

using adostandin::Value;

/// The keys in their order: "code unique", "byDate repeated(day,id)".
Texts KeysOf(CTableDesc& table) {
    // Each key's number must equal its position in the list, so the first is 0 and a gap or a
    // repeat fails here. A primary key is printed as primary alone, even if it is also unique,
    // because that test comes first.
    Texts lines;
    for (const Ref<CColumnDesc>& key : table.keys()) {
        EXPECT_EQ(key->nGetKeyNumber(), static_cast<int32_t>(lines.size()));
        std::string line = ToUtf8(TextView(key->pszGetName())) + (key->bIsPrimaryKey()  ? " primary"
                                                                  : key->bIsUniqueKey() ? " unique"
                                                                                        : " repeated");
        // Only a composite key is expected to have children. They follow in key order, and the
        // closing bracket is added only for a composite key, so a child under a simple key would
        // show up as an unclosed bracket in the line.
        for (uint32_t i = 0; i < key->nGetChildCount(); ++i)
            line += (i ? ',' : '(') + ToUtf8(TextView(pComponentAt(*key, i)->pszGetName()));
        lines.push_back(key->bIsCompositeKey() ? line + ')' : line);
    }
    return lines;
}

class TableDescOledb : public OledbTest {
protected:
    /// Null on failure.
    Ref<CTableDescOledb> pDescribe(CConnection& connection, std::u16string_view name,
                                   DescribeScope scope = DescribeScope::ColumnsAndKeys) {
        // The failure is recorded in the fixture's error. Several tests dereference the result at
        // once, so they rely on the description succeeding; a test that expects a refusal must
        // look at the pointer first.
        const auto table = MakeRef<CTableDescOledb>(&connection);
        return table->bOpenByName(name, scope, &error) ? table : nullptr;
    }

    // A table full of edge cases: two names that differ only by an accent, a numeric whose scale
    // of 255 is larger than its precision, a second index on a column that already has one, and an
    // index without columns. ExpectOrders holds the matching results, so the two must change
    // together.
    static adostandin::ScriptedTable Orders() {
        return {
            .name = "orders",
            .columns = {{.name = "id", .type = ado::adUnsignedBigInt, .nullable = false, .autoIncrement = true},
                        {"cote", ado::adVarWChar, 20},
                        {"côte", ado::adVarChar, 5},
                        {"sum", ado::adNumeric, 19, 9, 2},
                        {"odd", ado::adNumeric, 19, 4, 255}},
            .indexes = {{"pk", {"id"}, true, true},
                        {"again", {"id"}},
                        {"pair", {"sum", "cote"}},
                        {"u", {"côte"}, true},
                        {"none"}},
        };
    }

    static void ExpectOrders(CTableDesc& table) {
        // Five indexes give three keys: "again" repeats the key on id and "none" has no columns,
        // so both vanish. A key on one column bears the column's name, a composite key that of its
        // index. The second of the two similar column names gets a 2 appended, and its key follows
        // it.
        EXPECT_EQ(KeysOf(table), (Texts{"id primary", "pair repeated(sum,cote)", "côte2 unique"}));
        // Five source columns and the composite key "pair", which takes a place of its own after
        // them.
        ASSERT_EQ(table.nGetColumnCount(), 6u);
        const auto& columns = table.columns();
        EXPECT_EQ(columns[0]->nGetType(), IT_AUTO_ID8);
        EXPECT_FALSE(columns[0]->bIsNullable());
        EXPECT_TRUE(columns[1]->bIsNullable());
        // Twenty characters and a terminator at two bytes each: (20 + 1) * 2 = 42.
        EXPECT_EQ(columns[1]->nGetElementSize(), 42u);
        EXPECT_EQ(TextView(columns[1]->pszGetExtraText3()), u"adVarWChar");
        // Precision 9 less scale 2 leaves 7 integer digits. For the next column the scale of 255
        // is not subtracted, so its precision of 4 is the whole count.
        EXPECT_EQ(columns[3]->nGetIntegerDigits(), 7u);
        EXPECT_EQ(columns[4]->nGetIntegerDigits(), 4u);
        // The composite key's element starts where the values of the real columns end.
        EXPECT_EQ(columns[5]->nGetElementOffset(0), static_cast<int32_t>(table.nGetValuesSize()));
        EXPECT_EQ(TextView(table.pszGetExtraText3()), u"TABLE");
    }
};

TEST_F(TableDescOledb, TakesColumnsFromAnEmptyResultAndKeysFromTheCatalog) {
    CScriptedProvider server("SQLOLEDB");
    server.SetQuotes("[", "]");
    server.catalog.tables.push_back(Orders());
    const auto connection = pOpenConnection(u"SQLOLEDB");
    ExpectOrders(*pDescribe(*connection, u"orders"));
    // The condition is never true, so the statement yields the column descriptions without a row.
    // This has to be checked before the next description sends further statements.
    EXPECT_EQ(server.SqlTexts(), Texts{"SELECT * FROM [orders] WHERE 0=1"});
    EXPECT_EQ(pDescribe(*connection, u"orders", DescribeScope::ColumnsOnly)->nGetKeyCount(), 0u);
    EXPECT_FALSE(error.bHasRecorded());

    // Index 2 is "pair". With one of its columns unknown, the keys end at that point: "id" stays,
    // while "pair" and the valid index after it are both absent. The table itself is still
    // returned, with the error recorded beside it.
    server.catalog.table("orders").indexes[2].columns[1] = "gone";
    EXPECT_EQ(KeysOf(*pDescribe(*connection, u"orders")), Texts{"id primary"});
    EXPECT_EQ(error.error().nGetCode(), ErrorId::IndexColumnUnknown);
}

TEST_F(TableDescOledb, AsksMySqlsCatalogAboutATableThatItsQueryDenies) {
    CScriptedProvider server("MySQLProv");
    server.catalog.tables.push_back(Orders());
    // Only the column query is refused. The columns must then come from the catalog, and
    // ExpectOrders demands the same result as the query would have given.
    server.Refuse("WHERE 0=1", ScriptedFailure(ado::kDbNoTable));
    ExpectOrders(*pDescribe(*pOpenConnection(u"MySQLProv"), u"orders"));
}

TEST_F(TableDescOledb, TellsAMissingTableFromOneThatCannotBeRead) {
    const struct {
        std::u16string provider;
        HRESULT refusal;
        std::u16string_view table;
        // The answer tells whether the question could be settled, and exists is the finding. A
        // missing table is therefore true and false, while a table that cannot be read is false
        // and false. For MySQLProv a "no table" refusal sends the question on to the catalog, but
        // a denied permission does not.
        bool answer, exists;
    } cases[] = {
        {u"SQLOLEDB", ado::kDbNoTable, u"orders", true, false},
        {u"SQLOLEDB", E_FAIL, u"orders", false, false},
        {u"MySQLProv", ado::kDbNoTable, u"orders", true, true},
        {u"MySQLProv", ado::kDbNoTable, u"other", true, false},
        {u"MySQLProv", ado::kDbPermissionDenied, u"orders", false, false},
        {u"MSDAORA", E_FAIL, u"orders", true, true},
        {u"MSDAORA", E_FAIL, u"other", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        CScriptedProvider server(ToUtf8(c.provider));
        server.catalog.tables.push_back(Orders());
        server.Refuse("", ScriptedFailure(c.refusal));
        const auto connection = pOpenConnection(c.provider);
        // The error state is optional: without one, both the answer and the finding must stay the
        // same.
        for (CErrorState* state : {&error, static_cast<CErrorState*>(nullptr)}) {
            // Starting from the opposite value proves that the call writes the result, even when
            // it has no answer.
            bool exists = !c.exists;
            EXPECT_EQ(CTableDescOledb::bDescribeTable(exists, nullptr, c.table, *connection, state), c.answer);
            EXPECT_EQ(exists, c.exists);
        }
        // Existence is not enough for a description. With MSDAORA the catalog confirms "orders",
        // yet its columns cannot be obtained once the query fails, so the result is null.
        EXPECT_EQ(static_cast<bool>(pDescribe(*connection, c.table, DescribeScope::ColumnsOnly)),
                  c.exists && c.provider != u"MSDAORA");
    }
}

TEST_F(TableDescOledb, ReadsOraclesIndexesFromItsOwnViews) {
    CScriptedProvider server("OraOLEDB.Oracle");
    server.Answer("WHERE 0=1", Orders().columns);
    // Every row carries position 1, so the expected column order of C can come only from the order
    // of the rows.
    const auto row = [](const char* index, const char* column, const char* uniqueness) {
        return std::vector{Value::Text(index), Value::Text(column), Value::Integer(1), Value::Text(uniqueness)};
    };
    server.Answer("SYS.ALL_IND_COLUMNS",
                  {{"INDEX_NAME", ado::adVarChar, 30},
                   {"COLUMN_NAME", ado::adVarChar, 30},
                   {"COLUMN_POSITION", ado::adInteger},
                   {"UNIQUENESS", ado::adVarChar, 9}},
                  {row("A", "ID", "UNIQUE"), row("B", "SYS_NC1$", "NONUNIQUE"), row("C", "sum", "NONUNIQUE"),
                   row("C", "id", "NONUNIQUE"), row("C", "odd", "NONUNIQUE")});
    const auto connection = pConnection({.provider = u"OraOLEDB.Oracle", .dataSource = u"sales", .user = u"scott"});

    // The catalog's "ID" finds the column "id" regardless of case. B names a column the table
    // lacks, so it is dropped and recorded as an error, but C after it is still read.
    EXPECT_EQ(KeysOf(*pDescribe(*connection, u"o'neil")), (Texts{"id unique", "C repeated(sum,id,odd)"}));
    // Without an owner in the table name, the user scott stands in as owner. Both names are
    // upper-cased, and the quote in o'neil is doubled to stay inside its literal.
    EXPECT_EQ(server.SqlTexts().back(),
              "SELECT ALL_IND_COLUMNS.INDEX_NAME, ALL_IND_COLUMNS.COLUMN_NAME, ALL_IND_COLUMNS.COLUMN_POSITION, "
              "ALL_INDEXES.UNIQUENESS FROM  SYS.ALL_IND_COLUMNS, SYS.ALL_INDEXES WHERE "
              "ALL_IND_COLUMNS.INDEX_NAME=ALL_INDEXES.INDEX_NAME AND ALL_IND_COLUMNS.INDEX_OWNER=ALL_INDEXES.OWNER AND "
              "ALL_IND_COLUMNS.TABLE_OWNER='SCOTT' AND ALL_IND_COLUMNS.TABLE_NAME='O''NEIL' ORDER BY INDEX_NAME, "
              "COLUMN_POSITION");
    EXPECT_EQ(error.error().nGetCode(), ErrorId::IndexColumnUnknown);
    EXPECT_EQ(error.error().GetMessageIds().front(), MessageId::KeyQueryFailed);

    // The name is split at its last dot: "a.b" is the owner and "orders" the table.
    pDescribe(*connection, u"a.b.orders");
    EXPECT_NE(server.SqlTexts().back().find("OWNER='A.B' AND ALL_IND_COLUMNS.TABLE_NAME='ORDERS'"), std::string::npos);
    EXPECT_EQ(server.calls.nCount("Catalog."), 0u);
}

class CreatedTable : public TableDescOledb, public testing::WithParamInterface<test::DatabaseTraits> {
protected:
    // The fixture outlives the locals of the test body, so the connection opened there is released
    // before this database is.
    test::CFreshDatabase database{GetParam()};
};
KV_ON_EVERY_DATABASE(CreatedTable);

TEST_P(CreatedTable, IsDescribedBackWithItsTypesAndKeys) {
    using runtime::Column;
    const test::DataSource& source = database.source();
    const auto connection = pConnection({.provider = source.provider,
                                         .dataSource = source.name,
                                         .database = source.database,
                                         .user = source.user,
                                         .password = source.password});
    const Ref<ITableDesc> declared =
        runtime::DeclareTable(u"Order lines", {
                                                  Column(u"Name", IT_WTEXT, 40).Unique(),
                                                  Column(u"Id", IT_AUTO_ID4).Primary(),
                                                  Column(u"Paid", IT_BOOLEAN),
                                                  Column(u"Count", IT_INT8).Key(),
                                                  Column(u"Rate", IT_NUMERIC, 5, 3),
                                                  Column(u"Weight", IT_REAL8),
                                                  Column(u"Placed", IT_DATETIME),
                                                  Column(u"At", IT_TIME),
                                                  Column(u"Note", IT_WTEXT_MEMO),
                                                  Column(u"Scan", IT_BINARY_MEMO),
                                                  runtime::CompositeKey(u"Recent", {u"Placed", u"Name"}),
                                              });
    const auto catalog = MakeRef<CAdoxCatalogSession>();
    // The table is created only once the session is attached, and a failure of either step ends
    // the test with the recorded text.
    ASSERT_TRUE(catalog->bAttach(*connection, false, &error) && catalog->bCreateTable(*declared, &error))
        << ToUtf8(error.pGetFullText());

    const auto described = pDescribe(*connection, u"Order lines");
    // The equal column count is asserted before the loop, which uses one index for both tables.
    ASSERT_FALSE(error.bHasRecorded()) << ToUtf8(error.pGetFullText());
    ASSERT_EQ(described->nGetColumnCount(), declared->nGetColumnCount());
    for (uint32_t i = 0; i < declared->nGetColumnCount(); ++i) {
        EXPECT_EQ(TextView(described->columns()[i]->pszGetName()), pColumnAt(*declared, i)->pszGetName());
        EXPECT_EQ(described->columns()[i]->nGetType(), pColumnAt(*declared, i)->nGetType()) << i;
    }
    Texts keys = KeysOf(*described);
    // A source may list its indexes in its own order. Only the lines are sorted; the columns
    // within "Recent" must still come back as Placed, then Name.
    std::sort(keys.begin(), keys.end());
    // SQLite counts in its primary key alone.
    EXPECT_EQ(keys, (Texts{"Count repeated", GetParam().isServer ? "Id unique" : "Id primary", "Name unique",
                           "Recent repeated(Placed,Name)"}));

    EXPECT_EQ(catalog->nDropTable(u"Order lines", &error), DropResult::Dropped);
    // Set to true so that the call itself has to clear it. After the drop, the missing table is a
    // successful answer and not an error.
    bool exists = true;
    EXPECT_TRUE(CTableDescOledb::bDescribeTable(exists, nullptr, u"Order lines", *connection, &error));
    EXPECT_FALSE(exists);
}

}  // namespace
}  // namespace korvan
