// ADOX on the real databases.
#include <algorithm>

#include "platform/ado/ado.h"
#include "platform/ado/adox.h"
#include "standins/ado/ado_classes.h"
#include "standins/ado/backend/text.h"
#include "standins/ado/scripted/call_script.h"
#include "support/databases/fresh_database.h"

namespace korvan::test {
namespace {

using namespace ado;
using adostandin::ToUtf16;
using adostandin::ToUtf8;

template <class Interface>
ComPtr<Interface> Create(REFCLSID clsid) {
    ComPtr<Interface> object;
    CheckCom(object.CreateInstance(clsid));
    return object;
}

/// Reads a property. A text comes as UTF-8.
template <class Interface, class Owner, class Answer>
auto Read(const ComPtr<Interface>& object, HRESULT (Owner::*getter)(Answer*)) {
    // The type of the getter's out parameter decides what comes back: a BSTR as a string, an
    // interface as a ComPtr, and anything else as it is. BSTR is itself a pointer type, so its
    // branch has to come first.
    Answer answer{};
    CheckCom(((*object).*getter)(&answer));
    if constexpr (std::is_same_v<Answer, BSTR>) {
        // Placing the raw BSTR in a CBstr hands over its ownership, so it is freed after the
        // conversion.
        CBstr text;
        *text.pReceive() = answer;
        return ToUtf8(text.view());
    } else if constexpr (std::is_pointer_v<Answer>) {
        // A COM getter gives its caller a reference, which the ComPtr takes over here.
        return ComPtr<std::remove_pointer_t<Answer>>::Adopt(answer);
    } else {
        return answer;
    }
}

// The index may be a number counted from zero or a name.
template <class Item, class Collection>
ComPtr<Item> ItemOf(const ComPtr<Collection>& collection, const CVariant& index) {
    ComPtr<Item> item;
    CheckCom(collection->get_Item(index, item.pReceive()));
    return item;
}

/// A line for each item of a collection.
template <class Item, class Collection, class Describe>
Lines Each(const ComPtr<Collection>& collection, Describe describe) {
    Lines lines;
    // The count is read again for each item, so the loop follows a collection that changes
    // meanwhile.
    for (LONG i = 0; i < Read(collection, &Collection::get_Count); ++i)
        lines.push_back(describe(ItemOf<Item>(collection, CVariant::FromInt32(i))));
    return lines;
}

// Joins one text property of each column with commas, in the collection's order. With
// get_RelatedColumn in place of the name it lists the columns that a foreign key refers to.
std::string Joined(const ComPtr<Columns>& columns, HRESULT (_Column::*getter)(BSTR*) = &_Column::get_Name) {
    std::string text;
    for (const std::string& name : Each<_Column>(columns, [&](auto column) { return Read(column, getter); }))
        text += (text.empty() ? "" : ",") + name;
    return text;
}

// ADOX has no method for this setting. It is an entry among the column's provider properties,
// found by name.
ComPtr<Property> AutoIncrementOf(const ComPtr<_Column>& column) {
    return ItemOf<Property>(Read(column, &_Column::get_Properties), CVariant::FromText(u"AutoIncrement"));
}

// What a test asks of a column. The defaults make a plain integer, so {u"n"} is enough. A size or
// precision of 0 means that the test asks for none.
struct NewColumn {
    std::u16string_view name;
    DataTypeEnum type = adInteger;
    LONG size = 0;
    LONG precision = 0;
    BYTE scale = 0;
    bool autoIncrement = false;
};

// Holds an open connection and a catalog over it, with helpers that build tables, columns and
// indexes as loose objects and then append them. Appending is the step whose HRESULT the helpers
// answer, so a test can expect a refusal.
class Adox : public DatabaseTest {
protected:
    void SetUp() override {
        CheckCom(connection->Open(CBstr(database.source().ConnectionString()).get(), nullptr, nullptr, -1));
        // The catalog shares the connection opened above, so closing that connection takes the
        // catalog's access away as well.
        CheckCom(catalog->put_ActiveConnection(CVariant::FromDispatch(connection.get())));
    }

    // Asks the catalog anew on each call, so no test works on a collection that it read earlier.
    ComPtr<Tables> tables() { return Read(catalog, &_Catalog::get_Tables); }
    ComPtr<_Table> TableNamed(std::u16string_view name) { return ItemOf<_Table>(tables(), CVariant::FromText(name)); }

    HRESULT AppendColumn(const ComPtr<_Table>& table, const NewColumn& wanted) {
        const auto column = Create<_Column>(CLSID_Column);
        // The catalog comes first because it ties the loose column to a provider, and
        // AutoIncrement below is a provider property.
        column->putref_ParentCatalog(catalog.get());
        column->put_Name(CBstr(wanted.name).get());
        column->put_Type(wanted.type);
        column->put_DefinedSize(wanted.size);
        column->put_Precision(wanted.precision);
        column->put_NumericScale(wanted.scale);
        column->put_Attributes(adColNullable);
        if (wanted.autoIncrement) AutoIncrementOf(column)->put_Value(CVariant::FromInt16(-1));
        // Works both for a table still being built and for one that already stands in the
        // database, where appending alters the live table.
        return Read(table, &_Table::get_Columns)->Append(CVariant::FromDispatch(column.get()), wanted.type, 0);
    }

    /// Answers the result of appending the table.
    HRESULT CreateTable(std::u16string_view name, const NewColumn& first, ComPtr<_Table>& table) {
        table = Create<_Table>(CLSID_Table);
        table->put_Name(CBstr(name).get());
        // The table is still a loose object here, so appending its first column has to succeed
        // even for a type that no database takes. The refusals that the tests expect come from
        // Tables.Append below.
        CheckCom(AppendColumn(table, first));
        return tables()->Append(CVariant::FromDispatch(table.get()));
    }

    static HRESULT AppendIndex(const ComPtr<_Table>& table, std::u16string_view name, bool unique,
                               std::initializer_list<std::u16string_view> columns) {
        // Columns join the index in the order given, which is the order of its key. A name that
        // the table lacks is reported when the finished index is appended.
        const auto index = Create<_Index>(CLSID_Index);
        index->put_Name(CBstr(name).get());
        index->put_Unique(unique ? VARIANT_TRUE : VARIANT_FALSE);
        for (const auto column : columns)
            Read(index, &_Index::get_Columns)->Append(CVariant::FromText(column), adInteger, 0);
        return Read(table, &_Table::get_Indexes)->Append(CVariant::FromDispatch(index.get()), CVariant::Missing());
    }

    static Lines IndexesOf(const ComPtr<_Table>& table) {
        return Each<_Index>(Read(table, &_Table::get_Indexes), [](auto index) {
            const std::string columns = "(" + Joined(Read(index, &_Index::get_Columns)) + ")";
            // The name of a primary key is left out, so one expected line can serve on all
            // databases.
            if (Read(index, &_Index::get_PrimaryKey)) return "primary" + columns;
            return (Read(index, &_Index::get_Unique) ? "unique " : "") + Read(index, &_Index::get_Name) + columns;
        });
    }

    // Members are built in the order of their declaration and destroyed in reverse. The classes
    // therefore exist before the two initialisers below create objects, and outlast them.
    adostandin::CAdoClasses classes;
    ComPtr<_Connection> connection = Create<_Connection>(CLSID_Connection);
    ComPtr<_Catalog> catalog = Create<_Catalog>(CLSID_Catalog);
};
KV_ON_EVERY_DATABASE(Adox);

TEST_P(Adox, ListsTablesAndViewsAndFindsOnesMadeSince) {
    sql().Run("CREATE TABLE b (n INTEGER)");
    sql().Run("CREATE VIEW a AS SELECT n FROM b");
    Lines listed = Each<_Table>(
        tables(), [](auto table) { return Read(table, &_Table::get_Name) + " " + Read(table, &_Table::get_Type); });
    // System tables differ from one database to the next, so the comparison leaves them out.
    std::erase_if(listed, [](const std::string& line) { return line.ends_with("SYSTEM TABLE"); });
    // The list goes by name: a comes first although b had to be created before it.
    EXPECT_EQ(listed, (Lines{"a VIEW", "b TABLE"}));
    EXPECT_EQ(Each<View>(Read(catalog, &_Catalog::get_Views), [](auto view) { return Read(view, &View::get_Name); }),
              Lines{"a"});

    // The table is made through SQL, behind the catalog's back, after the tables have been listed
    // once and a lookup has missed. A list kept from before would not contain it.
    ComPtr<_Table> table;
    EXPECT_EQ(tables()->get_Item(CVariant::FromText(u"c"), table.pReceive()), ResultOf(adErrItemNotFound));
    sql().Run("CREATE TABLE c (n INTEGER)");
    EXPECT_EQ(tables()->get_Item(CVariant::FromText(u"c"), table.pReceive()), S_OK);
    CBstr owner;
    // Just the success counts here; the owner's name is not compared.
    EXPECT_EQ(catalog->GetObjectOwner(CBstr(u"c").get(), adPermObjTable, CVariant::Missing(), owner.pReceive()), S_OK);

    connection->Close();
    EXPECT_EQ(catalog->get_Tables(ComPtr<Tables>().pReceive()), ResultOf(adErrInvalidConnection));
}

TEST_P(Adox, DescribesIndexesAndForeignKeysInTheirOwnColumnOrder) {
    // The key names y before x, against the order of the columns, so a description that followed
    // the table's order would show.
    sql().Run("CREATE TABLE shop (x INTEGER, y INTEGER, PRIMARY KEY (y, x))");
    sql().Run(
        "CREATE TABLE sale (id INTEGER PRIMARY KEY, a INTEGER, b INTEGER, c INTEGER, "
        "CONSTRAINT b_sale FOREIGN KEY (b, a) REFERENCES shop (y, x) ON UPDATE SET NULL ON DELETE CASCADE)");
    sql().Run("CREATE INDEX by_shop ON sale (b, a)");
    sql().Run("CREATE UNIQUE INDEX a_code ON sale (c)");
    EXPECT_EQ(IndexesOf(TableNamed(u"shop")), Lines{"primary(y,x)"});
    // by_shop was created before a_code but is expected after it: the primary key leads, then the
    // unique index, then the other.
    EXPECT_EQ(IndexesOf(TableNamed(u"sale")), (Lines{"primary(id)", "unique a_code(c)", "by_shop(b,a)"}));

    const ComPtr<Keys> keys = Read(TableNamed(u"sale"), &_Table::get_Keys);
    // These are the ADOX key types: 1 is primary, 3 unique and 2 foreign. The unique index counts
    // as a key although no constraint declared it, which puts the foreign key at index 2.
    EXPECT_EQ(Each<_Key>(keys, [](auto key) { return std::to_string(Read(key, &_Key::get_Type)); }),
              (Lines{"1", "3", "2"}));
    const auto foreign = ItemOf<_Key>(keys, CVariant::FromInt32(2));
    // The comparison works both ways: where the trait is false, the name has to be something other
    // than b_sale.
    EXPECT_EQ(Read(foreign, &_Key::get_Name) == "b_sale", traits().reportsForeignKeyNames);
    EXPECT_EQ(Read(foreign, &_Key::get_RelatedTable), "shop");
    EXPECT_EQ(Joined(Read(foreign, &_Key::get_Columns)), "b,a");
    // Related columns stand in the same order as the key's own: b refers to y, and a to x.
    EXPECT_EQ(Joined(Read(foreign, &_Key::get_Columns), &_Column::get_RelatedColumn), "y,x");
    EXPECT_EQ(Read(foreign, &_Key::get_UpdateRule), adRISetNull);
    EXPECT_EQ(Read(foreign, &_Key::get_DeleteRule), adRICascade);
}

TEST_P(Adox, AppendsColumnsToTheLiveTableAndDescribesThemBack) {
    // Each case pairs the requested column with the type that the database describes afterwards.
    // The two can differ: adVarChar comes back as adVarWChar, adDecimal as adNumeric, and a GUID
    // as text where there is no type for it.
    const struct {
        NewColumn column;
        DataTypeEnum described;
    } cases[] = {
        {{u"we\"i`rd 'name'", adVarChar, 12}, adVarWChar},
        {{u"flag", adBoolean}, adBoolean},
        {{u"small", adSmallInt}, adSmallInt},
        {{u"big", adBigInt}, adBigInt},
        {{u"real", adDouble}, adDouble},
        {{u"price", adDecimal, 0, 24, 6}, adNumeric},
        {{u"moment", adDate}, adDBTimeStamp},
        {{u"day", adDBDate}, adDBDate},
        {{u"time", adDBTime}, adDBTime},
        {{u"guid", adGUID}, traits().hasGuidType ? adGUID : adWChar},
        {{u"memo", adLongVarWChar}, adLongVarWChar},
        {{u"blob", adLongVarBinary}, adLongVarBinary},
    };
    ComPtr<_Table> table;
    // The name holds a space, both kinds of quote and a letter outside ASCII, so each later
    // statement on this table has to quote and encode it properly.
    ASSERT_EQ(CreateTable(u"My \"`Tablé", {u"first"}, table), S_OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.column.name));
        ASSERT_EQ(AppendColumn(table, c.column), S_OK);
        const auto column = ItemOf<_Column>(Read(table, &_Table::get_Columns), CVariant::FromText(c.column.name));
        EXPECT_EQ(Read(column, &_Column::get_Type), c.described);
        EXPECT_EQ(Read(column, &_Column::get_Attributes), adColNullable);
        // Size and precision are compared just where the case asks for one, such as 12 for the
        // text and 24 for the price.
        EXPECT_TRUE(c.column.size == 0 || Read(column, &_Column::get_DefinedSize) == c.column.size);
        EXPECT_TRUE(c.column.precision == 0 || Read(column, &_Column::get_Precision) == c.column.precision);
        // Servers declare their timestamps with three decimals for the milliseconds, so the scale
        // reads 3 although the case asks for 0.
        const bool declaresMilliseconds = c.described == adDBTimeStamp && traits().isServer;
        EXPECT_EQ(Read(column, &_Column::get_NumericScale), declaresMilliseconds ? 3 : c.column.scale);
    }
}

TEST_P(Adox, CountsInAnAutoIncrementColumnWhereverItStands) {
    // The column is tried as the first of a new table and as a later addition to one that already
    // has a column and an index.
    const NewColumn id{.name = u"id", .type = adBigInt, .autoIncrement = true};
    ComPtr<_Table> first, later;
    ASSERT_EQ(CreateTable(u"t1", id, first), S_OK);
    ASSERT_EQ(AppendColumn(first, {u"n"}), S_OK);
    ASSERT_EQ(CreateTable(u"t2", {u"n"}, later), S_OK);
    // This index exists before id is added and has to survive the addition, which the duplicate
    // insert into t2 checks further down.
    ASSERT_EQ(AppendIndex(later, u"n", true, {u"n"}), S_OK);
    ASSERT_EQ(AppendColumn(later, id), S_OK);
    ASSERT_EQ(AppendIndex(later, u"id", true, {u"id"}), S_OK);

    for (const std::string name : {"t1", "t2"}) {
        sql().Run("INSERT INTO " + name + " (n) VALUES (7), (8)");
        // The inserts leave id out, so 1 and 2 can come just from the counter.
        EXPECT_EQ(sql().Rows("SELECT id, n FROM " + name + " ORDER BY id"), (Lines{"1|7", "2|8"}));
        const auto column =
            ItemOf<_Column>(Read(TableNamed(ToUtf16(name)), &_Table::get_Columns), CVariant::FromText(u"id"));
        // Some databases do not report the width of such a column and describe it as a plain
        // integer.
        EXPECT_EQ(Read(column, &_Column::get_Type), traits().reportsAutoIdWidth ? adBigInt : adInteger);
        EXPECT_EQ(Read(AutoIncrementOf(column), &Property::get_Value).boolVal, VARIANT_TRUE);
    }
    // The value 7 is already in t2, so the unique index on n must refuse it.
    EXPECT_ANY_THROW(sql().Run("INSERT INTO t2 (n) VALUES (7)"));

    // Where such a column means making the table again, its rows are never the price.
    sql().Run("CREATE TABLE filled (n INTEGER)");
    sql().Run("INSERT INTO filled VALUES (5)");
    // The result is left open, since a database may add the column or refuse it. What counts is
    // that the row is still there.
    AppendColumn(TableNamed(u"filled"), id);
    EXPECT_EQ(sql().Rows("SELECT n FROM filled"), Lines{"5"});
}

TEST_P(Adox, RefusesATypeThatItCannotHonourAndCreatesNothing) {
    ComPtr<_Table> table;
    EXPECT_EQ(CreateTable(u"t", {u"c", adCurrency}, table), kDbBadType);
    // A counter has to be an integer, so a decimal is refused as a type even with no digits behind
    // the point.
    EXPECT_EQ(CreateTable(u"t", {u"c", adDecimal, 0, 20, 0, true}, table), kDbBadType);
    // Five digits behind the point do not fit into a precision of two.
    EXPECT_EQ(CreateTable(u"t", {u"c", adDecimal, 0, 2, 5}, table), kDbBadPrecision);
    if (traits().isServer) {
        EXPECT_EQ(CreateTable(u"t", {u"c", adVarWChar, 20'000'000}, table), kDbBadPrecision);
    }
    // No refusal may leave a table behind. This has to run before the next call, which does create
    // t where unsigned integers exist.
    EXPECT_ANY_THROW(sql().Rows("SELECT * FROM t"));
    EXPECT_EQ(CreateTable(u"t", {u"c", adUnsignedInt}, table), traits().hasUnsignedIntegers ? S_OK : kDbBadType);
}

TEST_P(Adox, NamesAnIndexWithinItsTableAlone) {
    // The same index name is used in three tables of one database, so it must not clash between
    // them.
    for (const std::u16string_view name : {u"one", u"two", u"pair"}) {
        ComPtr<_Table> table;
        ASSERT_EQ(CreateTable(name, {u"a"}, table), S_OK);
        ASSERT_EQ(AppendColumn(table, {u"b"}), S_OK);
        ASSERT_EQ(AppendIndex(table, u"pair", true, {u"b", u"a"}), S_OK);
        // Within one table the name is taken, even for an index over other columns.
        EXPECT_EQ(AppendIndex(table, u"pair", false, {u"a"}), ResultOf(adErrObjectInCollection));
        EXPECT_EQ(AppendIndex(table, u"other", false, {u"missing"}), kDbBadColumnId);
        // Both failed attempts leave the first index as it was, with its key in the order b, a.
        EXPECT_EQ(IndexesOf(table), Lines{"unique pair(b,a)"});
    }
}

TEST_P(Adox, NeverReplacesATableAndDeletesOnlyTheOneNamed) {
    sql().Run("CREATE TABLE kept (n INTEGER)");
    sql().Run("INSERT INTO kept VALUES (1)");
    ComPtr<_Table> table;
    EXPECT_TRUE(FAILED(CreateTable(u"kept", {u"other"}, table)));
    if (traits().isServer) {
        // Servers compare table names with their case, so "KEPT" is not found and nothing is
        // deleted.
        EXPECT_EQ(tables()->Delete(CVariant::FromText(u"KEPT")), ResultOf(adErrItemNotFound));
    }
    // The one row shows that neither the failed creation nor the delete under another spelling
    // touched the table.
    EXPECT_EQ(sql().Row("SELECT * FROM kept"), "1");

    EXPECT_EQ(tables()->Delete(CVariant::FromText(u"kept")), S_OK);
    EXPECT_ANY_THROW(sql().Rows("SELECT * FROM kept"));
    EXPECT_EQ(tables()->Delete(CVariant::FromText(u"kept")), ResultOf(adErrItemNotFound));
}

TEST_P(Adox, CreatesADatabaseOnlyWhenItIsMissing) {
    // Start::Missing gives the address of a database that does not exist yet.
    CFreshDatabase missing(traits(), CFreshDatabase::Start::Missing);
    const CBstr text(missing.source().ConnectionString());
    // Opening a connection does not create the database; that takes the catalog's Create.
    EXPECT_EQ(Create<_Connection>(CLSID_Connection)->Open(text.get(), nullptr, nullptr, -1), E_FAIL);
    ASSERT_EQ(Create<_Catalog>(CLSID_Catalog)->Create(text.get(), CVariant().pReceive()), S_OK);
    missing.sql().Run("CREATE TABLE t (n INTEGER)");

    // A second Create fails, and the table made in between is still there, so the existing
    // database was not replaced.
    EXPECT_EQ(Create<_Catalog>(CLSID_Catalog)->Create(text.get(), CVariant().pReceive()), E_FAIL);
    EXPECT_EQ(missing.sql().Row("SELECT COUNT(*) FROM t"), "0");
}

TEST_P(Adox, ACallThatIsToldToFailNeverReachesTheDatabase) {
    sql().Run("CREATE TABLE t (n INTEGER)");
    adostandin::CCallScript script;
    // Calls are counted from here on: get_Tables is the first and Delete the second, so Delete is
    // the one that fails.
    script.FailNth(2);
    EXPECT_EQ(tables()->Delete(CVariant::FromText(u"t")), E_FAIL);
    EXPECT_TRUE(script.bNthHasFailed());
    EXPECT_EQ(script.Calls(), (Lines{"Catalog.get_Tables()", "Tables.Delete(\"t\")"}));
    // The scripted failure appears in the connection's Errors like a real one.
    EXPECT_EQ(Read(Read(connection, &_Connection::get_Errors), &Errors::get_Count), 1);
    // The delete succeeds now, which it could not if the failed call had already removed the
    // table.
    EXPECT_EQ(tables()->Delete(CVariant::FromText(u"t")), S_OK);
}

}  // namespace
}  // namespace korvan::test
