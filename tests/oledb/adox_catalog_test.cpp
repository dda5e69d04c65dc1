// The catalog, and the creation of tables through it.
#include "foundation/errors/raise.h"
#include "oledb/adox/adox_catalog_session.h"
#include "oledb/adox/adox_column.h"
#include "oledb/adox/adox_index.h"
#include "oledb/adox/adox_view.h"
#include "oledb/connection/ado_types.h"
#include "oledb/oledb_test.h"
#include "standins/runtime/table_declaration.h"

namespace korvan {
namespace {

using runtime::Column;
using runtime::CompositeKey;
using runtime::DeclareTable;

// Runs the catalog session against a scripted provider: a test sets what the server holds and
// which calls fail, goes through bAttach or bCreate, and then compares the server's tables, its
// log of calls and the recorded error.
class AdoxCatalog : public OledbTest {
protected:
    bool bAttach(bool createIfMissing = false) { return catalog->bAttach(*connection, createIfMissing, &error); }

    // Attaches anew for each call, and creates nothing when that fails. The table is declared
    // under the name Label but stored as orders, the name under which the tests look it up.
    bool bCreate(std::vector<Column> columns) {
        return bAttach() && catalog->bCreateTable(*DeclareTable(u"Label", std::move(columns), u"orders"), &error);
    }

    ErrorId nErrorId() { return error.error().nGetCode(); }

    /// Name, type, size, precision and scale of each column that the provider was given.
    Texts CreatedColumns() {
        Texts lines;
        for (const adostandin::ColumnInfo& c : server.catalog.table("orders").columns) {
            lines.push_back(c.name + ' ' + ToUtf8(AdoTypeName(c.type)) + ' ' + std::to_string(c.definedSize) + ' ' +
                            std::to_string(c.precision) + ',' + std::to_string(c.scale) +
                            (c.autoIncrement ? " counts" : "") + (c.nullable ? "" : " required"));
        }
        return lines;
    }

    // Declared first and so destroyed last: the catalog and the connection are let go while the
    // provider they talk to still exists.
    CScriptedProvider server{"SQLOLEDB"};
    Ref<CConnectionOledb> connection = pConnection({.provider = u"SQLOLEDB", .dataSource = u"sales"});
    Ref<CAdoxCatalogSession> catalog = MakeRef<CAdoxCatalogSession>();
};

TEST_F(AdoxCatalog, CreatesTheDatabaseOnlyWhenAskedAndWhenItIsMissing) {
    server.databaseExists = false;
    EXPECT_FALSE(bAttach(false));
    EXPECT_EQ(nErrorId(), ErrorId::ConnectionOpen);
    // Only a missing database may lead to a creation. The login is refused once here, and the
    // attach must stop there although creation is allowed.
    server.calls.Fail("Connection.Open", ScriptedFailure(ado::kDbAuthenticationFailed), 1);
    EXPECT_FALSE(bAttach(true));
    EXPECT_FALSE(server.databaseExists);

    error.Reset();
    server.calls.Fail("Catalog.Create(", ScriptedFailure(), 1);
    EXPECT_FALSE(bAttach(true));
    EXPECT_EQ(nErrorId(), ErrorId::DatabaseCreate);

    EXPECT_TRUE(bAttach(true));
    EXPECT_TRUE(connection->bIsOpen());
    EXPECT_EQ(catalog->nGetTableCount(), 0u);
}

TEST_F(AdoxCatalog, ReadsTablesViewsColumnsAndIndexes) {
    server.catalog.tables = {
        {.name = "log", .type = "System Table"},
        {.name = "orders",
         .columns = {{.name = "id", .type = ado::adInteger, .nullable = false, .autoIncrement = true},
                     {"sum", ado::adNumeric, 19, 9, 2}},
         .indexes = {{"pk", {"sum", "id"}, true, true}},
         .type = "table",
         .owner = "dbo"},
        {.name = "recent", .type = "VIEW", .owner = "ann"},
    };
    ASSERT_TRUE(bAttach());
    EXPECT_TRUE(bIsSystemTable(*catalog->pGetTableAt(0)));
    EXPECT_FALSE(bIsPlainTable(*catalog->pGetTableAt(0)));
    ASSERT_EQ(catalog->nGetViewCount(), 1u);
    EXPECT_EQ(catalog->pGetViewAt(0)->GetOwnerName(), u"ann");

    const Ref<CAdoxTable> table = catalog->pGetTable(u"ORDERS");
    EXPECT_TRUE(bIsPlainTable(*table));
    EXPECT_EQ(table->GetOwnerName(), u"dbo");
    // An owner is asked for when GetOwnerName is called, not when the tables are read: the view's
    // comes first, and that of log is never requested.
    EXPECT_EQ(server.calls.Calls("Catalog.GetObjectOwner"),
              (Texts{"Catalog.GetObjectOwner(\"recent\", 5, -)", "Catalog.GetObjectOwner(\"orders\", 1, -)"}));
    EXPECT_TRUE(table->pGetColumnAt(0)->bIsAutoIncrement());
    EXPECT_FALSE(table->pGetColumnAt(0)->bIsNullable());
    EXPECT_TRUE(table->pGetColumn(u"sum")->bIsNullable());
    // Precision 9 less scale 2 leaves 7 digits before the point.
    EXPECT_EQ(table->pGetColumn(u"sum")->GetDigits().integerDigits, 7);
    EXPECT_TRUE(table->pGetIndexAt(0)->bIsPrimaryKey());
    // The columns of an index keep the order of the key, sum then id, not that of the table.
    EXPECT_EQ(table->pGetIndexAt(0)->pGetColumnAt(1)->pszGetNameText(), u"id");

    // A property that can't be read counts as no auto-increment instead of raising an error,
    // whereas an unknown column does raise one, which CatchErrors records with the name of the
    // table.
    server.calls.Fail("Properties.get_Item");
    EXPECT_FALSE(table->pGetColumnAt(0)->bIsAutoIncrement());
    EXPECT_FALSE(CatchErrors(&error, nullptr, [&] { table->pGetColumn(u"none"); }));
    EXPECT_EQ(nErrorId(), ErrorId::PropertyRead);
    EXPECT_EQ(TextView(error.pGetTableName()), u"orders");
    EXPECT_TRUE(Holds(error.error().pGetInfo(), u"KVOLDB=107.21"));
}

TEST_F(AdoxCatalog, TellsAMissingTableFromAFailureToLook) {
    ASSERT_TRUE(bAttach());
    // Starts as true so that the check below proves that the answer was written. The return value
    // tells only whether the look succeeded.
    bool exists = true;
    EXPECT_TRUE(catalog->bTableExists(exists, u"orders", &error));
    EXPECT_FALSE(exists);
    EXPECT_EQ(catalog->nDropTable(u"orders", &error), DropResult::NoSuchTable);
    EXPECT_FALSE(error.bHasRecorded());
    EXPECT_FALSE(CatchErrors(&error, nullptr, [&] { return catalog->CAdoxCatalog::bTableExists(u"orders", true); }));
    EXPECT_EQ(nErrorId(), ErrorId::CatalogTableMissing);

    server.catalog.tables.push_back({"orders"});
    EXPECT_TRUE(catalog->bTableExists(exists, u"orders", &error) && exists);
    server.calls.Fail("Tables.get_Item");
    EXPECT_FALSE(catalog->bTableExists(exists, u"orders", &error));

    // A table already gone is an ordinary outcome and leaves no error; the other two results
    // record one.
    const std::pair<HRESULT, DropResult> drops[] = {
        {ado::kDbNoTable, DropResult::NoSuchTable},
        {ado::ResultOf(ado::adErrFeatureNotAvailable), DropResult::NotSupported},
        {ado::kDbPermissionDenied, DropResult::Failed},
    };
    for (const auto& [result, expected] : drops) {
        error.Reset();
        server.calls.Fail("Tables.Delete", ScriptedFailure(result), 1);
        EXPECT_EQ(catalog->nDropTable(u"orders", &error), expected);
        EXPECT_EQ(error.bHasRecorded(), expected != DropResult::NoSuchTable);
    }
    EXPECT_EQ(catalog->nDropTable(u"orders", &error), DropResult::Dropped);
}

TEST_F(AdoxCatalog, AProviderThatBreaksDownIsNotClosedAnyMore) {
    // After a breakdown the interface is given up, and closing the connection must not reach the
    // provider again, hence the count of zero.
    server.calls.BreakDown("Catalog.put_ActiveConnection");
    EXPECT_FALSE(bAttach());
    EXPECT_EQ(nErrorId(), ErrorId::UnexpectedFailure);
    EXPECT_FALSE(catalog->GetInterface());
    connection->bClose(&error);
    EXPECT_EQ(server.calls.nCount("Connection.Close"), 0u);
}

TEST_F(AdoxCatalog, CreatesEachColumnWithTheFirstTypeThatIsTakenAndEachKeyAsAnIndex) {
    server.catalog.refusedTypes = {ado::adUnsignedBigInt, ado::adCurrency, ado::adVarChar};
    ASSERT_TRUE(bCreate({
        Column(u"id", IT_AUTO_ID8).Primary(),
        Column(u"name", IT_TEXT, 30).Key(),
        Column(u"price", IT_CURRENCY),
        Column(u"rate", IT_NUMERIC, 5, 3),
        Column(u"serial", IT_UINT8),
        CompositeKey(u"byRate", {u"rate", u"name"}).Unique(),
    }));
    // The rate asks for 5 digits before the point and 3 after, which makes precision 5 + 3 = 8.
    // The serial needs 20 digits because the largest unsigned 64-bit value, 18446744073709551615,
    // has 20.
    EXPECT_EQ(CreatedColumns(), (Texts{"id adBigInt 8 0,0 counts", "name adVarWChar 30 0,0", "price adDecimal 10 24,6",
                                       "rate adDecimal 4 8,3", "serial adDecimal 8 20,0"}));
    EXPECT_EQ(server.calls.Calls("Columns.Delete"), Texts{"Columns.Delete(0)"});
    EXPECT_EQ(server.calls.Calls("Columns.Append(\"name\"").back(), "Columns.Append(\"name\", 202, 30)");

    Texts indexes;
    for (const adostandin::IndexInfo& index : server.catalog.table("orders").indexes) {
        indexes.push_back(index.name + (index.unique ? " unique:" : ":"));
        for (const std::string& column : index.columns) indexes.back() += ' ' + column;
    }
    // The primary key becomes a unique index, a plain key one that isn't unique, and the composite
    // key keeps its own order, rate before name, though the table has name first.
    EXPECT_EQ(indexes, (Texts{"id unique: id", "name: name", "byRate unique: rate name"}));
    EXPECT_FALSE(error.bHasRecorded());
}

TEST_F(AdoxCatalog, FallsBackOnTypesThatKeepTheTimeAndTheFraction) {
    server.catalog.refusedTypes = {ado::adDate, ado::adDouble};
    ASSERT_TRUE(bCreate({Column(u"moment", IT_DATETIME), Column(u"weight", IT_REAL8)}));
    EXPECT_EQ(CreatedColumns(), (Texts{"moment adDBTimeStamp 8 0,0", "weight adDecimal 8 28,10"}));
}

TEST_F(AdoxCatalog, TriesEveryTypeAndThenReportsTheFirst) {
    server.calls.Fail("Column.put_Type", ScriptedFailure(ado::kDbBadType));
    EXPECT_FALSE(bCreate({Column(u"span", IT_SCALAR8)}));
    Texts expected;
    // Type 20 comes first and again last: after all nine types have been refused it is tried once
    // more, so that the error reported belongs to the first choice and not to the last fallback.
    for (const int type : {20, 14, 131, 5, 200, 202, 8, 201, 203, 20})
        expected.push_back("Column.put_Type(" + std::to_string(type) + ")");
    EXPECT_EQ(server.calls.Calls("Column.put_Type"), expected);
    EXPECT_EQ(nErrorId(), ErrorId::ColumnTypeRefused);
    EXPECT_EQ(TextView(error.pGetItemName()), u"span");
}

TEST_F(AdoxCatalog, DoesWithoutAutoIncrementWhereTheProviderHasNone) {
    server.calls.Fail("Properties.get_Item", adostandin::CProviderError(ado::adErrItemNotFound));
    ASSERT_TRUE(bCreate({Column(u"id", IT_AUTO_ID4)}));
    EXPECT_EQ(CreatedColumns(), Texts{"id adInteger 4 0,0"});
}

TEST_F(AdoxCatalog, AFailedCreationRemovesItsOwnTableAndNeverAnother) {
    EXPECT_FALSE(bCreate({Column(u"n", IT_INT4), Column(u"odd", IT_DATE_ALT)}));
    EXPECT_EQ(nErrorId(), ErrorId::TableChange);
    EXPECT_TRUE(Holds(error.error().pGetInfo(), u"KVOLDB=104.1"));
    EXPECT_TRUE(server.catalog.tables.empty());
    EXPECT_FALSE(bCreate({}));

    server.catalog.tables.push_back({"orders", {{"kept", ado::adInteger}}});
    // Here the table was there before. Neither the clash of names nor the column that can't be
    // created may lead to a clean-up that removes it.
    EXPECT_FALSE(bCreate({Column(u"n", IT_INT4)}));
    EXPECT_FALSE(bCreate({Column(u"odd", IT_DATE_ALT)}));
    EXPECT_EQ(CreatedColumns(), Texts{"kept adInteger 0 0,0"});
}

TEST_F(AdoxCatalog, WhicheverCallFailsTheTableHasAllItsColumnsOrIsNotThere) {
    // Opened ahead of the loop, so that the numbered calls are those of attaching and creating.
    ASSERT_TRUE(connection->bOpen(&error));
    // Fails the first call, then the second and so on, until a run ends without reaching its nth
    // call, so that each call has had its turn. The test for n == 1 starts the first run, before
    // any failure can have happened.
    for (int n = 1; n == 1 || server.calls.bNthHasFailed(); ++n) {
        server.catalog.tables.clear();
        error.Reset();
        server.calls.FailNth(n);
        const bool created = bCreate({Column(u"id", IT_AUTO_ID4).Primary(), Column(u"sum", IT_NUMERIC, 8, 2).Key()});
        // A failed call may still end in a created table, through a fallback, but then no error
        // may remain: exactly one of the two holds.
        ASSERT_NE(created, error.bHasRecorded()) << n;
        ASSERT_EQ(server.catalog.tables.size(), created ? 1u : 0u) << n;
        ASSERT_TRUE(!created || CreatedColumns().size() == 2) << n;
    }
}

}  // namespace
}  // namespace korvan
