// Creating, emptying and dropping tables on real databases. Every outcome is checked from a second connection.
#include <algorithm>
#include <cfloat>
#include <list>

#include "scenarios/scenario.h"
#include "standins/ado/scripted/call_script.h"
#include "support/scratch_folder.h"

namespace korvan::test {
namespace {

using namespace std::string_literals;

// Copies by pointer and length, so zero bytes inside a value survive and values of different host
// types can be compared as plain strings.
std::string BytesOf(const CTypedValue& value) {
    return {reinterpret_cast<const char*>(value.bytes().data()), value.bytes().size()};
}

CTypedValue Bytes(const std::string& bytes, eHostType type = HT_BUFFER) { return {type, bytes.data(), bytes.size()}; }

// The table's declared name, "Order book", differs from its physical name, so SQL finds the table
// only by the latter. The physical name is a parameter so that a test can pass it in another
// spelling of the same table.
Ref<ITableDesc> Orders(std::u16string_view physicalName = u"orders") {
    return DeclareTable(u"Order book", {Column(u"id", IT_AUTO_ID4).Primary(), Column(u"item", IT_TEXT, 10).Key()},
                        physicalName);
}

class Creation : public Scenario {
protected:
    // Only the failure of the statement counts as absence: an empty table yields no rows and still
    // exists. Every std::exception is taken for a missing table, whatever its cause.
    bool bExists(const std::string& table) {
        try {
            RowsOf("SELECT 1 FROM " + table);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    // Made in plain SQL, without the driver. The row "7|kept" is the marker that later checks look
    // for: a table that was emptied or made anew no longer shows it, as a new one numbers its
    // records from 1.
    void MakeOrders() {
        RunSql("CREATE TABLE orders (id INTEGER PRIMARY KEY, item VARCHAR(10))");
        RunSql("INSERT INTO orders VALUES (7, 'kept')");
    }
    Lines OrderRows() { return RowsOf("SELECT * FROM orders ORDER BY id"); }

    // Constructing this does not touch the database, so a test can still create the physical table
    // in its own way before it calls Open.
    CHostTable orders{connection, Orders()};
};
KV_ON_EVERY_DATABASE(Creation);

/// How a second connection can be asked for a value.
enum class Shown { AsText, AsBytes, Differently };

// values[0] goes into the record with id 1 and values[1] into the one with id 2. The record with
// id 3 holds null in all of these columns.
struct TypeCase {
    Column column;
    Shown shown;
    CTypedValue values[2];
};

std::vector<TypeCase> EveryType(const DatabaseTraits& traits) {
    using enum Shown;
    // Without exact decimals the limits shrink to what survives there: u8 stops at
    // 9223372036854775807, the signed 64-bit maximum, and money and number keep 15 significant
    // digits, as in 999999999.999999, which a double can still tell apart.
    const bool exact = traits.hasExactDecimals;
    const std::string zeros(32, '\0'), ones(32, '\xFF');
    // 70,002 UTF-16 units, more than a 16-bit length can count. The last one is a space, so a
    // reading that trims the end of a text differs from what was given.
    const std::u16string longText = std::u16string(70'000, u'é') + u"€ ";
    // Texts fill their columns exactly: "été €" has 5 characters for a size of 5, and the second
    // value of wide has 4 UTF-16 units, since the emoji takes two. Empty texts stand beside the
    // null record to show that the two stay distinct, and the binary values contain zero bytes and
    // a quote to show that nothing treats them as text.
    return {
        {Column(u"flag", IT_BOOLEAN), Differently, {0, 1}},
        {Column(u"i1", IT_INT1), AsText, {-128, 127}},
        {Column(u"i2", IT_INT2), AsText, {-32768, 32767}},
        {Column(u"i4", IT_INT4), AsText, {INT32_MIN, INT32_MAX}},
        {Column(u"i8", IT_INT8), AsText, {INT64_MIN, INT64_MAX}},
        {Column(u"u1", IT_UINT1), AsText, {0, 255}},
        {Column(u"u2", IT_UINT2), AsText, {0, 65535}},
        {Column(u"u4", IT_UINT4), AsText, {0, u"4294967295"}},
        {Column(u"u8", IT_UINT8), AsText, {0, exact ? u"18446744073709551615" : u"9223372036854775807"}},
        {Column(u"span", IT_SCALAR8), Differently, {ValueAs(HT_SCALAR8, INT64_MIN), ValueAs(HT_SCALAR8, INT64_MAX)}},
        {Column(u"r4", IT_REAL4), Differently, {double{-FLT_MAX}, double{1.2345678e-37f}}},
        {Column(u"r8", IT_REAL8), Differently, {-1.79769313486231e308, 2.22507385850721e-308}},
        {Column(u"money", IT_CURRENCY),
         AsText,
         {u"-0.001001", exact ? u"604462909807314587.353087" : u"999999999.999999"}},
        {Column(u"number", IT_NUMERIC, 18, 10),
         AsText,
         {exact ? u"-999999999999999999.9999999999" : u"-99999.9999999999", u"0.0010000001"}},
        {Column(u"letter", IT_CHAR), AsText, {u"'", u"€"}},
        {Column(u"text", IT_TEXT, 5), AsText, {u"", u"été €"}},
        {Column(u"fixed", IT_FIXED_TEXT, 3), AsText, {u"a", u"a\\é"}},
        {Column(u"wide", IT_WTEXT, 4), AsText, {u"", u"ł\U0001F600 "}},
        {Column(u"memo", IT_TEXT_MEMO), AsText, {u"", std::u16string_view(longText)}},
        {Column(u"wide_memo", IT_WTEXT_MEMO), AsText, {u"\U0001F600", std::u16string_view(longText)}},
        {Column(u"day", IT_DATE), AsText, {u"0100-01-01", u"9999-12-31"}},
        {Column(u"time", IT_TIME, 0, 3), AsText, {u"00:00:00", u"23:59:59.999"}},
        {Column(u"moment", IT_DATETIME), AsText, {u"1815-06-18 11:30:00.251", u"9999-12-31 23:59:59.999"}},
        {Column(u"bytes", IT_VARBINARY, 3), AsBytes, {Bytes("\0"s), Bytes("\xFF\0'"s)}},
        {Column(u"picture", IT_BINARY_MEMO), AsBytes, {Bytes("\0"s), Bytes(std::string(70'000, '\xFF') + '\0')}},
        {Column(u"block", IT_BLOCK32), AsBytes, {Bytes(zeros, HT_BLOCK32), Bytes(ones, HT_BLOCK32)}},
        {Column(u"guid", IT_GUID),
         Differently,
         {Bytes(zeros.substr(16), HT_GUID), Bytes("0123456789abcde\xFF", HT_GUID)}},
    };
}

// Each value is written through the driver and read back in three ways: through the same table
// after reopening, in SQL on the second connection, and through a table described from the
// database itself.
TEST_P(Creation, EveryTypeKeepsItsExtremesAndNull) {
    const std::vector<TypeCase> cases = EveryType(traits());
    std::vector<Column> columns{Column(u"id", IT_AUTO_ID8).Primary()};
    for (const TypeCase& c : cases) columns.push_back(c.column);
    CHostTable table(connection, DeclareTable(u"every", columns));
    table.Create();
    // Declared outside the loop, so the memo files still exist when Add is called after the
    // columns have been filled.
    const CScratchFolder folder;
    for (const int row : {0, 1}) {
        table.Clear();
        for (const TypeCase& c : cases) {
            const char16_t* const name = c.column.name.c_str();
            // Memo columns are not set like the others: their content is written to a file, and
            // the file is attached to the record.
            if (!bIsMemoType(c.column.type)) {
                table.Set({{name, c.values[row]}});
                continue;
            }
            // The file for a text memo holds the value converted to HT_ANSI_STRING. For the other
            // memo types it holds the bytes of the value in its own host type.
            const eHostType form = c.column.type == IT_TEXT_MEMO ? HT_ANSI_STRING : c.values[row].nGetType();
            table.AttachMemo(name, folder.Write(name, BytesOf(ValueAs(form, c.values[row]))));
        }
        table.Add();
    }
    // Without any value given, only the identifier is filled in, which makes this the null record
    // with id 3.
    table.AddRecord({});
    table.Close();

    table.Open();
    for (const int row : {0, 1, 2}) {
        ASSERT_TRUE(table.Search(u"id", row + 1));
        for (const TypeCase& c : cases) {
            const std::string select =
                WithQuotes("SELECT \"" + ToUtf8(c.column.name) + "\" FROM every WHERE id = " + std::to_string(row + 1));
            SCOPED_TRACE(select);
            const CTypedValue read = table.Get(c.column.name.c_str());
            EXPECT_EQ(read.bIsNull(), row == 2);
            if (row == 2) {
                EXPECT_EQ(sql().Row(select), "NULL");
                continue;
            }
            const CTypedValue& given = c.values[row];
            // Only the start is compared in SQL, so the empty text matches any result there. The
            // exact comparison of what the driver read, just below, decides in that case.
            if (c.shown == Shown::AsText) {
                // A database may add zeros to a fraction, and midnight to a date.
                EXPECT_TRUE(sql().Row(select).starts_with(ToUtf8(TextOf(given)))) << sql().Row(select).substr(0, 40);
                // The given value is first converted to the type that was read. A date given as
                // the text "0100-01-01" is thus compared in the same form as the date that comes
                // back.
                EXPECT_EQ(TextOf(read), TextOf(ValueAs(read.nGetType(), given)));
            } else {
                EXPECT_EQ(BytesOf(read), BytesOf(ValueAs(read.nGetType(), given)));
                // For values shown differently the first half is already true, so the database is
                // not asked for their bytes at all.
                EXPECT_TRUE(c.shown != Shown::AsBytes || sql().Bytes(select) == BytesOf(given));
            }
        }
    }

    // Described back, a column may have a wider type than was declared, but a time has whole seconds.
    CHostTable described(connection, connection.DescribeTable(u"every"));
    ASSERT_EQ(described.description().nGetColumnCount(), columns.size());
    described.Open();
    // Record 2 holds the second value of each case, mostly the upper limit, where a described type
    // that is too narrow would show.
    ASSERT_TRUE(table.Search(u"id", 2) && described.Search(u"id", 2));
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(ToUtf8(c.column.name));
        const CTypedValue declared = table.Get(c.column.name.c_str());
        const CTypedValue read = ValueAs(declared.nGetType(), described.Get(c.column.name.c_str()));
        if (c.shown == Shown::AsText) {
            EXPECT_EQ(TextOf(read), c.column.type == IT_TIME ? u"235959" : TextOf(declared));
        } else {
            EXPECT_EQ(BytesOf(read), BytesOf(declared));
        }
    }

    described.Close();
    table.EmptyAndClose();
    EXPECT_EQ(RowsOf("SELECT COUNT(*) FROM every"), Lines{"0"});
    table.Drop();
    EXPECT_FALSE(bExists("every"));
}

TEST_P(Creation, TypesThatTheCatalogLacksAreCreatedThroughSql) {
    CHostTable table(connection,
                     DeclareTable(u"other", {Column(u"id", IT_AUTO_ID8), Column(u"due", IT_DATE_ALT).Key(),
                                             Column(u"rate", IT_REAL8_ALT).NotNull(), Column(u"span", IT_SCALAR8),
                                             Column(u"note", IT_TEXT_MEMO_ALT)}));
    table.Create();
    table.AddRecord({{u"due", u"20240229"}, {u"rate", 0.5}, {u"span", ValueAs(HT_SCALAR8, INT64_MIN)}});
    EXPECT_EQ(FailureOf([&] { table.AddRecord({}); }).item, u"rate");
    // Leaves exactly one identifier free: the next record gets 9223372036854775807, and the one
    // after that has to fail instead of wrapping round.
    table.AddRecord({{u"id", INT64_MAX - 1}, {u"rate", -2.5}}, WriteOption::ForceIdentifier);
    table.AddRecord({{u"rate", 0.25}});
    EXPECT_THROW(table.AddRecord({{u"rate", 1}}), DriverError) << "No identifier is left";
    EXPECT_EQ(RowsOf("SELECT * FROM other ORDER BY id"),
              (Lines{"1|2024-02-29|0.5|-9223372036854775808|NULL", "9223372036854775806|NULL|-2.5|NULL|NULL",
                     "9223372036854775807|NULL|0.25|NULL|NULL"}));
    ASSERT_TRUE(table.Search(u"due", u"20240229"));
    EXPECT_EQ(table.Get(u"span").As<int64_t>(), INT64_MIN);
}

/// An object of the host that a column stores as these bytes.
struct StoredObject final : IHostObject {
    explicit StoredObject(std::string content) : bytes(std::move(content)) {}
    void AddRef() override {}
    void Release() override {}

    // The cast is unchecked, so the value must hold an object made by ObjectConverter::Make.
    static const std::string& In(const CTypedValue& value) {
        return static_cast<StoredObject*>(value.As<IHostObject*>())->bytes;
    }

    std::string bytes;
};

// Neither the converter nor its objects are counted: the reference methods do nothing, and
// ReleaseInterfaceRef returns 1 so that a caller never sees the count reach zero. The converter
// must therefore outlive every table and value that refers to it.
struct ObjectConverter final : IColumnConverter {
    explicit ObjectConverter(eHostType objectType) : type(objectType) {}
    void AddInterfaceRef() override {}
    uint32_t ReleaseInterfaceRef() override { return 1; }

    // The object is stored in the converter's list and the value gets a pointer to it, so the
    // value is usable only as long as the converter exists.
    CTypedValue Make(std::string bytes) {
        CTypedValue value(type);
        value.holder().nSetValue(static_cast<IHostObject*>(&objects.emplace_back(std::move(bytes))));
        return value;
    }
    Bool32 bReadValue(CTypedValue* value, const void* bytes, uint32_t size, IError*) override {
        *value = Make({static_cast<const char*>(bytes), size});
        return true;
    }
    // copy() writes at most size bytes and returns how many it wrote, so the result is false when
    // the object holds fewer bytes than the column asks for. Three bytes for a size of 3 succeed,
    // two would not.
    Bool32 bWriteValue(const CTypedValue* value, void* bytes, uint32_t size) override {
        return StoredObject::In(*value).copy(static_cast<char*>(bytes), size) == size;
    }

    eHostType type;
    // A list never moves its elements, so pointers handed out earlier stay valid while Make adds
    // more. A vector could move them when it grows.
    std::list<StoredObject> objects;
};

TEST_P(Creation, ConvertedColumnsHoldWhatTheirConverterWrote) {
    // Static, so that they outlive the tables and values that point to them. They are shared by
    // the runs on all databases, and their lists keep growing from one run to the next.
    static ObjectConverter colours(HT_CONVERTED_INT), paths(HT_CONVERTED_BYTES);
    // The colour is the four bytes of INT32_MIN, which the database must show as -2147483648. The
    // path starts and ends with a zero byte, so handling it as a terminated string would lose
    // content.
    const std::string colour = BytesOf(INT32_MIN), path = "\0\xFF\0"s;
    CHostTable table(connection, DeclareTable(u"shape", {Column(u"id", IT_AUTO_ID4).Primary(),
                                                         Column(u"colour", IT_CONVERTED_INT).Converter(colours),
                                                         Column(u"path", IT_CONVERTED_BYTES, 3).Converter(paths)}));
    table.Create();
    table.AddRecord({{u"colour", colours.Make(colour)}, {u"path", paths.Make(path)}});
    table.AddRecord({});
    EXPECT_EQ(RowsOf("SELECT colour FROM shape ORDER BY id"), (Lines{"-2147483648", "NULL"}));
    EXPECT_EQ(sql().Bytes("SELECT path FROM shape WHERE id = 1"), path);
    ASSERT_TRUE(table.First(u"id"));
    EXPECT_EQ(StoredObject::In(table.Get(u"colour")), colour);
    EXPECT_EQ(StoredObject::In(table.Get(u"path")), path);
    ASSERT_TRUE(table.Next(u"id"));
    EXPECT_EQ(LineOf(table), "2|NULL|NULL");
}

TEST_P(Creation, KeysAreCreatedDescribedBackAndEnforced) {
    CHostTable stock(
        connection,
        DeclareTable(u"Stock",
                     {Column(u"code", IT_TEXT, 8).Unique(), Column(u"id", IT_AUTO_ID4).Primary(),
                      Column(u"shop", IT_INT2).Key(), Column(u"shelf", IT_WTEXT, 4), Column(u"n", IT_INT4),
                      CompositeKey(u"place", {u"shelf", u"shop"}).Unique(), CompositeKey(u"load", {u"shop", u"n"})},
                     u"stock"));
    stock.Create();

    const Ref<ITableDesc> described = connection.DescribeTable(u"stock");
    Lines keys;
    // Keys are counted from 0, but the children of a composite key from 1.
    for (uint32_t i = 0; i < described->nGetKeyCount(); ++i) {
        const auto key = Ref<IColumnDesc>::Adopt(described->pGetKey(i));
        keys.push_back(ToUtf8(key->pszGetName()) + (key->bIsUniqueKey() ? " unique" : ""));
        for (uint32_t n = 1; key->bIsCompositeKey() && n <= key->nGetChildCount(); ++n)
            keys.back() += ' ' + ToUtf8(Ref<IColumnDesc>::Adopt(key->pGetChild(n))->pszGetName());
    }
    // Sorted, so that the test does not depend on the order in which a database reports its keys.
    std::ranges::sort(keys);
    EXPECT_EQ(keys, (Lines{"code unique", "id unique", "load shop n", "place unique shelf shop", "shop"}));

    stock.AddRecord({{u"code", u"a"}, {u"shop", 1}, {u"shelf", u"top"}, {u"n", 5}});
    stock.AddRecord({{u"code", u"b"}, {u"shop", 1}, {u"shelf", u"low"}, {u"n", 5}});
    EXPECT_EQ(FailureOf([&] { stock.AddRecord({{u"code", u"a"}}); }).item, u"code");
    // This record has no code, so the unique key on code is not involved. Only the pair shelf
    // "top" and shop 1 repeats the first record, and the error has to name the composite key.
    const DriverError twin = FailureOf([&] { stock.AddRecord({{u"shop", 1}, {u"shelf", u"top"}}); });
    EXPECT_EQ(twin.kind, ErrorKind::Duplicate) << twin.what();
    EXPECT_EQ(twin.item, u"place");
    // The key compares shelf before shop, so "low" precedes "top" and record b comes first, the
    // reverse of the order by id.
    EXPECT_EQ(Browse(stock, u"place"), (Lines{"b|2|1|low|5", "a|1|1|top|5"}));
    EXPECT_EQ(RowsOf("SELECT * FROM stock ORDER BY id"), (Lines{"a|1|1|top|5", "b|2|1|low|5"}));
}

TEST_P(Creation, ATableIsReplacedEmptiedAndDropped) {
    MakeOrders();
    orders.Open();
    // The table is open and positioned on a record when Create replaces it. The new record then
    // gets id 1, not 8, which shows that nothing of the old table was carried over.
    orders.First(u"id");
    orders.Create();
    orders.AddRecord({{u"item", u"new"}});
    EXPECT_EQ(OrderRows(), Lines{"1|new"});

    orders.EmptyAndClose();
    EXPECT_EQ(OrderRows(), Lines{});
    orders.Open();
    EXPECT_FALSE(orders.First(u"item"));

    orders.Drop();
    EXPECT_FALSE(bExists("orders"));
    EXPECT_FALSE(connection.bTableExists(u"orders"));
    EXPECT_THROW(orders.Open(), DriverError);
    EXPECT_THROW(orders.EmptyAndClose(), DriverError);
    orders.Drop();  // What is gone already is as good as dropped.
    EXPECT_FALSE(bExists("orders"));

    orders.OpenOrCreate();
    EXPECT_EQ(OrderRows(), Lines{});
}

TEST_P(Creation, TheDriverDropsATableByItsDescriptionButNotByItsName) {
    MakeOrders();
    CHostHandle handle(host.nNewFileId(), CHostTable::kDefaultContext);
    EXPECT_FALSE(host.driver().bDropTable(&handle, connection.description(), u"orders", nullptr, nullptr));
    EXPECT_TRUE(bExists("orders"));
    // The name is left empty here, so the table can only be found through the physical name in the
    // description.
    EXPECT_TRUE(host.driver().bDropTable(&handle, connection.description(), u"", Orders().get(), nullptr));
    EXPECT_FALSE(bExists("orders"));
}

TEST_P(Creation, OpenOrCreateLeavesAnExistingTableAloneWhateverFails) {
    MakeOrders();
    // The existing table has no price column, so opening it with this description fails. That
    // failure must not be mistaken for a missing table and lead to its creation.
    CHostTable other(connection, DeclareTable(u"orders", {Column(u"id", IT_INT4), Column(u"price", IT_INT4)}));
    EXPECT_THROW(other.OpenOrCreate(), DriverError);

    // With the existence check failing, the driver goes on to create the table: fail each call on that way in turn.
    adostandin::CCallScript calls;
    calls.Fail("Recordset.Open(\"SELECT");
    // The first pass always runs, and each later one only if the call chosen in the pass before
    // was reached and failed. If the way has 20 calls, pass 21 fails none of them and is the last.
    // Even that pass must throw, because the table to be created is already there.
    for (int n = 1; n == 1 || calls.bNthHasFailed(); ++n) {
        calls.FailNth(n);
        EXPECT_THROW(orders.OpenOrCreate(), DriverError) << n;
        ASSERT_EQ(OrderRows(), Lines{"7|kept"}) << n;
    }
    // Shows that the passes really got as far as adding the table to the catalog. Had they all
    // ended earlier, the kept row would prove little.
    EXPECT_GT(calls.nCount("Tables.Append"), 0u);

    calls.ForgetRules();
    orders.OpenOrCreate();
    EXPECT_EQ(Browse(orders, u"id"), Lines{"7|kept"});
}

TEST_P(Creation, ARefusedDropOrEmptyingFailsAndChangesNothing) {
    MakeOrders();
    RunSql("CREATE TABLE line (parent INTEGER, FOREIGN KEY (parent) REFERENCES orders (id))");
    RunSql("INSERT INTO line VALUES (7)");
    // Create belongs here because it has to remove the old table first, which the foreign key of
    // line forbids as much as a plain drop or an emptying.
    for (const auto operation : {&CHostTable::Drop, &CHostTable::Create, &CHostTable::EmptyAndClose}) {
        orders.Open();
        EXPECT_THROW((orders.*operation)(), DriverError);
        EXPECT_EQ(OrderRows(), Lines{"7|kept"});
    }

    // With the foreign key gone, only the read-only access of the connection is left to refuse the
    // drop.
    RunSql("DROP TABLE line");
    ConnectionDefinition readOnly = Definition(u"Reader");
    readOnly.accessMode = kAccessReadOnly;
    CHostConnection reader(host, readOnly);
    EXPECT_THROW(CHostTable(reader, Orders()).Drop(), DriverError);
    EXPECT_EQ(OrderRows(), Lines{"7|kept"});
}

TEST_P(Creation, AColumnThatCannotBeMadeLeavesNoTable) {
    // The column that can be made comes first, so a driver that built the table column by column
    // could leave one with just n in it.
    CHostTable table(connection, DeclareTable(u"half", {Column(u"n", IT_INT4), Column(u"odd", IT_DELEGATE)}));
    EXPECT_THROW(table.Create(), DriverError);
    EXPECT_FALSE(bExists("half"));
}

TEST_P(Creation, HostileNamesAreOnlyNamesThroughTheCatalogAndThroughSql) {
    MakeOrders();
    // The names contain the quote characters of several SQL dialects, statements and comment marks
    // after them, a reserved word, and characters with a meaning in parameters, escapes and format
    // strings.
    const std::u16string names[] = {
        u"a\"; DROP TABLE orders; --", u"b`; DROP TABLE orders; #", u"c'] /* \\", u"\"d", u"select", u"é ł?{x}%s"};
    // Doubles the quote character inside the name before quoting it: with a double quote as
    // nameQuote, "d becomes ""d. Going byte by byte is sound for UTF-8, as the bytes of a
    // multi-byte character never equal an ASCII one.
    const auto quoted = [&](std::u16string_view name) {
        std::string doubled;
        for (const char c : ToUtf8(name)) doubled.append(c == traits().nameQuote ? 2 : 1, c);
        return traits().Quote(doubled);
    };
    adostandin::CCallScript calls;
    for (const bool throughSql : {false, true}) {
        // With the catalog unable to connect, the driver has to create the table through SQL. The
        // rule stays in force once set, so the pass through the catalog must come first.
        if (throughSql) calls.Fail("Catalog.put_ActiveConnection");
        for (const std::u16string& name : names) {
            SCOPED_TRACE(ToUtf8(name) + (throughSql ? " through SQL" : ""));
            const std::u16string key = name + u"k";
            CHostTable table(connection, DeclareTable(name, {Column(u"n", IT_INT4), Column(name, IT_TEXT, 4).Key(),
                                                             CompositeKey(key, {u"n", name.c_str()}).Unique()}));
            table.Create();
            table.AddRecord({{u"n", 1}, {name.c_str(), u"x"}});
            // Adds the current record a second time. The key on the text column allows duplicates,
            // so the unique composite key is the one that must be reported.
            EXPECT_EQ(FailureOf([&] { table.Add(); }).item, key);
            EXPECT_TRUE(table.Search(name.c_str(), u"x"));
            EXPECT_EQ(sql().Rows("SELECT n, " + quoted(name) + " FROM " + quoted(name)), Lines{"1|x"});
            table.EmptyAndClose();
            table.Drop();
            EXPECT_THROW(sql().Rows("SELECT 1 FROM " + quoted(name)), std::exception);
        }
    }
    // The marker row shows that none of the DROP statements inside the names was run.
    EXPECT_EQ(OrderRows(), Lines{"7|kept"});
}

TEST_P(Creation, ANameThatIsQuotedAlreadyMeansTheSameTableToEveryOperation) {
    MakeOrders();
    // The physical name already carries the database's quotes. Create must find and replace the
    // existing table under it, which is why the row 7 is gone afterwards.
    CHostTable table(connection, Orders(FromUtf8(traits().Quote("orders"))));
    table.Create();
    EXPECT_EQ(OrderRows(), Lines{});
    table.Drop();
    EXPECT_FALSE(bExists("orders"));
}

TEST_P(Creation, AnIdentifierThatTheDatabaseDoesNotCountIsComputedUnlessItIsForced) {
    // The column is unique but does not count by itself, although Orders declares an automatic
    // identifier, so the driver has to work out each new one as the highest plus one.
    RunSql("CREATE TABLE orders (id INT NOT NULL UNIQUE, item VARCHAR(10))");
    orders.Open();
    orders.AddRecord({{u"item", u"first"}});
    orders.AddRecord({{u"id", 40}, {u"item", u"forced"}}, WriteOption::ForceIdentifier);
    // Without an option the given 5 is ignored and the record gets 41, one more than the forced
    // 40. ComputeIdentifier ignores its 5 as well and yields 42.
    orders.AddRecord({{u"id", 5}, {u"item", u"ignored"}});
    orders.AddRecord({{u"id", 5}, {u"item", u"computed"}}, WriteOption::ComputeIdentifier);
    EXPECT_EQ(LineOf(orders), "42|computed");
    orders.Set({{u"id", 9}});
    // SetIdentifier lets the given value through, so record 42 becomes record 9.
    orders.Modify(WriteOption::SetIdentifier);

    const DriverError taken = FailureOf([&] { orders.AddRecord({{u"id", 40}}, WriteOption::SetIdentifier); });
    EXPECT_EQ(taken.kind, ErrorKind::Duplicate);
    EXPECT_EQ(taken.item, u"id");

    adostandin::CCallScript calls;
    // When the highest identifier cannot be read, the record must be refused and not stored under
    // a guessed one. The final rows contain no "lost".
    calls.Fail("Recordset.Open(\"SELECT MAX");
    EXPECT_THROW(orders.AddRecord({{u"item", u"lost"}}), DriverError);
    EXPECT_EQ(OrderRows(), (Lines{"1|first", "9|computed", "40|forced", "41|ignored"}));
}

TEST_P(Creation, EachAddedRecordGetsGuidsOfItsOwnUnlessTheyAreForced) {
    CHostTable table(connection,
                     DeclareTable(u"token", {Column(u"n", IT_INT4).Primary(), Column(u"guid", IT_AUTO_GUID).Unique(),
                                             Column(u"secret", IT_AUTO_BLOCK32).Unique()}));
    table.Create();
    std::vector<CTypedValue> guids;
    for (const int n : {0, 1}) {
        // Only n is set, so on the second pass the guid and secret must be generated anew. Left
        // over from the first record, they would break the unique keys.
        table.Set({{u"n", n}});
        table.Add();
        guids.push_back(table.Get(u"guid"));
        EXPECT_EQ(sql().Bytes("SELECT secret FROM token WHERE n = " + std::to_string(n)),
                  BytesOf(table.Get(u"secret")));
    }
    guids.push_back(Bytes("0123456789abcdef", HT_GUID));
    table.AddRecord({{u"n", 2}, {u"guid", guids[2]}}, WriteOption::ForceIdentifier);
    table.Set({{u"n", 3}});
    // Changes n from 2 to 3 and gives no guid. The record is still found by its forced guid
    // afterwards, so a change does not generate a new one.
    table.Modify();

    Lines found;
    for (const CTypedValue& guid : guids) {
        if (table.Search(u"guid", guid)) found.push_back(ToUtf8(TextOf(table.Get(u"n"))));
    }
    EXPECT_EQ(found, (Lines{"0", "1", "3"}));
    // Three records but two secrets: COUNT(DISTINCT) skips nulls, and the record added with
    // ForceIdentifier was given no secret.
    EXPECT_EQ(RowsOf("SELECT COUNT(DISTINCT guid), COUNT(DISTINCT secret) FROM token"), Lines{"3|2"});
}

TEST_P(Creation, OnlyCreatingATableCreatesItsMissingDatabase) {
    CFreshDatabase missing(traits(), CFreshDatabase::Start::Missing);
    ConnectionDefinition definition = Definition(u"Missing");
    definition.database = missing.source().database;
    CHostConnection toMissing(host, definition);
    CHostTable table(toMissing, Orders());
    EXPECT_THROW(table.Open(), DriverError);
    // Connecting after the failed Open fails too, so that attempt did not create the database on
    // the side.
    EXPECT_THROW(toMissing.Connect(), DriverError);

    table.OpenOrCreate();
    table.AddRecord({{u"item", u"first"}});
    EXPECT_EQ(missing.sql().Rows("SELECT * FROM orders"), Lines{"1|first"});
}

}  // namespace
}  // namespace korvan::test
