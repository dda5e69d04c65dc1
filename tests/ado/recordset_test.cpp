/*
 * Checks ADO recordsets against what the database itself holds: moving, bookmarks, adding,
 * changing and deleting rows, and the errors for misuse. Tests open recordsets on the fixture's
 * connection and read the tables back through sql(), so that a recordset's own view is never the
 * only witness. The broadest test drives CWalk, which applies the same random steps to a recordset
 * and to a plain list of rows and compares the two after each step. The others take one rule at a
 * time, often from a table of cases.
 */
#include <algorithm>
#include <random>

#include "ado/ado_client.h"

namespace korvan::test {
namespace {

using namespace ado;

constexpr HRESULT kNoCurrentRecord = ResultOf(adErrNoCurrentRecord);

// Gives each test a new table t of three rows, whose values name their own row and column, so a
// mixed-up row or column shows in the text.
class Recordsets : public AdoTest {
protected:
    Recordsets() {
        sql().Run("CREATE TABLE t (id INTEGER PRIMARY KEY, a VARCHAR(10), b VARCHAR(10))");
        sql().Run("INSERT INTO t VALUES (1, 'a1', 'b1'), (2, 'a2', 'b2'), (3, 'a3', 'b3')");
    }

    // Reads t through sql() and not through a recordset, so it shows what was stored and not what
    // a recordset holds in memory.
    Lines Stored() { return sql().Rows("SELECT * FROM t ORDER BY id"); }
};
KV_ON_EVERY_DATABASE(Recordsets);

/// Steps a recordset and a list of rows side by side.
class CWalk {
public:
    // The model starts with ids 1 to count and the value 0, so the caller must have filled the
    // table in just that way.
    CWalk(CRows rows, int count) : rows_(std::move(rows)) {
        while (nextId_ <= count) model_.push_back({nextId_++, 0});
    }

    // One draw of ten picks the step. The draws 8 and 9 both fall to the default, a move of one to
    // six rows either way. The recordset's call is an argument of the model's Move, so it has run
    // before the model checks its result and follows.
    void Step() {
        switch (nPick(10)) {
            case 0: return Move(1, rows_->MoveNext());
            case 1: return Move(-1, rows_->MovePrevious());
            case 2: return Jump(nPick(2));
            case 3: return Remember();
            case 4: return Return();
            case 5: return Add();
            case 6: return Change();
            case 7: return Delete();
            default: {
                const int count = (nPick(2) ? 1 : -1) * (1 + nPick(6));
                return Move(count, rows_->Move(count, CVariant::Missing()));
            }
        }
    }

    // With no living row left, both ends hold at once, wherever the model stands. On a deleted row
    // there is no line or position to compare.
    void Compare() {
        const bool empty = Living().empty();
        ASSERT_EQ(rows_.bBof(), empty || at_ == kBof);
        ASSERT_EQ(rows_.bEof(), empty || at_ == kEof);
        if (!bOnLivingRow()) return;
        ASSERT_EQ(rows_.Line(), model_[at_].Line());
        int64_t position = 0;
        Must(rows_->get_AbsolutePosition(&position));
        // The position counts from 1 and passes over deleted rows. With five rows, the second
        // deleted and at_ at 4, the range covers all five and the count is 4.
        ASSERT_EQ(position, std::count_if(&model_[0], &model_[at_] + 1, [](const Row& row) { return !row.deleted; }));
    }

    Lines Living() const {
        Lines lines;
        for (const Row& row : model_) {
            if (!row.deleted) lines.push_back(row.Line());
        }
        return lines;
    }

private:
    // The start is one below the first index, so a walk off the front lands on it by itself. The
    // end is no real index, so it stays the end when Add makes the list longer.
    static constexpr int kBof = -1;
    static constexpr int kEof = INT32_MAX;

    struct Row {
        int id;
        int value;
        bool deleted = false;
        std::string Line() const { return std::to_string(id) + "|" + std::to_string(value); }
    };

    // Takes the remainder itself instead of using a standard distribution, whose results may
    // differ between libraries.
    int nPick(size_t count) { return static_cast<int>(random_() % count); }
    int nSize() const { return static_cast<int>(model_.size()); }
    // The ends are ruled out first, since neither of them is an index into the model.
    bool bOnLivingRow() const { return at_ != kBof && at_ != kEof && !model_[at_].deleted; }

    // Follows a move that the recordset has already made. It is refused with no living row, or
    // when already at the end it heads for; running off the end in mid-move still gives S_OK.
    void Move(int count, HRESULT result) {
        const bool refused = Living().empty() || at_ == (count > 0 ? kEof : kBof);
        ASSERT_EQ(result, refused ? kNoCurrentRecord : S_OK);
        if (refused) return;
        const int step = count > 0 ? 1 : -1;
        // Brings the end down to the index just past the last row, so that one step back reaches
        // the last row. The loop then counts living rows only. With index 1 deleted, a move of 2
        // from index 0 passes 1 uncounted, counts 2 and 3, and stops at 3.
        at_ = std::min(at_, nSize());
        while (count != 0 && (at_ += step) >= 0 && at_ < nSize()) count -= model_[at_].deleted ? 0 : step;
        if (at_ == nSize()) at_ = kEof;
    }

    // Models MoveFirst as one step forward from before the first row, and MoveLast as one step
    // back from the end. Deleted rows at either edge are thereby skipped. With nothing living, at_
    // stays put and Move expects the refusal.
    void Jump(bool toFirst) {
        if (!Living().empty()) at_ = toFirst ? kBof : kEof;
        Move(toFirst ? 1 : -1, toFirst ? rows_->MoveFirst() : rows_->MoveLast());
    }

    // Pairs the bookmark with an index into the model, which stays true because rows are marked as
    // deleted and never erased.
    void Remember() {
        if (bOnLivingRow()) bookmarks_.emplace_back(at_, rows_.Bookmark());
    }

    // The row may have been deleted since it was remembered. Going back to it must succeed even
    // so, and Compare then has no line to check.
    void Return() {
        if (bookmarks_.empty()) return;
        const auto& [place, bookmark] = bookmarks_[nPick(bookmarks_.size())];
        Must(rows_->put_Bookmark(bookmark));
        at_ = place;
    }

    // Ids keep growing, so a row appended to the model is also the last by id, as the queries
    // order them. The new row becomes the current one in both.
    void Add() {
        model_.push_back({nextId_++, nPick(100)});
        at_ = nSize() - 1;
        Must(rows_.Add({Int(model_[at_].id), Int(model_[at_].value)}));
    }

    // Off a living row the put itself must fail, and nothing is left pending. Otherwise one change
    // in four is cancelled and leaves the model alone. With only three values to draw from, a put
    // often repeats the value already there.
    void Change() {
        const int value = nPick(3);
        ASSERT_EQ(SUCCEEDED(rows_.Field(1)->put_Value(Int(value))), bOnLivingRow());
        if (!bOnLivingRow()) return;
        const bool cancel = nPick(4) == 0;
        Must(cancel ? rows_->CancelUpdate() : rows_.Update());
        if (!cancel) model_[at_].value = value;
    }

    // The result is checked before the mark is set, as the mark changes what bOnLivingRow says.
    // Both sides stay on the deleted row, and the next move starts from there.
    void Delete() {
        ASSERT_EQ(SUCCEEDED(rows_.Delete()), bOnLivingRow());
        if (bOnLivingRow()) model_[at_].deleted = true;
    }

    CRows rows_;
    // The fixed seed makes each run take the same steps, so a failing step number can be reached
    // again.
    std::mt19937 random_{2718};
    std::vector<Row> model_;
    std::vector<std::pair<int, CVariant>> bookmarks_;
    // An index into model_, or kBof or kEof. It starts at 0 because a newly opened recordset with
    // rows stands on the first.
    int at_ = 0;
    int nextId_ = 1;
};

TEST_P(Recordsets, AgreeWithAModelOnARandomWalk) {
    constexpr int kRows = 20;
    // Walks the table with a primary key and then without one, where a row to write can be told by
    // its values only.
    for (const std::string key : {"PRIMARY KEY", ""}) {
        Open("CREATE TABLE w (id INTEGER " + key + ", v INTEGER)");
        for (int id = 1; id <= kRows; ++id) sql().Run("INSERT INTO w VALUES (" + std::to_string(id) + ", 0)");
        CWalk walk(Open("SELECT id, v FROM w ORDER BY id"), kRows);
        for (int step = 1; step <= 1500; ++step) {
            // A failed ASSERT leaves only the function it stands in, so the test must ask after
            // each call whether to go on.
            ASSERT_NO_FATAL_FAILURE(walk.Step()) << step;
            ASSERT_NO_FATAL_FAILURE(walk.Compare()) << step;
            // Every fiftieth step, 30 times a walk, the table itself must hold the model's living
            // rows.
            if (step % 50 == 0) {
                ASSERT_EQ(sql().Rows("SELECT id, v FROM w ORDER BY id"), walk.Living()) << step;
            }
        }
        // The walk still has its recordset open here, so an open recordset must not hold back the
        // drop.
        Open("DROP TABLE w");
    }
}

TEST_P(Recordsets, RunAnySqlOnceAndRefuseMisuse) {
    // Adding 10 shows how often the statement ran: once makes the lowest id 11, twice would make
    // it 21. A statement without rows leaves the recordset closed.
    const CRows none = Open("UPDATE t SET id = id + 10");
    EXPECT_FALSE(none.bIsOpen());
    EXPECT_EQ(sql().Row("SELECT MIN(id) FROM t"), "11");
    EXPECT_EQ(none->MoveNext(), ResultOf(adErrObjectClosed));

    const CRows empty = Open("SELECT * FROM t WHERE id = 0");
    CVariant value;
    EXPECT_TRUE(empty.bBof() && empty.bEof());
    EXPECT_EQ(empty->MoveFirst(), kNoCurrentRecord);
    EXPECT_EQ(empty.Field(0)->get_Value(&value), kNoCurrentRecord);
    EXPECT_EQ(empty->put_Bookmark(CVariant::FromDouble(1)), kDbBadBookmark);
    EXPECT_EQ(TryOpen(empty, "SELECT 1"), ResultOf(adErrObjectOpen));

    // Taken before Close, to show that a field outliving its opening answers with an error. The
    // same recordset can then be opened again.
    const ComPtr<Field20> field = empty.Field(0);
    Must(empty->Close());
    EXPECT_EQ(field->get_Value(&value), ResultOf(adErrObjectNotSet));
    Must(TryOpen(empty, "SELECT COUNT(*) FROM t"));
    EXPECT_EQ(empty.Rest(), Lines{"3"});
}

TEST_P(Recordsets, HandOutOneFieldForEachColumnOfAnOpening) {
    const CRows rows = Open("SELECT id, a FROM t ORDER BY id");
    ComPtr<Fields> fields;
    ComPtr<Field20> id, byName;
    Must(rows->get_Fields(fields.pReceive()));
    Must(fields->get_Item(Int(0), id.pReceive()));
    // Asks for the column a in capitals, so the lookup by name must ignore case.
    Must(fields->get_Item(Text("A"), byName.pReceive()));
    // A field keeps its collection, and so its opening, however the caller lets go of them.
    fields.Reset();
    // Compares the objects themselves: a number and a name must lead to the same field, and asking
    // again must not make another.
    EXPECT_EQ(rows.Field(0).get(), id.get());
    EXPECT_EQ(rows.Field(1).get(), byName.get());
    EXPECT_NE(id.get(), byName.get());

    // A field shows the row that the recordset stands on, not the one that it was first asked for on.
    CVariant value;
    Must(rows->MoveNext());
    Must(id->get_Value(&value));
    EXPECT_EQ(Describe(value), "I4:2");

    // Another opening has fields of its own, and those of the last one are no longer set.
    Must(rows->Close());
    Must(TryOpen(rows, "SELECT a FROM t ORDER BY id"));
    // The old field is still held by id, so its address can't be used again and the two pointers
    // are fairly compared.
    const ComPtr<Field20> reopened = rows.Field(0);
    EXPECT_NE(reopened.get(), id.get());
    EXPECT_EQ(id->get_Value(&value), ResultOf(adErrObjectNotSet));
    Must(reopened->get_Value(&value));
    EXPECT_EQ(Describe(value), "TEXT:a1");
}

TEST_P(Recordsets, ShareAConnectionAndHonourMaxRecords) {
    const std::string query = "SELECT id FROM t WHERE id > ? ORDER BY id";
    const CRows first = Open(query, {Int(0)});
    const CRows second = Open(query, {Int(1)});
    const CRows limited = Open("SELECT id FROM t ORDER BY id", 2);
    Must(limited.Add({Int(4)}));
    // What is left unread keeps no lock, and so holds back no write.
    EXPECT_EQ(sql().Row("SELECT COUNT(*) FROM t"), "4");
    sql().Run("UPDATE t SET b = 'other'");
    Must(limited->MoveFirst());
    EXPECT_EQ(limited.Rest(), (Lines{"1", "2", "4"}));
    Must(limited->Close());
    // The limit belongs to one recordset: the next one on the same connection sees all four rows.
    EXPECT_EQ(Open("SELECT id FROM t").Rest().size(), 4u);
    // Row 4 also meets this condition but was added after the opening, so it must not appear.
    EXPECT_EQ(first.Rest(), (Lines{"1", "2", "3"}));
    EXPECT_EQ(second.Rest(), (Lines{"2", "3"}));

    VARIANT_BOOL supported = 0;
    // The options are joined in one mask, and the answer is true only if all of them are there.
    Must(first->Supports(CursorOptionEnum(adFind | adBookmark | adMovePrevious | adUpdate), &supported));
    EXPECT_TRUE(supported);
}

TEST_P(Recordsets, GrantACursorAndLockThatTheyHaveRatherThanRefuse) {
    const struct {
        CursorTypeEnum cursor;
        LockTypeEnum lock, granted;
    } cases[] = {
        {adOpenForwardOnly, adLockReadOnly, adLockReadOnly},    {adOpenDynamic, adLockPessimistic, adLockOptimistic},
        {adOpenKeyset, adLockOptimistic, adLockOptimistic},     {adOpenStatic, adLockPessimistic, adLockOptimistic},
        {adOpenUnspecified, adLockUnspecified, adLockReadOnly},
    };
    // The cursor always comes out static. An optimistic or pessimistic request gives an optimistic
    // lock, and the other two give a read-only one.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor << "/" << c.lock);
        const CRows rows = NewRows();
        Must(rows->Open(Text("SELECT id FROM t ORDER BY id"), CVariant::FromDispatch(connection.get()), c.cursor,
                        c.lock, adCmdText));
        CursorTypeEnum cursor = adOpenUnspecified;
        LockTypeEnum lock = adLockUnspecified;
        Must(rows->get_CursorType(&cursor));
        Must(rows->get_LockType(&lock));
        EXPECT_EQ(cursor, adOpenStatic);
        EXPECT_EQ(lock, c.granted);

        // Whatever was asked for, the cursor scrolls both ways.
        Must(rows->MoveLast());
        Must(rows->MovePrevious());
        EXPECT_EQ(rows.Rest(), (Lines{"2", "3"}));
        const bool writable = c.granted != adLockReadOnly;
        // A read-only recordset must refuse the new row at AddNew. Where it is granted, the row is
        // cancelled, so the table is unchanged at the end.
        EXPECT_EQ(SUCCEEDED(rows->AddNew(CVariant::Missing(), CVariant::Missing())), writable);
        if (writable) Must(rows->CancelUpdate());
    }
    EXPECT_EQ(Stored(), (Lines{"1|a1|b1", "2|a2|b2", "3|a3|b3"}));
}

TEST_P(Recordsets, WriteOnlyWhatWasPutAndShowWhatWasGenerated) {
    const CRows rows = Open("SELECT * FROM t ORDER BY id");
    // Changes b behind the recordset's back. The update must send a alone, or it would put the old
    // b1 back, and must then read the row anew to show the other value.
    sql().Run("UPDATE t SET b = 'other' WHERE id = 1");
    rows.Put(1, Text("mine"));
    Must(rows.Update());
    EXPECT_EQ(rows.Line(), "1|mine|other");
    // Left without an Update on purpose: moving off the row must store what is pending.
    rows.Put(0, Int(9));
    Must(rows->MoveNext());
    EXPECT_EQ(Stored().back(), "9|mine|other");

    sql().Run(std::string("CREATE TABLE g (id ") + traits().autoIdType + ", n INTEGER DEFAULT 7)");
    const CRows generated = Open("SELECT id, n FROM g");
    // With no values given, the id and the default 7 come from the database. The NULL given next
    // is a value, so the default must not replace it.
    Must(generated.Add({}));
    EXPECT_EQ(generated.Line(), "1|7");
    Must(generated.Add({Int(40), CVariant::Null()}));
    EXPECT_EQ(generated.Line(), "40|NULL");
}

TEST_P(Recordsets, AddRowsThatEachWriteOtherColumns) {
    const CRows rows = Open("SELECT * FROM t ORDER BY id");
    // The columns written go a, b, b, a, so a statement reused from the last row would fit only
    // the third add. Columns not put must be NULL and not keep the text of an earlier row.
    const struct {
        int id;
        int column;
        const char* text;
    } adds[] = {{4, 1, "a4"}, {5, 2, "b5"}, {6, 2, "b6"}, {7, 1, "a7"}};
    for (const auto& add : adds) {
        Must(rows->AddNew(CVariant::Missing(), CVariant::Missing()));
        rows.Put(0, Int(add.id));
        rows.Put(add.column, Text(add.text));
        Must(rows.Update());
    }
    EXPECT_EQ(Stored(), (Lines{"1|a1|b1", "2|a2|b2", "3|a3|b3", "4|a4|NULL", "5|NULL|b5", "6|NULL|b6", "7|a7|NULL"}));
}

TEST_P(Recordsets, FindRowsByParametersWhoseKindsChange) {
    // The query text stays the same while its parameters change from whole number to double and
    // from text to NULL. Comparing a with NULL matches nothing, so the second case finds row 3 by
    // its id alone.
    const struct {
        CVariant id, a;
        Lines found;
    } cases[] = {
        {Int(1), Text("a2"), {"1", "2"}},
        {Int(3), CVariant::Null(), {"3"}},
        {CVariant::FromDouble(2), Text("a1"), {"1", "2"}},
        {Int(2), Text("a3"), {"2", "3"}},
    };
    for (const auto& c : cases) {
        const CRows rows = Open("SELECT id FROM t WHERE id = ? OR a = ? ORDER BY id", {c.id, c.a});
        EXPECT_EQ(rows.Rest(), c.found);
    }
}

TEST_P(Recordsets, WriteOneRowOrNone) {
    sql().Run("CREATE TABLE k (a INTEGER, b INTEGER)");
    // Two equal rows without a key can't be told apart, so a write would hit both. It must be
    // refused and leave both as they were.
    sql().Run("INSERT INTO k VALUES (1, 1), (1, 1)");
    const CRows twins = Open("SELECT a, b FROM k");
    EXPECT_EQ(twins.Delete(), kDbConcurrencyViolation);
    twins.Put(0, Int(2));
    EXPECT_EQ(twins.Update(), kDbConcurrencyViolation);
    EXPECT_EQ(sql().Rows("SELECT * FROM k"), (Lines{"1|1", "1|1"}));

    const CRows rows = Open("SELECT * FROM t ORDER BY id");
    // The id 2 is taken, so the key refuses the change. The edit must be cancelled before the row
    // can be used for the next check.
    rows.Put(0, Int(2));
    EXPECT_EQ(rows.Update(), kDbIntegrityViolation);
    Must(rows->CancelUpdate());
    // Now the row is gone from the table but still in the recordset. A write that hits no row is a
    // violation just as one that hits two.
    sql().Run("DELETE FROM t WHERE id = 1");
    EXPECT_EQ(rows.Delete(), kDbConcurrencyViolation);
    rows.Put(1, Text("a1"));
    EXPECT_EQ(rows.Update(), kDbConcurrencyViolation);
    EXPECT_EQ(Stored(), (Lines{"2|a2|b2", "3|a3|b3"}));
}

TEST_P(Recordsets, WriteOnlyColumnsThatAreCertain) {
    // The first two queries hide GROUP BY in an inner query and UNION in a literal and a comment,
    // and stay updatable. In the others the first column is computed, merged, joined or taken from
    // an inner query, even where it is called a.
    const struct {
        const char* query;
        bool updatable;
    } cases[] = {
        {"/* c */ select x.a AS b FROM t x WHERE id IN (SELECT id FROM t GROUP BY id) ORDER BY a;", true},
        {"SELECT a, 'FROM u UNION', COALESCE(a, b) FROM t -- UNION", true},
        {"SELECT LOWER(a) AS a, id FROM t", false},
        {"SELECT id + 1 id, a FROM t", false},
        {"SELECT DISTINCT a FROM t", false},
        {"SELECT a FROM t WHERE id > 0 GROUP BY a", false},
        {"SELECT a FROM t WHERE b <> ')' UNION SELECT b FROM t", false},
        {"SELECT x.a, y.id FROM t x JOIN t y ON x.id = y.id + 1", false},
        {"SELECT a FROM (SELECT b AS a FROM t) x", false},
    };
    for (const auto& c : cases) {
        const CRows rows = Open(c.query);
        EXPECT_EQ((rows.nAttributes(0) & adFldUpdatable) != 0, c.updatable) << c.query;
        EXPECT_EQ(SUCCEEDED(rows.Field(0)->put_Value(Text("1"))), c.updatable) << c.query;
    }

    // Each column bears the other's name, so a write that went by the alias would change b. The
    // computed third column stays unwritten, yet is shown.
    const CRows swapped = Open("SELECT a AS b, b AS a, id * 2 FROM t WHERE id = 2");
    swapped.Put(0, Text("new"));
    Must(swapped.Update());
    EXPECT_EQ(swapped.Line(), "new|b2|4");
    EXPECT_EQ(Stored(), (Lines{"1|a1|b1", "2|new|b2", "3|a3|b3"}));
}

TEST_P(Recordsets, WriteTablesWithAwkwardNames) {
    // The names hold a semicolon, a space, a dot, a quote and a question mark, which must end no
    // statement, split no name and count as no parameter.
    const std::string table = traits().Quote("My; Täble");
    sql().Run("CREATE TABLE " + table + " (" + traits().Quote("a.b") + " INTEGER, " + traits().Quote("O'?") +
              " INTEGER)");
    const CRows rows = Open("SELECT * FROM " + table);
    Must(rows.Add({Int(1), Int(2)}));
    rows.Put(1, Int(3));
    Must(rows.Update());
    EXPECT_EQ(sql().Row("SELECT * FROM " + table), "1|3");
}

using RowidTables = Recordsets;
// The alias gives these tests a suite name of their own, so they run on fewer databases with the
// same fixture.
KV_ON_DATABASES_WITH(RowidTables, hasRowidTables);

// An added row shows what the table holds for it, the generated and converted values too, and never another row.
TEST_P(RowidTables, ShowTheAddedRowOfEveryKindOfTable) {
    const std::string kRefused = "refused";
    // One entry of shown answers each add, while stored is the whole table ordered by its first
    // column. An insert that SQLite silently ignores counts as refused, or the older row 1|a would
    // be shown for it. The trigger case shows id 1 but stores 101, as the row is moved after its
    // insert.
    const struct {
        std::vector<std::string> schema;
        std::vector<std::vector<CVariant>> adds;
        Lines shown, stored;
    } cases[] = {
        {{"CREATE TABLE x (r REAL, s TEXT, id INTEGER PRIMARY KEY, n INTEGER DEFAULT 7)"},
         {{Text("12"), Int(5)}, {Text("2.5")}},
         {"12|5|1|7", "2.5|NULL|2|7"},
         {"2.5|NULL|2|7", "12.0|5|1|7"}},
        {{"CREATE TABLE x (rowid TEXT, _rowid_ TEXT, id INTEGER PRIMARY KEY)"},
         {{Text("a")}, {Text("b"), Text("c")}},
         {"a|NULL|1", "b|c|2"},
         {"a|NULL|1", "b|c|2"}},
        {{"CREATE TABLE x (id INTEGER PRIMARY KEY ON CONFLICT IGNORE, a TEXT)"},
         {{Int(1), Text("a")}, {Int(1), Text("b")}},
         {"1|a", kRefused},
         {"1|a"}},
        {{"CREATE TABLE x (id INTEGER PRIMARY KEY, a TEXT)",
          "CREATE TRIGGER x_moves AFTER INSERT ON x BEGIN UPDATE x SET id = new.id + 100 WHERE id = new.id; END"},
         {{Int(1), Text("a")}},
         {"1|a"},
         {"101|a"}},
        {{"CREATE TABLE x (k TEXT PRIMARY KEY, n INTEGER DEFAULT 7) WITHOUT ROWID"},
         {{Text("a")}, {Text("a")}},
         {"a|7", kRefused},
         {"a|7"}},
    };
    for (const auto& c : cases) {
        for (const std::string& statement : c.schema) sql().Run(statement);
        // All adds of a case share one transaction, so a refused one must leave the earlier ones
        // to be committed.
        Must(connection->BeginTrans(nullptr));
        const CRows rows = Open("SELECT * FROM x");
        for (size_t i = 0; i < c.adds.size(); ++i) {
            const HRESULT result = rows.Add(c.adds[i]);
            EXPECT_EQ(SUCCEEDED(result) ? rows.Line() : kRefused, c.shown[i]) << c.schema[0];
        }
        // Closed before the commit, so that nothing is open on x when it is read and dropped.
        Must(rows->Close());
        Must(connection->CommitTrans());
        EXPECT_EQ(sql().Rows("SELECT * FROM x ORDER BY 1"), c.stored) << c.schema[0];
        sql().Run("DROP TABLE x");
    }
}

}  // namespace
}  // namespace korvan::test
