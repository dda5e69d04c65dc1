// The largest value of a column, and the identifier that follows it.
#include "datamodel/queries/max_value_query.h"
#include "datamodel/items/record_layout.h"
#include "datamodel/tables/table.h"
#include "foundation/errors/error_id.h"
#include "oledb/oledb_test.h"
#include "standins/runtime/table_declaration.h"
#include "standins/runtime/values.h"

namespace korvan {
namespace {

using adostandin::Value;
using runtime::Column;
using runtime::DeclareTable;
using runtime::TextOf;

class MaxValueQuery : public OledbTest {
protected:
    // The catalog has to list the table before bOpenExisting looks for it. The checks are EXPECT
    // because ASSERT returns from the function and cannot be used in a constructor.
    MaxValueQuery() {
        server.SetQuotes("[", "]");
        server.catalog.tables.push_back({.name = "orders", .columns = {{"id", ado::adInteger}, {"n", ado::adInteger}}});
        EXPECT_TRUE(connection->bOpen(&error));
        EXPECT_TRUE(table->bOpenExisting(&error)) << ToUtf8(error.pGetFullText());
    }

    // The name has to exist in the layout, since the found item is dereferenced without a check.
    CSqlItem& Item(std::u16string_view name) { return *table->pGetLayoutRef()->pFindItemByName(name); }

    // The text is the beginning of the statement to answer, so a caller can leave out the FROM
    // clause.
    void Answer(std::string_view sql, std::vector<std::vector<Value>> rows) {
        server.Answer(sql, {{.name = "m", .type = ado::adInteger}}, std::move(rows));
    }

    /// The value as text, or what failed.
    std::string Maximum(std::u16string_view item) {
        CTypedValue value;
        if (!query->bGetMaxValue(*table, Item(item), value, &error))
            return "error " + std::to_string(static_cast<uint32_t>(error.error().nGetCode()));
        return value.bIsNull() ? "NULL" : ToUtf8(TextOf(value));
    }

    // Leaves out whatever else was sent, so the counts concern the maximum alone.
    Texts MaximumQueries() const {
        Texts texts;
        for (const std::string& sql : server.SqlTexts()) {
            if (sql.starts_with("SELECT MAX")) texts.push_back(sql);
        }
        return texts;
    }

    CScriptedProvider server{"SQLOLEDB"};
    Ref<CConnectionOledb> connection = pConnection({.provider = u"SQLOLEDB", .dataSource = u"sales"});
    // The declared name "Order book" and the source name "orders" differ on purpose: the SQL has
    // to use the second and error messages the first.
    Ref<CTable> table = driver->pCreateTable(
        DeclareTable(u"Order book", {Column(u"id", IT_INT4).Unique(), Column(u"n", IT_INT4)}, u"orders").get(),
        *connection);
    Ref<CMaxValueQuery> query = driver->pCreateMaxValueQuery();
};

TEST_F(MaxValueQuery, TheNextValueIsTheDataSourcesAndOneInAnEmptyTable) {
    // The data source adds the one, so an answer of 42 is taken as it is and not raised to 43. MAX
    // over no rows is NULL, and so is NULL+1, which the query turns into 1.
    const struct {
        std::vector<std::vector<Value>> rows;
        const char* next;
    } cases[] = {
        {{{Value::Integer(42)}}, "42"},
        {{{Value()}}, "1"},
    };
    for (const auto& c : cases) {
        server.ForgetWhatWasSent();
        Answer("SELECT MAX([id])+1", c.rows);
        CTypedValue value;
        ASSERT_TRUE(query->bGetNextValue(*table, Item(u"id"), value, &error)) << ToUtf8(error.pGetFullText());
        EXPECT_EQ(ToUtf8(TextOf(value)), c.next);
        EXPECT_EQ(MaximumQueries(), Texts{"SELECT MAX([id])+1 FROM [orders]"});
    }

    server.Refuse("SELECT MAX");
    CTypedValue value;
    EXPECT_FALSE(query->bGetNextValue(*table, Item(u"id"), value, &error));
    EXPECT_TRUE(Holds(error.pGetFullText(), u"Order book"));
}

TEST_F(MaxValueQuery, EachColumnIsAskedForItsOwnMaximum) {
    // Changing from id to n and back would reveal a maximum that was kept without its column: n
    // would then give 7, or the last id would give 3.
    Answer("SELECT MAX([id])", {{Value::Integer(7)}});
    Answer("SELECT MAX([n])", {{Value::Integer(3)}});
    EXPECT_EQ(Maximum(u"id"), "7");
    EXPECT_EQ(Maximum(u"id"), "7");
    EXPECT_EQ(Maximum(u"n"), "3");
    EXPECT_EQ(Maximum(u"id"), "7");
    const Texts queries = MaximumQueries();
    EXPECT_EQ(queries.front(), "SELECT MAX([id]) FROM [orders]");
    EXPECT_EQ(std::ranges::count(queries, "SELECT MAX([n]) FROM [orders]"), 1);

    // No row at all differs from a row holding NULL and is an error that names the item. The 3
    // read before must not be handed out again.
    Answer("SELECT MAX([n])", {});
    EXPECT_EQ(Maximum(u"n"), "error " + std::to_string(static_cast<uint32_t>(ErrorId::NoMaximumValue)));
    EXPECT_EQ(TextView(error.pGetItemName()), u"n");
}

}  // namespace
}  // namespace korvan
