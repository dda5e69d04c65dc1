// A seeded random walk over one table, which a sorted list of its rows follows step by step.
#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "scenarios/scenario.h"
#include "standins/ado/scripted/call_script.h"

namespace korvan::test {
namespace {

// Moves a host table by randomly drawn steps and works out from a plain vector of rows where each
// step must lead. A typical step notes itself in the log, calls the table, sorts and filters the
// rows afresh and compares the record that the table then stands on. Run fills the SQL table with
// rows that the walk itself draws, then lets the walk read or write until the steps are used up or
// a check fails. One seeded generator makes all draws, so adding or reordering a draw changes the
// steps after it.
struct Row {
    int id = 0;
    int group = 0;
    std::string name;
    /// 0 stands for NULL.
    int optional = 0;
    std::string day;
    int note = 0;

    // Must equal the text that LineOf gives for the table, so the fields follow the order of the
    // columns. A row without an optional number reads 7|2|ab|NULL|20230102|15.
    std::string Line() const {
        return std::to_string(id) + "|" + std::to_string(group) + "|" + name + "|" +
               (optional ? std::to_string(optional) : "NULL") + "|" + day + "|" + std::to_string(note);
    }
};

// `image` and `value` give the same key value twice, once for the model and once for the table.
// Both have to order rows alike, or the walk reports a mismatch.
struct Key {
    const char16_t* name;
    /// A text that sorts as the key's value does.
    std::function<std::string(const Row&)> image;
    std::function<CTypedValue(CHostTable&, const Row&)> value;
    /// The characters of the value that a generic search gives; 0 for none.
    size_t prefix = 0;
    /// A descending key takes the larger value as the lower bound. The bounds keep their own inclusion.
    bool filteredFromLarger = false;
    /// Whether the row's value is NULL. A bound that is a value leaves such rows out, also an upper bound.
    std::function<bool(const Row&)> isNull = [](const Row&) { return false; };
};

// Adding a million gives the numbers from 0 to 8,999,999 the same length, so that text compares as
// numbers do: 9 and 10 become 1000009 and 1000010, whereas "10" alone sorts before "9".
std::string Padded(int number) { return std::to_string(1'000'000 + number); }
CTypedValue Text(const std::string& text) { return std::u16string_view(FromUtf8(text)); }

// Entries are identified by their address and in two places by index: StoredLines needs the id at
// 0 and Fill needs `opt` at 6.
const Key kKeys[] = {
    {u"id", [](const Row& r) { return Padded(r.id); }, [](CHostTable&, const Row& r) { return r.id; }},
    {u"grp", [](const Row& r) { return Padded(r.group); }, [](CHostTable&, const Row& r) { return r.group; }},
    {u"name", [](const Row& r) { return r.name; }, [](CHostTable&, const Row& r) { return Text(r.name); }, 1},
    // Declared descending: a simple key is browsed upwards all the same.
    {u"day", [](const Row& r) { return r.day; }, [](CHostTable&, const Row& r) { return Text(r.day); }, 6, true},
    {u"grp_name", [](const Row& r) { return Padded(r.group) + r.name; },
     [](CHostTable& t, const Row& r) {
         return t.CompositeValue(u"grp_name", {r.group, Text(r.name)});
     }},
    {u"name_grp_down", [](const Row& r) { return r.name + " " + Padded(1000 - r.group); },
     [](CHostTable& t, const Row& r) {
         // The group is descending here, so the image counts it down: group 5 gives 1000995 and
         // sorts before group 2 with 1000998. The space sorts before letters, which keeps all of
         // "a" ahead of "ab".
         return t.CompositeValue(u"name_grp_down", {Text(r.name), r.group});
     }},
    {u"opt", [](const Row& r) { return Padded(r.optional); },
     [](CHostTable&, const Row& r) { return r.optional ? CTypedValue(r.optional) : CTypedValue::Null(HT_INT4); }, 0,
     false, [](const Row& r) { return r.optional == 0; }},
};

Ref<ITableDesc> DeclareWalk() {
    return DeclareTable(u"walk", {
                                     Column(u"id", IT_INT4).Primary(),
                                     Column(u"grp", IT_INT4).NotNull().Key(),
                                     Column(u"name", IT_TEXT, 8).NotNull().Key(),
                                     Column(u"opt", IT_INT4).Key(),
                                     Column(u"day", IT_DATE).NotNull().Key().Descending(),
                                     Column(u"note", IT_INT4),
                                     CompositeKey(u"grp_name", {u"grp", u"name"}),
                                     CompositeKey(u"name_grp_down", {u"name", Descending(u"grp")}),
                                 });
}

class CWalk {
public:
    // Leaves the table closed, because NewRow first has to supply the rows that fill the SQL
    // table. Start opens it.
    CWalk(CHostConnection& connection, size_t keyCount, unsigned seed)
        : connection_(connection), table_(connection, DeclareWalk()), keyCount_(keyCount), random_(seed) {}

    // Each call uses up an id, also for a mere search value or filter bound, so a new row never
    // clashes with a stored one.
    Row NewRow() {
        // The draws in a braced list run from left to right, which fixes their order for a given
        // seed.
        Row row{++lastId_, 1 + Pick(6), "", Pick(4) ? 1 + Pick(9) : 0, "", Pick(1000)};
        for (int length = 1 + Pick(3); length > 0; --length) row.name += static_cast<char>('a' + Pick(3));
        // Draws of 1, 2 and 3 give 20230101 + 10000 + 200 + 3 = 20240304. Only 24 days are
        // possible, so larger tables hold many equal ones.
        row.day = std::to_string(20230101 + 10000 * Pick(2) + 100 * Pick(3) + Pick(4));
        return row;
    }

    void Start(std::vector<Row> rows) {
        rows_ = std::move(rows);
        table_.Open();
        ReadFromEnd();
    }

    void Read() {
        using Step = void (CWalk::*)();
        // A step that is listed more often is drawn more often: reading onward has 6 of the 14
        // entries.
        static constexpr Step kSteps[] = {
            &CWalk::ReadFromEnd, &CWalk::ReadOnward,      &CWalk::ReadOnward, &CWalk::ReadOnward,  &CWalk::ReadOnward,
            &CWalk::ReadOnward,  &CWalk::ReadOnward,      &CWalk::Search,     &CWalk::Search,      &CWalk::ChangeFilter,
            &CWalk::ChangeKey,   &CWalk::RestorePosition, &CWalk::Count,      &CWalk::GoToPerMille};
        (this->*kSteps[Pick(std::size(kSteps))])();
    }

    void Write() {
        using Step = void (CWalk::*)();
        static constexpr Step kSteps[] = {&CWalk::Add,    &CWalk::Add,    &CWalk::Modify,
                                          &CWalk::Modify, &CWalk::Delete, &CWalk::BeginOrEndTransaction};
        (this->*kSteps[Pick(std::size(kSteps))])();
    }

    // Gives 0 to choices - 1. With no choices it would divide by zero, so a list that may be empty
    // is tested before the draw.
    int Pick(size_t choices) { return static_cast<int>(random_() % choices); }
    bool bInTransaction() const { return beforeTransaction_.has_value(); }
    const std::string& log() const { return log_; }

    /// By id, as the database writes its dates.
    Lines StoredLines() const {
        Lines lines;
        for (Row row : Sorted(kKeys[0], /*filtered=*/false)) {
            // The later dash goes in first, so that the earlier position still holds: 20230102,
            // 202301-02, 2023-01-02.
            row.day.insert(6, "-").insert(4, "-");
            lines.push_back(row.Line());
        }
        return lines;
    }

private:
    // A read that runs out sets `atEnd` but leaves the last row in `on`.
    struct Cursor {
        std::optional<Row> on;
        bool atEnd = false;
    };
    // Only browsing by this key is filtered. The other keys still show all rows.
    struct Filter {
        const Key* key;
        std::function<bool(const Row&)> passes;
    };
    struct Position {
        int32_t number;
        const Key* key;
        Row row;
    };

    // Rows with equal key values are ordered by id, which also makes each place unique, as the map
    // in Sorted needs. Group 2 with ids 3 and 12 gives "1000002 1000003" and "1000002 1000012".
    static std::string Place(const Key& key, const Row& row) { return key.image(row) + " " + Padded(row.id); }

    // Built anew from rows_ for each check, so that writes and rollbacks have no order to
    // maintain.
    std::vector<Row> Sorted(const Key& key, bool filtered = true) const {
        std::map<std::string, Row> byPlace;
        for (const Row& row : rows_) {
            if (!filtered || !filter_ || filter_->key != &key || filter_->passes(row)) byPlace[Place(key, row)] = row;
        }
        std::vector<Row> sorted;
        for (const auto& [place, row] : byPlace) sorted.push_back(row);
        return sorted;
    }

    static int64_t CountIf(const std::vector<Row>& rows, const std::function<bool(const Row&)>& test) {
        return std::ranges::count_if(rows, test);
    }

    const Key& AnyKey() { return kKeys[Pick(keyCount_)]; }
    // Two draws in three give 1. The rest give 2 to 7 or, one time in four, 2 to 61, which often
    // runs past the end of a small table.
    int AnyCount() { return Pick(3) ? 1 : 2 + Pick(Pick(4) ? 6 : 60); }
    // Called before the table is, so that a failing step is already in the log. key_ must be set
    // by then.
    void Note(const std::string& step) { log_ += "\n" + step + " on " + ToUtf8(key_->name); }

    // `index` counts from 0, and one outside `sorted` means that the table must report no record.
    // Callers do this last, since a failed ASSERT returns only from this method.
    void ExpectOn(const std::vector<Row>& sorted, int64_t index, bool fromEnd) {
        const bool inside = index >= 0 && index < std::ssize(sorted);
        ASSERT_EQ(table_.bIsOut(key_->name), !inside) << "expected " << (inside ? sorted[index].Line() : "no record");
        cursors_[key_].atEnd = !inside;
        if (!inside) {
            // Only a read from an end, a search or a jump leaves no current record when it finds
            // none. After an onward read that runs out, the old record stays current.
            if (fromEnd) current_.reset();
            return;
        }
        cursors_[key_].on = current_ = sorted[index];
        ASSERT_EQ(LineOf(table_), current_->Line());
        if (Pick(8) == 0) positions_.push_back({table_.SavePosition(key_->name), key_, *current_});
        if (Pick(8) == 0) {
            // The share is rounded up: the first of three rows is at (1000 + 2) / 3 = 334.
            ASSERT_EQ(table_.PerMille(key_->name), ((index + 1) * 1000 + sorted.size() - 1) / sorted.size());
        }
    }

    void ReadFromEnd() {
        key_ = &AnyKey();
        const bool first = Pick(2);
        const int count = AnyCount();
        Note((first ? "first " : "last ") + std::to_string(count));
        table_.Move(key_->name, first ? ReadDirection::First : ReadDirection::Last, count,
                    Pick(2) ? ReadOption::Continue : ReadOptions());
        const std::vector<Row> sorted = Sorted(*key_);
        // The third row from the front has index 2, the third from the back of ten has index 7. A
        // count beyond the table gives an index outside it.
        ExpectOn(sorted, first ? count - 1 : std::ssize(sorted) - count, /*fromEnd=*/true);
    }

    void ReadOnward() {
        // The lookup creates an empty cursor for a key that has none, which is why `on` is tested
        // wherever cursors are used.
        if (const Key& other = AnyKey(); Pick(5) == 0 && cursors_[&other].on) key_ = &other;
        const Cursor cursor = cursors_[key_];
        if (!cursor.on || (cursor.atEnd && Pick(3))) return ReadFromEnd();

        const bool next = Pick(2);
        const int count = AnyCount();
        Note((next ? "next " : "previous ") + std::to_string(count));
        table_.Move(key_->name, next ? ReadDirection::Next : ReadDirection::Previous, count);
        const std::vector<Row> sorted = Sorted(*key_);
        const std::string place = Place(*key_, *cursor.on);
        // The cursor's row may have been deleted, changed or filtered out since, so its place is
        // found by counting. With ids 1, 2 and 4 and the cursor on a deleted 3, both counts are 2:
        // next leads to index 2, id 4, and previous to index 1, id 2.
        const int64_t before = CountIf(sorted, [&](const Row& row) { return Place(*key_, row) < place; });
        const int64_t upTo = CountIf(sorted, [&](const Row& row) { return Place(*key_, row) <= place; });
        ExpectOn(sorted, cursor.atEnd ? -1 : next ? upTo + count - 1 : before - count, /*fromEnd=*/false);
    }

    void Search() {
        key_ = &AnyKey();
        const Row wanted = rows_.empty() || Pick(3) == 0 ? NewRow() : rows_[Pick(rows_.size())];
        const bool first = Pick(2);
        const bool generic = key_->prefix && Pick(2);
        const size_t length = generic ? key_->prefix : std::string::npos;
        const std::string image = key_->image(wanted).substr(0, length);
        Note(std::string(generic ? "generic " : "") + (first ? "search first " : "search last ") + image);

        const bool found = table_.Search(key_->name, generic ? Text(image) : key_->value(table_, wanted),
                                         generic ? SearchOption::Generic : SearchOption::Exact,
                                         first ? ReadDirection::First : ReadDirection::Last);
        const std::vector<Row> sorted = Sorted(*key_);
        // Matches lie from index `before` up to, but not including, `upTo`. For "b" in a, b, b, c
        // these are 1 and 3, so a search from the first expects index 1 and one from the last
        // index 2. Without a match both are equal and a neighbour is expected: in a, c the first
        // search gives c, the last one a.
        const int64_t before =
            CountIf(sorted, [&](const Row& row) { return key_->image(row).substr(0, length) < image; });
        const int64_t upTo =
            CountIf(sorted, [&](const Row& row) { return key_->image(row).substr(0, length) <= image; });
        ASSERT_EQ(found, upTo > before);
        ExpectOn(sorted, first ? before : upTo - 1, /*fromEnd=*/true);
    }

    // Sets or removes the one filter. The cursors stay, so a later onward read may start from a
    // row that the filter leaves out.
    void ChangeFilter() {
        const Key& key = AnyKey();
        if (filter_ && Pick(2)) {
            log_ += "\nno filter";
            table_.DisableFilter(filter_->key->name);
            filter_.reset();
            return;
        }

        Row low = NewRow();
        Row high = NewRow();
        // New ids lie above all stored ones, so a range by id between two of them would hold no
        // row. One bound therefore takes an id from 1 to lastId_.
        low.id = 1 + Pick(lastId_);
        if (key.image(low) > key.image(high)) std::swap(low, high);
        const std::string from = key.image(low);
        const std::string to = key.image(high);
        const bool withLow = from == to || Pick(2);
        const bool withHigh = from == to || Pick(2);
        key_ = &key;
        Note("filter " + std::string(withLow ? "[" : "(") + from + ", " + to + (withHigh ? "]" : ")"));
        // For `day` the values change places but the flags do not. The range [20230101, 20230203)
        // is passed as 20230203 with true and 20230101 with false, yet 20230101 is the day that is
        // expected to be included.
        const Row& lower = key.filteredFromLarger ? high : low;
        const Row& upper = key.filteredFromLarger ? low : high;
        table_.SetFilter(key.name, {key.value(table_, lower), withLow}, {key.value(table_, upper), withHigh});
        // A NULL bound is an open end, or when it is left out, leaves out the NULLs that sort before the values.
        const bool lowIsNull = key.isNull(low);
        // NULL has the smallest image, so the upper bound is NULL only if the lower one is too.
        // Both are then equal and included, and every row passes.
        const bool highIsNull = key.isNull(high);
        // The filter outlives this call, so the bounds are copied. The key may be held by
        // reference because it lives in kKeys.
        filter_ = {&key, [=, &key](const Row& row) {
                       const std::string image = key.image(row);
                       const bool isNull = key.isNull(row);
                       const bool aboveLow =
                           lowIsNull ? withLow || !isNull : !isNull && (withLow ? image >= from : image > from);
                       const bool belowHigh = highIsNull ? withHigh : !isNull && (withHigh ? image <= to : image < to);
                       return aboveLow && belowHigh;
                   }};
    }

    void ChangeKey() {
        if (!current_) return;
        key_ = &AnyKey();
        Note("change key");
        table_.ChangeKey(key_->name);
        // This also clears `atEnd`, so the key reads on from the current record.
        cursors_[key_] = {current_};
    }

    void RestorePosition() {
        if (positions_.empty()) return;
        const auto position = positions_.begin() + Pick(positions_.size());
        const bool keep = Pick(2);
        key_ = position->key;
        Note("restore " + position->row.Line());
        ASSERT_EQ(table_.RestorePosition(position->number, keep), key_->name);
        ASSERT_EQ(LineOf(table_), position->row.Line());
        current_ = position->row;
        cursors_[key_] = {current_};
        // Erased last, because `position` points into the vector.
        if (!keep) positions_.erase(position);
    }

    void Count() { ASSERT_EQ(table_.Count(), std::ssize(Sorted(*key_))); }

    void GoToPerMille() {
        key_ = &AnyKey();
        const int perMille = Pick(1001);
        Note("per mille " + std::to_string(perMille));
        table_.GoToPerMille(key_->name, perMille);
        const std::vector<Row> sorted = Sorted(*key_);
        // 500 per mille of 7 rows is the third row, index 2. 0 per mille still means the first
        // row, and in an empty table index 0 is already outside.
        ExpectOn(sorted, std::max<int64_t>(perMille * std::ssize(sorted) / 1000, 1) - 1, /*fromEnd=*/true);
    }

    void Fill(const Row& row) {
        table_.Set({{u"id", row.id},
                    {u"grp", row.group},
                    {u"name", Text(row.name)},
                    {u"opt", kKeys[6].value(table_, row)},
                    {u"day", Text(row.day)},
                    {u"note", row.note}});
    }

    /// Writes `row` and, half of the time, has the keys go on from it.
    void Store(const Row& row, void (CHostTable::*write)(WriteOptions), const std::string& verb) {
        const bool follow = Pick(2);
        Note(verb + (follow ? " and follow " : " ") + row.Line());
        Fill(row);
        (table_.*write)(follow ? WriteOption::MoveToRecord : WriteOptions());
        current_ = row;
        ASSERT_EQ(LineOf(table_), row.Line());
        if (!follow) return;
        // The key in use gets a cursor even if it had none. The loop then moves the keys that
        // already stand on a row and skips the empty entries.
        cursors_[key_].on = row;
        for (auto& [key, cursor] : cursors_) {
            if (cursor.on) cursor = {row};
        }
    }

    void Add() {
        rows_.push_back(NewRow());
        Store(rows_.back(), &CHostTable::Add, "add");
    }

    /// The stored row of the current record, which is read again if a rollback or a restored position made it stale.
    Row* pStoredCurrent() {
        if (!current_) return nullptr;
        // The returned pointer leads into rows_ and holds only until rows are added, erased or
        // replaced as a whole.
        const auto stored = std::ranges::find(rows_, current_->id, &Row::id);
        if (stored == rows_.end()) return nullptr;
        if (stored->Line() != current_->Line()) {
            EXPECT_TRUE(table_.Reread());
            current_ = *stored;
        }
        return &*stored;
    }

    void Modify() {
        Row* stored = pStoredCurrent();
        if (!stored) {
            EXPECT_THROW(table_.Modify(), DriverError);
            return;
        }
        // A saved position follows its record, which the model does not.
        std::erase_if(positions_, [&](const Position& position) { return position.row.id == stored->id; });
        Row changed = Pick(2) ? NewRow() : *stored;
        // The id changes only if the row is new and this draw is 0, one time in eight. It is then
        // an unused id, so the primary key cannot collide.
        if (Pick(4)) changed.id = stored->id;
        changed.note = Pick(1000);
        *stored = changed;
        Store(changed, &CHostTable::Modify, "modify to");
    }

    // The cursors and current_ keep the deleted row. Reading goes on from its place, and a Modify
    // that follows finds no stored row and expects an exception.
    void Delete() {
        const Row* stored = pStoredCurrent();
        if (!stored) return;
        Note("delete " + stored->Line());
        table_.Delete();
        rows_.erase(rows_.begin() + (stored - rows_.data()));
    }

    // A rollback puts back a copy of all rows. lastId_, the cursors and the current record are not
    // turned back, and pStoredCurrent refreshes a stale record before it is written.
    void BeginOrEndTransaction() {
        if (!beforeTransaction_) {
            Note("begin");
            connection_.Begin();
            beforeTransaction_ = rows_;
            return;
        }
        const bool commit = Pick(2);
        Note(commit ? "commit" : "rollback");
        commit ? connection_.Commit() : connection_.Rollback();
        if (!commit) rows_ = *beforeTransaction_;
        beforeTransaction_.reset();
    }

    CHostConnection& connection_;
    CHostTable table_;
    size_t keyCount_;
    std::mt19937 random_;
    std::string log_;

    int lastId_ = 0;
    std::vector<Row> rows_;
    std::optional<std::vector<Row>> beforeTransaction_;
    const Key* key_ = kKeys;
    std::map<const Key*, Cursor> cursors_;
    // One record for the whole table, whereas cursors_ has a row for each key.
    std::optional<Row> current_;
    std::optional<Filter> filter_;
    std::vector<Position> positions_;
};

class Walk : public Scenario {
protected:
    void Run(int rowCount, const char16_t* extendedInfo, int steps, bool writes) {
        // Without shuffling the product is 0 and the seed is the row count, so each run repeats
        // the same walk. With shuffling and a random seed of 42, 300 rows give 342.
        const unsigned seed = rowCount + testing::UnitTest::GetInstance()->random_seed() * GTEST_FLAG_GET(shuffle);
        SCOPED_TRACE(std::to_string(rowCount) + " rows, seed " + std::to_string(seed) + " " + ToUtf8(extendedInfo));
        CHostConnection own(host, Definition(u"Walk", extendedInfo));
        CWalk walk(own, std::size(kKeys), seed);
        walk.Start(CreateRows(walk, rowCount));

        // An open transaction prolongs the walk beyond `steps` until a write step ends it.
        for (int step = 0; (step < steps || walk.bInTransaction()) && !HasFailure(); ++step) {
            const bool writing = writes && walk.Pick(3) == 0;
            EXPECT_NO_THROW(writing ? walk.Write() : walk.Read());
            // During a transaction the model holds uncommitted rows, so the comparison waits until
            // it has ended.
            if (writing && !walk.bInTransaction() && walk.Pick(4) == 0) {
                EXPECT_EQ(RowsOf("SELECT * FROM walk ORDER BY id"), walk.StoredLines());
            }
        }
        if (walk.bInTransaction()) own.Rollback();
        const std::string& log = walk.log();
        ASSERT_FALSE(HasFailure()) << "The last steps: " << log.substr(log.size() - std::min<size_t>(log.size(), 900));
    }

    std::vector<Row> CreateRows(CWalk& walk, int count) {
        RunSql("DROP TABLE IF EXISTS walk");
        RunSql(
            "CREATE TABLE walk (id INTEGER PRIMARY KEY, grp INTEGER NOT NULL, name VARCHAR(8) NOT NULL, "
            "opt INTEGER, day DATE NOT NULL, note INTEGER)");
        std::vector<Row> rows;
        std::string values;
        for (int i = 0; i < count; ++i) {
            const Row& row = rows.emplace_back(walk.NewRow());
            std::string day = row.day;
            values += (i == 0 ? "(" : ",(") + std::to_string(row.id) + "," + std::to_string(row.group) + ",'" +
                      row.name + "'," + (row.optional ? std::to_string(row.optional) : "NULL") + ",'" +
                      day.insert(6, "-").insert(4, "-") + "'," + std::to_string(row.note) + ")";
        }
        // Without rows there would be nothing after VALUES, which is not valid SQL.
        if (count > 0) RunSql("INSERT INTO walk VALUES " + values);
        return rows;
    }
};
KV_ON_EVERY_DATABASE(Walk);

TEST_P(Walk, ReadsAgreeWithASortedModel) {
    for (const char16_t* extendedInfo : {u"", u"KV Cache Size=5"}) {
        for (const auto& [rows, steps] : {std::pair(0, 100), {1, 200}, {300, 700}}) {
            ASSERT_NO_FATAL_FAILURE(Run(rows, extendedInfo, steps, /*writes=*/false));
        }
    }
}

// Without a cache size the driver reads all rows from one result, whose rows the provider hands over as they are read.
TEST_P(Walk, ABrowseOfTheWholeTableSendsAsManyStatementsWhateverItsSize) {
    const char16_t* const keys[] = {u"id", u"grp", u"name", u"grp_name", u"name_grp_down", u"day"};
    std::map<std::u16string, std::vector<size_t>> sentBySize;
    for (const int rowCount : {30, 600}) {
        SCOPED_TRACE(std::to_string(rowCount) + " rows");
        // This walk is never started. It only draws the rows for CreateRows.
        CWalk walk(connection, std::size(kKeys), /*seed=*/1);
        CreateRows(walk, rowCount);
        CHostTable table(connection, DeclareWalk());
        table.Open();
        for (const char16_t* key : keys) {
            adostandin::CCallScript forwardCalls;
            int forward = 0;
            for (bool inside = table.First(key); inside; inside = table.Next(key)) ++forward;
            sentBySize[key].push_back(forwardCalls.sqlTexts().size());
            adostandin::CCallScript backwardCalls;
            int backward = 0;
            for (bool inside = table.Last(key); inside; inside = table.Previous(key)) ++backward;
            sentBySize[key].push_back(backwardCalls.sqlTexts().size());
            EXPECT_EQ(forward, rowCount) << ToUtf8(key);
            EXPECT_EQ(backward, rowCount) << ToUtf8(key);
        }
    }
    for (const auto& [key, sent] : sentBySize) {
        // Forward and backward for 30 rows, then the same for 600, with one statement each.
        EXPECT_EQ(sent, (std::vector<size_t>{1, 1, 1, 1})) << ToUtf8(key);
    }
}

TEST_P(Walk, WritesKeepModelDriverAndDatabaseInStep) {
    for (const char16_t* extendedInfo : {u"", u"KV Cache Size=5"}) {
        for (const auto& [rows, steps] : {std::pair(0, 300), {40, 1000}}) {
            ASSERT_NO_FATAL_FAILURE(Run(rows, extendedInfo, steps, /*writes=*/true));
        }
    }
}

}  // namespace
}  // namespace korvan::test
