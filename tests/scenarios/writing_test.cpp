// Adding, modifying and deleting records. Every outcome is checked from a second connection.
#include "scenarios/scenario.h"
#include "standins/ado/scripted/call_script.h"
#include "support/scratch_folder.h"

namespace korvan::test {
namespace {

// Changes records through a host table and compares the outcome with what plain SQL then reads
// from the database. Each fixture creates its SQL tables first and opens the host table on them
// afterwards, and the tests without a fixture of their own do the same in their body. Several
// tests also change rows by SQL behind the host table's back, to see what a write does with a
// record that was read earlier. Many checks hang on which record is current, so the order of reads
// and writes within a test matters.
constexpr uint32_t kRecordNotFound = 13;
constexpr uint32_t kRecordsetNotOpen = 170189;

class Writing : public Scenario {
protected:
    // `city` comes first because `person` refers to it. The people get no explicit ids, and the
    // tests count on 1, 2 and 3 for Ann, Bob and Cy.
    Writing() {
        RunSql(std::string("CREATE TABLE city (id INTEGER PRIMARY KEY)"));
        RunSql(std::string("CREATE TABLE person (id ") + traits().autoIdType +
               ", code VARCHAR(8) UNIQUE, name VARCHAR(20) NOT NULL, city INTEGER, visits INTEGER NOT NULL DEFAULT 7, "
               "FOREIGN KEY (city) REFERENCES city (id))");
        RunSql("INSERT INTO city VALUES (1)");
        RunSql("INSERT INTO person (code, name) VALUES ('a', 'Ann'), ('b', 'Bob'), ('c', 'Cy')");
        people.Open();
    }

    Lines Names() { return RowsOf("SELECT name FROM person ORDER BY id"); }

    // Constructed before the constructor's body runs, when `person` does not exist yet, so it is
    // opened only at the end of that body. The declared name People differs from the stored one,
    // and errors are expected to carry the declared one.
    CHostTable people{connection,
                      DeclareTable(u"People",
                                   {Column(u"id", IT_AUTO_ID4).Primary(), Column(u"code", IT_TEXT, 8).Unique(),
                                    Column(u"name", IT_TEXT, 20).NotNull().Key(), Column(u"city", IT_INT4),
                                    Column(u"visits", IT_INT4)},
                                   u"person")};
};
KV_ON_EVERY_DATABASE(Writing);

TEST_P(Writing, AnAddedRecordShowsWhatWasGeneratedAndCanBeChangedAtOnce) {
    people.First(u"id");
    people.AddRecord({{u"name", u"Dee"}});
    EXPECT_EQ(LineOf(people), "4|NULL|Dee|NULL|7");
    // Neither a count nor reading the record again ends its turn.
    EXPECT_EQ(people.Count(), 4);
    EXPECT_TRUE(people.Reread());
    people.Set({{u"name", u"Di"}});
    people.Modify();
    EXPECT_EQ(Names(), (Lines{"Ann", "Bob", "Cy", "Di"}));

    // Browsing goes on where it was, and a read ends the added record's turn.
    ASSERT_TRUE(people.Next(u"id"));
    // The add did not move the id key from Ann, so Next led to Bob and it is Bob who goes, not the
    // added Di.
    people.Delete();
    EXPECT_EQ(Names(), (Lines{"Ann", "Cy", "Di"}));

    people.AddRecord({{u"id", 50}, {u"name", u"Forced"}}, WriteOption::ForceIdentifier);
    EXPECT_EQ(RowsOf("SELECT id FROM person WHERE name = 'Forced'"), Lines{"50"});
}

TEST_P(Writing, ARefusedWriteNamesItsCauseAndChangesNothing) {
    const struct {
        std::initializer_list<ItemValue> values;
        ErrorKind kind;
        // Empty where only the kind of the error is checked, as for the foreign key.
        std::u16string item;
    } cases[] = {
        {{{u"code", u"b"}, {u"name", u"New"}}, ErrorKind::Duplicate, u"code"},
        {{{u"name", u"New"}, {u"city", 99}, {u"visits", 1}}, ErrorKind::Integrity, u""},
        {{{u"name", CTypedValue::Null(HT_STRING)}, {u"visits", 1}}, ErrorKind::RequiredValue, u"name"},
    };
    for (const auto& c : cases) {
        const DriverError onAdd = FailureOf([&] { people.AddRecord(c.values); });
        // Makes Ann current, so that the same values are refused once as a new record and once as
        // a change to an existing one.
        people.First(u"id");
        people.Set(c.values);
        const DriverError onModify = FailureOf([&] { people.Modify(); });
        for (const DriverError& error : {onAdd, onModify}) {
            EXPECT_EQ(error.kind, c.kind) << error.what();
            if (c.item.empty()) continue;
            EXPECT_EQ(error.table, u"People");
            EXPECT_EQ(error.item, c.item);
        }
        EXPECT_EQ(Names(), (Lines{"Ann", "Bob", "Cy"}));
    }

    // No read comes before this, so Ann must still be current after the refused Modify, and the
    // refused NULL must give way to the new name.
    people.Set({{u"name", u"Anna"}});
    people.Modify();
    people.AddRecord({{u"name", u"Dee"}});
    EXPECT_EQ(Names(), (Lines{"Anna", "Bob", "Cy", "Dee"}));
}

TEST_P(Writing, AFailedDeleteLeavesTheRecordCurrent) {
    RunSql("UPDATE person SET city = 1");
    CHostTable cities(connection, DeclareTable(u"city", {Column(u"id", IT_INT4).Primary()}));
    cities.Open();
    cities.First(u"id");
    EXPECT_EQ(FailureOf([&] { cities.Delete(); }).kind, ErrorKind::Integrity);

    RunSql("UPDATE person SET city = NULL");
    // Deletes without another read, which works only if the refused delete left the city current.
    cities.Delete();
    EXPECT_EQ(RowsOf("SELECT id FROM city"), Lines{});
}

TEST_P(Writing, WithoutACurrentRecordNothingIsWritten) {
    EXPECT_EQ(FailureOf([&] { people.Delete(); }).code, kRecordsetNotOpen);
    people.First(u"id");
    // No id reaches 99, so the search ends without a record and takes away the current one.
    EXPECT_FALSE(people.Search(u"id", 99));
    EXPECT_EQ(FailureOf([&] { people.Delete(); }).code, kRecordsetNotOpen);
    EXPECT_EQ(FailureOf([&] { people.Modify(); }).code, kRecordsetNotOpen);

    people.Last(u"id");
    people.Delete();
    // Deleting the same record twice raises no error, but modifying it afterwards does. Only Cy is
    // gone in the end.
    people.Delete();
    EXPECT_EQ(FailureOf([&] { people.Modify(); }).code, kRecordNotFound);
    EXPECT_EQ(Names(), (Lines{"Ann", "Bob"}));
}

TEST_P(Writing, AWriteHitsTheRecordThatTheHostSees) {
    // Leaves the name key on Cy while the id key goes on to Ann and then Bob. The record read last
    // is Bob, and the Modify after the filter must reach him, not Cy.
    people.Last(u"name");
    people.First(u"id");
    int32_t ann = 0;
    people.Call(&IAccessEntryPoints::bSavePosition, &ann);
    people.Next(u"id");

    // The filter makes a key current that stands on Cy.
    people.SetFilter(u"name", {u"C"}, {});
    people.Set({{u"name", u"Bobby"}});
    people.Modify();
    people.Call(&IAccessEntryPoints::bRestorePositionAndFree, ann, false);
    people.Delete();
    EXPECT_EQ(Names(), (Lines{"Bobby", "Cy"}));
}

TEST_P(Writing, OnlyChangedItemsAreWrittenAndNullIsAChange) {
    people.Search(u"code", u"b");
    // The host still holds the name Bob. If Modify wrote all items and not just the two that were
    // set, Robert would be overwritten.
    RunSql("UPDATE person SET name = 'Robert' WHERE code = 'b'");
    people.Set({{u"visits", 0}, {u"code", CTypedValue::Null(HT_STRING)}});
    people.Modify();
    EXPECT_EQ(RowsOf("SELECT * FROM person WHERE id = 2"), Lines{"2|NULL|Robert|NULL|0"});

    // Reading the record again drops the id that was set but not written, so the line shows 2
    // again.
    people.Set({{u"id", 3}});
    EXPECT_TRUE(people.Reread());
    EXPECT_EQ(LineOf(people), "2|NULL|Robert|NULL|0");
    RunSql("DELETE FROM person WHERE id = 2");
    EXPECT_FALSE(people.Reread());
}

TEST_P(Writing, ARowThatIsGoneIsNoSuccess) {
    // The first round removes Cy and the second Bob, each after the host has read the row. The
    // second round also ends a transaction between the read and the write. Modify must throw both
    // times instead of passing over a row that is no longer there.
    for (const bool afterCommit : {false, true}) {
        people.Last(u"id");
        if (afterCommit) {
            connection.Begin();
            connection.Commit();
        }
        RunSql("DELETE FROM person WHERE id = " + ToUtf8(TextOf(people.Get(u"id"))));
        people.Set({{u"name", u"Ghost"}});
        EXPECT_THROW(people.Modify(), DriverError);
    }
    EXPECT_EQ(Names(), Lines{"Ann"});
}

TEST_P(Writing, ARolledBackDeleteCanBeMadeAgain) {
    people.First(u"id");
    connection.Begin();
    people.Delete();
    connection.Rollback();
    EXPECT_EQ(Names().size(), 3u);
    // The rollback has brought Ann back, and the delete has to work again without a new read.
    people.Delete();
    EXPECT_EQ(Names(), (Lines{"Bob", "Cy"}));
}

TEST_P(Writing, APositionFollowsItsRecordAndComparesByIt) {
    people.First(u"name");
    const int32_t byName = people.SavePosition(u"name");
    // Ann becomes Bz, so the order by name is now Bob, Bz, Cy. The position saved under the old
    // name has to move along with the record.
    people.Set({{u"name", u"Bz"}});
    people.Modify();
    people.First(u"id");
    const int32_t byId = people.SavePosition(u"id");
    people.First(u"name");
    const int32_t bob = people.SavePosition(u"name");

    const auto same = [&](int32_t a, int32_t b) {
        Bool32 equal = false;
        people.Call(&IAccessEntryPoints::bComparePositionsByNumber, a, b, &equal);
        return equal;
    };
    EXPECT_TRUE(same(byName, byId));
    EXPECT_FALSE(same(byId, bob));

    people.RestorePosition(byName);
    EXPECT_EQ(TextOf(people.Get(u"name")), u"Bz");
    // From the new place the next name is Cy. From Ann's old place it would be Bob.
    people.Next(u"name");
    EXPECT_EQ(TextOf(people.Get(u"name")), u"Cy");
}

TEST_P(Writing, BrowsingAndChangingOtherItemsRunsOneSelect) {
    // Created after the table was opened, so that the count covers the browse and the three
    // changes only.
    adostandin::CCallScript calls;
    for (bool inside = people.First(u"name"); inside; inside = people.Next(u"name")) {
        people.Set({{u"visits", 8}});
        people.Modify();
    }
    EXPECT_EQ(calls.sqlTexts().size(), 1u);
    EXPECT_EQ(RowsOf("SELECT visits FROM person"), (Lines{"8", "8", "8"}));
}

TEST_P(Writing, RowsInMemoryFollowOnlyTheWritesThatWereMade) {
    const CQueryAnalyser analyser(
        {DeclareTable(u"person", {Column(u"id", IT_AUTO_ID4).Primary(), Column(u"code", IT_TEXT, 8).Unique(),
                                  Column(u"name", IT_TEXT, 20).NotNull().Key()})});
    const KeyRequest key{u"name", 0};
    // The query selects Ann and Bob alone, and its columns give lines in the order name, code, id.
    // The request holds just the address of `key`, so `key` has to live as long as the request is
    // used.
    QueryRequest request = analyser.Query(u"SELECT name, code, id FROM person WHERE id < 3");
    request.key = &key;
    CHostTable kept(connection, request);
    const ReadOptions inMemory{ReadOption::KeepFilter, ReadOption::Continue};

    ASSERT_TRUE(kept.Last(u"name", inMemory));
    const int32_t bob = kept.SavePosition(u"name");
    EXPECT_EQ(FailureOf([&] { kept.AddRecord({{u"name", u"Al"}, {u"code", u"a"}}); }).kind, ErrorKind::Duplicate);
    ASSERT_TRUE(kept.First(u"name", inMemory));
    kept.Set({{u"code", u"b"}});
    EXPECT_EQ(FailureOf([&] { kept.Modify(); }).kind, ErrorKind::Duplicate);
    EXPECT_EQ(Browse(kept, u"name", inMemory), (Lines{"Ann|a|1", "Bob|b|2"}));

    // The added row comes first by name, and a saved position still stands for its own record.
    kept.AddRecord({{u"name", u"Al"}, {u"code", u"z"}});
    EXPECT_EQ(kept.RestorePosition(bob), u"name");
    EXPECT_EQ(LineOf(kept), "Bob|b|2");
    // Al now stands first, which shifts the other rows by one. Previous from Bob must still give
    // Ann.
    ASSERT_TRUE(kept.Previous(u"name", inMemory));
    EXPECT_EQ(LineOf(kept), "Ann|a|1");
    // A server may have spent a number on the refused add.
    const std::string al = RowsOf("SELECT id FROM person WHERE name = 'Al'").at(0);
    EXPECT_EQ(Browse(kept, u"name", inMemory), (Lines{"Al|z|" + al, "Ann|a|1", "Bob|b|2"}));

    // A query is emptied record by record, of the rows that it selects.
    kept.EmptyAndClose();
    // Ann and Bob have ids below 3 and are deleted. Cy and Al do not meet the condition and stay,
    // although the rows in memory included Al.
    EXPECT_EQ(Names(), (Lines{"Cy", "Al"}));
}

using WritingWithoutKey = Scenario;
KV_ON_EVERY_DATABASE(WritingWithoutKey);

TEST_P(WritingWithoutKey, EachRowIsMetOnceAcrossTransactionsAndWrites) {
    RunSql("CREATE TABLE tally (name VARCHAR(8), n INTEGER)");
    // Three rows are the same in every column, so no value tells them apart.
    RunSql("INSERT INTO tally VALUES ('a', 1), ('b', 1), ('b', 1), ('b', 1), ('b', 2), ('c', 1)");
    CHostTable tally(connection, DeclareTable(u"tally", {Column(u"name", IT_TEXT, 8).Key(), Column(u"n", IT_INT4)}));
    tally.Open();

    for (const auto& [start, step] :
         {std::pair(ReadDirection::First, ReadDirection::Next), {ReadDirection::Last, ReadDirection::Previous}}) {
        int met = 0;
        // The limit of 10 ends the loop if the rows repeat without end. Each of the 6 rows must
        // turn up once, although a transaction begins and ends between any two reads.
        for (bool inside = tally.Move(u"name", start, 1); inside && met < 10; inside = tally.Move(u"name", step, 1)) {
            connection.Begin();
            connection.Commit();
            ++met;
        }
        EXPECT_EQ(met, 6);
    }

    ASSERT_TRUE(tally.Search(u"name", u"b", SearchOption::Exact, ReadDirection::Last));
    connection.Begin();
    connection.Commit();
    // Searched from the last, the current record is the row b|2, and only that one may go. The
    // three equal rows stay.
    tally.Delete();
    EXPECT_EQ(RowsOf("SELECT * FROM tally ORDER BY 1, 2"), (Lines{"a|1", "b|1", "b|1", "b|1", "c|1"}));
}

class Memos : public Scenario {
protected:
    Memos() {
        RunSql(std::string("CREATE TABLE doc (id INTEGER PRIMARY KEY, body ") + traits().longTextType + ", wide " +
               traits().longTextType + ", picture " + traits().blobType + ")");
        documents.Open();
    }

    // The file is named after the item, so attaching to the same item again replaces the file's
    // content. The database gets it only with the next Add or Modify.
    void Attach(const char16_t* item, const std::string& content) {
        documents.AttachMemo(item, folder.Write(item, content));
    }

    std::string Extract(const char16_t* item) {
        documents.ExtractMemo(item, folder.PathOf(u"out"));
        return folder.Read(u"out");
    }

    CScratchFolder folder;
    CHostTable documents{connection,
                         DeclareTable(u"doc", {Column(u"id", IT_INT4).Primary(), Column(u"body", IT_TEXT_MEMO),
                                               Column(u"wide", IT_WTEXT_MEMO), Column(u"picture", IT_BINARY_MEMO)})};
};
KV_ON_EVERY_DATABASE(Memos);

TEST_P(Memos, MegabytesGoInFromAFileAndComeOutTheSame) {
    std::string text, wide, bytes;
    for (size_t i = 0; i < 2'500'000; ++i) {
        // The byte E9 is é in a single-byte Western code page, and the text begins with it, so the
        // first three characters are é, b, c.
        text += i % 1000 == 0 ? '\xE9' : static_cast<char>('a' + i % 23);
        bytes += static_cast<char>(i * 7 % 251);
        // Two bytes for every second step make 1,250,000 characters in little-endian UTF-16. The
        // first pair is 41 01, which is U+0141, the letter Ł.
        if (i % 2 == 0) wide += {static_cast<char>('A' + i % 19), '\x01'};
    }
    documents.Set({{u"id", 1}});
    Attach(u"body", text);
    Attach(u"wide", wide);
    Attach(u"picture", bytes);
    documents.Add();
    // Compared inside EXPECT_TRUE, so that a failure does not print megabytes.
    EXPECT_TRUE(sql().Bytes("SELECT picture FROM doc") == bytes);
    EXPECT_EQ(RowsOf("SELECT SUBSTR(body, 1, 3), SUBSTR(wide, 1, 1) FROM doc"), Lines{"ébc|Ł"});

    // Straight after the add, and then on the row itself.
    for (int pass = 0; pass < 2; ++pass, documents.First(u"id")) {
        EXPECT_TRUE(Extract(u"body") == text);
        EXPECT_TRUE(Extract(u"wide") == wide);
        EXPECT_TRUE(Extract(u"picture") == bytes);
    }
}

TEST_P(Memos, AnAttachedFileSurvivesFindingTheRowAgainAndGoesToNoOtherRow) {
    documents.AddRecord({{u"id", 1}});
    Attach(u"body", "first");
    Attach(u"picture", "PNG");
    documents.Modify();

    documents.AddRecord({{u"id", 2}});
    Attach(u"body", "dropped by the read");
    // This read drops the file that was attached for row 2 but never written. Row 1 then becomes
    // row 3 and must keep its own body.
    documents.First(u"id");
    documents.Set({{u"id", 3}});
    documents.Modify();
    EXPECT_EQ(RowsOf("SELECT id, body FROM doc ORDER BY id"), (Lines{"2|NULL", "3|first"}));
    EXPECT_EQ(sql().Bytes("SELECT picture FROM doc WHERE id = 3"), "PNG");

    documents.AttachMemo(u"body", folder.PathOf(u"missing"));
    // A missing file is noticed only when the record is written, not when it is attached.
    EXPECT_THROW(documents.Modify(), DriverError);
    // Clears the attached path along with the items, so the next Modify succeeds and writes NULL
    // to both memos.
    documents.Clear();
    documents.Set({{u"id", 3}});
    documents.Modify();
    EXPECT_EQ(RowsOf("SELECT body, picture FROM doc WHERE id = 3"), Lines{"NULL|NULL"});
}

}  // namespace
}  // namespace korvan::test
