/*
 * Checks how the items of a record layout hold, compare and clear their values, and how the layout
 * saves, restores and reloads whole records. A test usually declares its columns through Build,
 * writes with Set, then questions the items or reads back with Get. Many checks turn on two
 * records: the current one, which Set writes, and the original one, which bSaveCurrentRecord
 * replaces with the current values. What bIsModified answers therefore depends on what was saved
 * before the last Set. Failures land in the shared error_, which TakeError reads and clears.
 */
#include "datamodel/descriptions/table_desc.h"
#include "layout_fixture.h"
#include "support/scratch_folder.h"

namespace korvan {
namespace {

using namespace std::string_literals;
using Items = LayoutTest;

// NULL and zero are different values, so going from one to the other counts as a change in both
// directions. The composite key has no value of its own to set, yet it must report the change of
// its component.
TEST_F(Items, AreModifiedByAChangeBetweenNullAndZero) {
    const std::pair<Column, CTypedValue> cases[] = {
        {{u"C", IT_INT4}, 0}, {{u"C", IT_BOOLEAN}, 0}, {{u"C", IT_WTEXT, 4}, u""}};
    for (const auto& [column, zero] : cases) {
        Build({column, CompositeKey(u"Key", {u"C"})});
        // Zero has to come first: a freshly built record is NULL, so starting with NULL would
        // change nothing.
        for (const CTypedValue& value : {zero, CTypedValue()}) {
            EXPECT_FALSE(Item(u"C").bIsModified(0));
            Set(u"C", value);
            EXPECT_TRUE(Item(u"C").bIsModified(0) && Item(u"Key").bIsModified(0));
            // Saving turns the value just written into the original, so the next pass starts
            // unmodified and tests the way back to NULL.
            layout_->bSaveCurrentRecord(&error_);
        }
    }
}

// A value can be stored and still count as none. With the generic dialect this holds for an empty
// date or datetime, but not for empty text, zero or an empty time. With Oracle it also holds for
// empty text and empty bytes, unless the column is NOT NULL. The text U+0100 is there because its
// low byte is zero: looking at one byte instead of the whole character would take it for empty.
TEST_F(Items, CountSomeValuesAsNone) {
    const struct {
        eSqlDialect dialect;
        Column column;
        CTypedValue value;
        bool hasValue;
    } cases[] = {
        {SQLD_GENERIC, {u"C", IT_TEXT, 4}, u"", true},
        {SQLD_GENERIC, {u"C", IT_INT4}, 0, true},
        {SQLD_GENERIC, {u"C", IT_TIME}, CTypedValue(HT_TIME), true},
        {SQLD_GENERIC, {u"C", IT_DATE}, CTypedValue(HT_DATE), false},
        {SQLD_GENERIC, {u"C", IT_DATETIME}, CTypedValue(HT_DATETIME), false},
        {SQLD_GENERIC, {u"C", IT_VARBINARY, 4}, CTypedValue(HT_BUFFER), true},
        {SQLD_ORACLE, {u"C", IT_VARBINARY, 4}, CTypedValue(HT_BUFFER), false},
        {SQLD_ORACLE, {u"C", IT_TEXT, 4}, u"", false},
        {SQLD_ORACLE, {u"C", IT_WTEXT, 4}, u"\u0100", true},
        {SQLD_ORACLE, Column(u"C", IT_TEXT, 4).NotNull(), u"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Build({c.column}, c.dialect);
        Set(u"C", c.value);
        EXPECT_EQ(Item(u"C").bHasValue(&error_), c.hasValue);
        // Settling turns a value that counts as none into NULL, so Get has to come after it;
        // bHasValue gives its answer before.
        EXPECT_TRUE(Item(u"C").bSettlePresence(&error_));
        EXPECT_EQ(Get(u"C").bIsNull(), !c.hasValue);
    }
}

// The layout column is NOT NULL text, for which an empty string would be a value. The source
// column is a nullable date, and its rules win: the item is nullable and the empty string counts
// as none. The two columns are paired although their names differ in case and trailing blanks.
TEST_F(Items, TakeNullabilityAndEmptinessFromTheSourceColumn) {
    CTableDesc source(nullptr);
    const Ref<CColumnDesc> date = MakeRef<CColumnDesc>();
    date->bInit({.name = u"born  ", .elementSize = 9, .type = IT_DATE});
    source.bAddColumn(*date);
    Build({Column(u"Born", IT_TEXT, 8).NotNull()}, SQLD_GENERIC, &source);
    Set(u"Born", u"");
    EXPECT_TRUE(Item(u"Born").bIsNullable());
    EXPECT_FALSE(Item(u"Born").bHasValue(&error_));
}

// Equality works across types but keeps NULL apart from zero.
TEST_F(Items, CompareTheirValue) {
    Build({{u"N", IT_INT4}, {u"Bytes", IT_BINARY, 4}, {u"Text", IT_TEXT, 4}});
    const auto equals = [&](const char16_t* name, const CTypedValue& value, LengthMatch length = {}) {
        return Item(name).bValueEquals(value, length, &error_);
    };
    // Nothing has been set yet, so N is NULL here; it equals a typed NULL but not 0.
    EXPECT_TRUE(equals(u"N", CTypedValue::Null(HT_INT4)));
    EXPECT_FALSE(equals(u"N", 0));
    Set(u"N", 0);
    Set(u"Bytes", BufferOf("ab"));
    Set(u"Text", u"abc");
    EXPECT_FALSE(equals(u"N", CTypedValue::Null(HT_INT4)));
    EXPECT_TRUE(equals(u"N", 0.0));
    EXPECT_TRUE(equals(u"Bytes", BufferOf("ab")));
    // The column is four bytes wide and pads "ab" to "ab\0\0". The default comparison disregards
    // that padding, while LengthMatch::Exact sees four bytes against two.
    EXPECT_FALSE(equals(u"Bytes", BufferOf("ab"), LengthMatch::Exact));
    EXPECT_TRUE(equals(u"Text", u"abc"));
    // Both neighbours of "abc" are tried, a shorter prefix and a longer text, since comparing only
    // the common length would accept either.
    EXPECT_FALSE(equals(u"Text", ValueAs(HT_ANSI_PTR, u"ab")) || equals(u"Text", ValueAs(HT_ANSI_PTR, u"abcd")));
}

// The key's bytes follow the order of its components, N, Bytes, Wide, Text, and not the order of
// the columns. N has three digits before the point and one after, so 25.7 is stored as 257, or
// 0x0101, which gives "\1\1". Bytes brings its two-byte length, "\1\0", and then its padded
// content. The texts fill their full width without an extra terminator.
TEST_F(Items, PutACompositeKeyTogetherFromItsComponents) {
    Build({{u"Text", IT_TEXT, 3},
           {u"Wide", IT_WTEXT, 2},
           {u"Bytes", IT_VARBINARY, 2},
           {u"N", IT_NUMERIC, 3, 1},
           CompositeKey(u"Key", {u"N", u"Bytes", u"Wide", u"Text"})});
    EXPECT_FALSE(Item(u"Key").bHasValue(&error_));
    Set(u"Text", u"ab");
    Set(u"Bytes", BufferOf("x"));
    Set(u"N", u"25.7");
    // Wide is still NULL at this point, so the original key holds four zero bytes in its place,
    // while the current key read further down holds "y\0z\0".
    layout_->bSaveCurrentRecord(&error_);
    Set(u"Wide", u"yz");

    CTypedValue original;
    ASSERT_TRUE(Item(u"Key").bGetOriginalValue(original, 0));
    EXPECT_EQ(StringOf(original.bytes()),
              "\1\1"
              "\1\0x\0"
              "\0\0\0\0"
              "ab\0"s);
    EXPECT_EQ(StringOf(Get(u"Key").bytes()),
              "\1\1"
              "\1\0x\0"
              "y\0z\0"
              "ab\0"s);
    // The bytes are a key the item itself produced, so the refusal is about writing to a composite
    // key at all, not about the content.
    EXPECT_FALSE(Item(u"Key").bSetValue(original, 0, &error_));
    EXPECT_EQ(TakeError(), ErrorId::TypeConversion);
}

// For a memo, empty text is the same as NULL even with the generic dialect, so going from NULL to
// "" is no change. The comparison is case-sensitive: "a" to "A" is one.
TEST_F(Items, KnowWhetherAMemoMustBeWritten) {
    const CTypedValue null;
    const struct {
        CTypedValue saved, value;
        bool modified, hasValue;
    } cases[] = {
        {null, null, false, false}, {null, u"", false, false}, {null, u"a", true, true},
        {u"a", u"a", false, true},  {u"a", u"A", true, true},  {u"a", null, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Build({{u"Memo", IT_WTEXT_MEMO}});
        Set(u"Memo", c.saved);
        layout_->bSaveCurrentRecord(&error_);
        Set(u"Memo", c.value);
        // The questions come after settling, when bIsPresent and bHasValue must agree; for the
        // empty text both are then false.
        EXPECT_TRUE(Item(u"Memo").bSettlePresence(&error_));
        EXPECT_EQ(Item(u"Memo").bIsModified(0), c.modified);
        EXPECT_EQ(Item(u"Memo").bHasValue(&error_), c.hasValue);
        EXPECT_EQ(Item(u"Memo").bIsPresent(), c.hasValue);
    }
}

// Gives a test one file, named memo, in a folder of its own. The file does not exist until
// WriteFile or an extraction creates it.
class MemoFiles : public LayoutTest {
protected:
    void WriteFile(std::string_view content) { folder_.Write(u"memo", content); }
    std::string ReadFile() { return folder_.Read(u"memo"); }

    // Must stay declared before path_, whose initializer calls it; members are initialized in the
    // order of their declaration.
    const CScratchFolder folder_;
    const std::u16string path_ = folder_.PathOf(u"memo");
};

// A file's bytes must pass through each memo type unconverted, whatever the type says about their
// meaning.
TEST_F(MemoFiles, GoInAndComeOutTheSame) {
    // Six bytes, an even number, so that they also form whole UTF-16 units: "h", "i" and U+01E9.
    // The s suffix keeps the zeros inside the string, where a plain literal would end at the first
    // one.
    const std::string content = "h\0i\0\xE9\1"s;
    for (eItemType type : {IT_TEXT_MEMO, IT_WTEXT_MEMO, IT_BINARY_MEMO}) {
        SCOPED_TRACE(type);
        Build({{u"Memo", type}});
        CSqlItem& memo = Item(u"Memo");
        WriteFile(content);
        ASSERT_TRUE(memo.bAttachMemoFile(path_) && memo.bSettlePresence(&error_));
        // An attached file already counts as a changed and non-empty value, before
        // bEnsureValueLoaded is called.
        EXPECT_TRUE(memo.bIsModified(0) && !memo.bIsEmptyValue(&error_));
        ASSERT_TRUE(memo.bEnsureValueLoaded(&error_));
        EXPECT_EQ(StringOf(memo.pGetValueObject()->GetValueBytes()), content);

        // Source and target are the same file here, so opening the target must not destroy the
        // content before it has been read.
        ASSERT_TRUE(memo.bAttachMemoFile(path_) && memo.bExtractMemo(path_, &error_));
        EXPECT_EQ(ReadFile(), content);
        // Extracting NULL must still empty the file; leaving the earlier content there would look
        // like a value.
        Set(u"Memo", CTypedValue());
        ASSERT_TRUE(memo.bExtractMemo(path_, &error_));
        EXPECT_EQ(ReadFile(), "");
    }
}

// A failed load leaves the file attached: the second attempt uses the same path without attaching
// it again. First the file does not exist, then it holds three bytes, which cannot be split into
// two-byte characters.
TEST_F(MemoFiles, ThatCannotBeLoadedFailTheWrite) {
    Build({{u"Memo", IT_WTEXT_MEMO}});
    Item(u"Memo").bAttachMemoFile(path_);
    EXPECT_FALSE(Item(u"Memo").bEnsureValueLoaded(&error_));
    EXPECT_EQ(TakeError(), ErrorId::CannotOpen);
    WriteFile("odd");
    EXPECT_FALSE(Item(u"Memo").bEnsureValueLoaded(&error_));
    EXPECT_EQ(TakeError(), ErrorId::TypeConversion);
}

// The attachment belongs to the record's state. Restoring the current record drops it along with
// the change, and the snapshot brings it back, with the modified state and the readable content.
TEST_F(MemoFiles, StayWithTheRecordTheyWereAttachedTo) {
    Build({{u"Memo", IT_TEXT_MEMO}});
    WriteFile("attached");
    Item(u"Memo").bAttachMemoFile(path_);
    CRecordLayout::Snapshot snapshot;
    ASSERT_TRUE(layout_->bTakeSnapshot(snapshot, &error_) && layout_->bRestoreCurrentRecord(&error_));
    EXPECT_TRUE(Get(u"Memo").bIsNull() && !Item(u"Memo").bIsModified(0));

    ASSERT_TRUE(layout_->bRestoreSnapshot(snapshot, &error_));
    EXPECT_TRUE(Item(u"Memo").bIsModified(0));
    EXPECT_EQ(TextOf(Get(u"Memo")), u"attached");
}

using Layouts = LayoutTest;

// When the snapshot is taken, A is 2 and its original is 1. Then 3 is written and saved. Restoring
// gives 2 again in both cases; the original goes back to 1 with BothRecords but stays 3 with
// CurrentValues, which leaves the original record alone.
TEST_F(Layouts, PutBackWhatTheirSnapshotKept) {
    using Scope = CRecordLayout::SnapshotScope;
    const struct {
        Scope scope;
        int32_t saved;
    } cases[] = {{Scope::BothRecords, 1}, {Scope::CurrentValues, 3}};
    for (const auto& c : cases) {
        Build({{u"A", IT_INT4}, {u"Memo", IT_TEXT_MEMO}});
        Set(u"A", int32_t{1});
        ASSERT_TRUE(layout_->bSaveCurrentRecord(&error_));
        Set(u"A", int32_t{2});
        Set(u"Memo", CTypedValue(u"as written"));
        CRecordLayout::Snapshot snapshot;
        ASSERT_TRUE(layout_->bTakeSnapshot(snapshot, &error_, c.scope));

        Set(u"A", int32_t{3});
        Set(u"Memo", CTypedValue(u"read back"));
        ASSERT_TRUE(layout_->bSaveCurrentRecord(&error_));
        ASSERT_TRUE(layout_->bRestoreSnapshot(snapshot, &error_));
        EXPECT_EQ(Get(u"A").As<int32_t>(), 2);
        EXPECT_EQ(TextOf(Get(u"Memo")), u"as written");
        CTypedValue saved;
        ASSERT_TRUE(Item(u"A").bGetOriginalValue(saved, 0));
        EXPECT_EQ(saved.As<int32_t>(), c.saved);
    }
}

// An automatic identifier is enough alone and beats a primary key. Otherwise one unique key
// without nullable parts is taken, and a composite one lists its components in key order, "BA". If
// there is none, the items are listed together, unique ones first, then keys, then the rest, and
// memos are left out: "DCA". The last case shows that Version(8) makes even a unique NOT NULL
// column insufficient, so A follows it.
TEST_F(Layouts, ListTheItemsThatTellRecordsApart) {
    const auto number = [](const char16_t* name) { return Column(name, IT_INT4); };
    const std::pair<std::vector<Column>, std::u16string> cases[] = {
        {{number(u"A").Primary(), {u"B", IT_AUTO_ID8}}, u"B"},
        {{number(u"A").Unique(), number(u"B").Unique().NotNull()}, u"B"},
        {{number(u"A"), {u"B", IT_TEXT_MEMO}, number(u"C").Key(), number(u"D").Unique()}, u"DCA"},
        {{number(u"A").NotNull(), number(u"B").NotNull(), number(u"C").Unique(),
          CompositeKey(u"K", {u"B", u"A"}).Unique()},
         u"BA"},
        {{number(u"A"), number(u"B"), number(u"C").Unique(), CompositeKey(u"K", {u"B", u"C"}).Unique()}, u"CAB"},
        {{number(u"A"), number(u"B").Unique().NotNull().Version(8)}, u"BA"},
    };
    for (const auto& [columns, expected] : cases) {
        Build(columns);
        std::u16string names;
        for (CSqlItem* item : layout_->keyItems()) names += item->pGetColumnName();
        EXPECT_EQ(names, expected);
    }
}

// K is found only if both its components hold values and the given items are exactly its
// components: A and B with B still NULL fail, and so do A, B and C. Passing A alone as the second
// argument also gives false, although A and B are both set.
TEST_F(Layouts, TrustAUniqueKeyOnlyWhenNothingInItIsNull) {
    Build({{u"A", IT_INT4}, {u"B", IT_INT4}, {u"C", IT_INT4}, CompositeKey(u"K", {u"A", u"B"}).Unique()});
    // The pointers lead into the current layout_ and the spans into this array, so no Build may
    // follow while they are in use.
    CSqlItem* const items[] = {&Item(u"A"), &Item(u"B"), &Item(u"C")};
    const std::span<CSqlItem* const> all(items);
    Set(u"A", 1);
    EXPECT_FALSE(layout_->bHasCompositeKeyOver(all.first(2), std::nullopt, &error_));
    Set(u"B", 1);
    EXPECT_TRUE(layout_->bHasCompositeKeyOver(all.first(2), std::nullopt, &error_));
    EXPECT_FALSE(layout_->bHasCompositeKeyOver(all.first(2), all.first(1), &error_));
    EXPECT_FALSE(layout_->bHasCompositeKeyOver(all, std::nullopt, &error_));
}

TEST_F(Layouts, TakeOnlyABufferOfTheirOwnSize) {
    Build({{u"A", IT_INT8}});
    // A copy is needed because the next Build replaces the layout this buffer came from.
    const Ref<CRecordBuffer> foreign = layout_->pGetCurrentBuffer()->pCopy();
    Build({{u"A", IT_INT4}});
    const Ref<CRecordBuffer> own = layout_->pGetCurrentBuffer()->pCopy();
    ASSERT_TRUE(own->bWriteColumnValue(Item(u"A").place(), 5, 0, &error_));

    EXPECT_TRUE(layout_->bLoadCurrentBuffer(*own, &error_));
    // Asked of the value object directly, before any Get, to show that loading alone has brought
    // it up to date.
    EXPECT_FALSE(Item(u"A").pGetValueObject()->bIsNull());
    EXPECT_FALSE(layout_->bLoadCurrentBuffer(*foreign, &error_));
    EXPECT_EQ(TakeError(), ErrorId::InvalidValue);
    // The refused buffer must leave the record as it was, with the 5 from the earlier load.
    EXPECT_EQ(TextOf(Get(u"A")), u"5");
}

// The two columns trade places between text and memo under an existing layout, so both the
// record's size and the items' way of storing have to change.
TEST_F(Layouts, FollowColumnsThatChange) {
    const Ref<CTableDesc> description = MakeRef<CTableDesc>(nullptr);
    connection_ = MakeRef<CFakeConnection>();
    layout_ = MakeRef<CRecordLayout>(nullptr);
    // The same layout object is built again below, so a failed build must leave it usable.
    EXPECT_FALSE(layout_->bBuild(*description, nullptr, *connection_, &error_));
    EXPECT_EQ(TakeError(), ErrorId::DescriptionWithoutColumns);

    const Ref<CColumnDesc> first = MakeRef<CColumnDesc>(), second = MakeRef<CColumnDesc>();
    first->bInit({.name = u"A", .elementSize = 3, .type = IT_TEXT});
    second->bInit({.name = u"B", .type = IT_TEXT_MEMO});
    for (const auto& column : {first, second}) description->bAddColumn(*column);
    description->ComputeColumnOffsets();
    ASSERT_TRUE(layout_->bBuild(*description, nullptr, *connection_, &error_));

    const Ref<ITableDesc> source = runtime::DeclareTable(u"S", {{u"A", IT_WTEXT_MEMO}, {u"B", IT_TEXT, 20}});
    first->bInitFromColumn(runtime::ColumnOf(*source, u"A"), false);
    second->bInitFromColumn(runtime::ColumnOf(*source, u"B"), false);
    // The offsets still belong to the old types and have to be computed anew before the records
    // are rebuilt from them.
    description->ComputeColumnOffsets();
    ASSERT_TRUE(layout_->bRebuildRecords(*description));
    for (const char16_t* name : {u"A", u"B"}) {
        EXPECT_TRUE(Get(name).bIsNull());
        // Exactly twenty characters: they fill B to its new limit and would not have fitted into A
        // as it was first declared.
        Set(name, u"twenty characters !!");
        EXPECT_EQ(TextOf(Get(name)), u"twenty characters !!");
    }
}

// The 18 bytes are 1 for the flags, 4 for Id, 5 for Name with its terminator and 8 for D. In the
// flags, 10100000, the bits from the left stand for Id, Name and D. The composite key adds neither
// bytes nor a flag and is not dumped.
TEST_F(Layouts, DumpTheCurrentRecord) {
    Build({{u"Id", IT_INT4}, {u"Name", IT_TEXT, 4}, {u"D", IT_DELEGATE}, CompositeKey(u"Key", {u"Id"})});
    Set(u"Id", 42);
    // Without this D would be NULL and be printed like Name; marked as present, it makes the dump
    // try to read a value that cannot be read.
    Item(u"D").SetPresent(true, 0);
    CWideString text;
    layout_->DumpRecord(text, nullptr);
    EXPECT_EQ(std::u16string(text),
              u"<Record ID> : record values (18 bytes)\n<NullValuesFlags (0=NULL)> : 10100000\n"
              u"<Id> = <42>\n<Name> = <NULL>\n<D> = <ERROR RETRIEVING VALUE>>");
}

}  // namespace
}  // namespace korvan
