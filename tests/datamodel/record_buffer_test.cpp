/*
 * Checks the exact bytes a record buffer keeps for its columns, and what it does with values it
 * cannot hold. The block begins with flag bytes, one bit for each column from the highest bit
 * down, set when the column is present; the elements follow in column order. Tests compare that
 * block directly or read values back through the interface. The last test turns to the
 * neighbouring question of which values lie at the ends of their type's range.
 */
#include "datamodel/records/record_buffer.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "datamodel/records/bound_values.h"
#include "foundation/errors/error_state.h"
#include "foundation/text/host_string.h"
#include "korvan/services.h"
#include "standins/runtime/table_declaration.h"
#include "standins/runtime/values.h"
#include "support/runtime_test.h"

namespace korvan {
namespace {

using namespace std::string_literals;
using namespace runtime;

class RecordBuffer : public RuntimeTest {
protected:
    // The same buffer object is initialized again for each table, so nothing of the earlier layout
    // may remain in it.
    void Build(std::vector<Column> columns) {
        table_ = DeclareTable(u"T", std::move(columns));
        ASSERT_TRUE(buffer_->bInitFromLayout(*table_));
    }
    IColumnDesc* Named(const char16_t* name) { return &ColumnOf(*table_, name); }
    std::string Block() { return {reinterpret_cast<const char*>(buffer_->block().data()), buffer_->block().size()}; }
    CTypedValue Read(const char16_t* name, int32_t element = 0) {
        // Starts as a typed NULL, so that HT_NONE afterwards shows that the read itself put it
        // there.
        CTypedValue value = CTypedValue::Null(HT_INT4);
        host().ReadColumnValue(&value, Named(name), element);
        return value;
    }
    bool bWrite(const char16_t* name, const CTypedValue& value, int32_t element = 0) {
        return host().bWriteColumnValue(Named(name), &value, element);
    }
    // Goes through the interface; calls on buffer_ reach the class directly, and the two can
    // differ in how they report a failure.
    IRecordBuffer& host() { return *buffer_; }

    Ref<ITableDesc> table_;
    Ref<CRecordBuffer> buffer_ = MakeRef<CRecordBuffer>();
};

// Numbers are stored with the lowest byte first and scaled by their decimals: -2.56 becomes -256,
// three bytes 00 FF FF, and -0.000002 as currency becomes -2 in ten bytes. The boolean 0x100 must
// give 1 although its low byte is zero. A datetime holds day, month, year and milliseconds: 1D,
// 02, 07E8 and 03E8 for one second past midnight. Text is cut to the column's width or at a zero,
// and variable bytes carry a length that is cut with them.
TEST_F(RecordBuffer, StoresEachTypeInItsFormat) {
    const struct {
        Column column;
        CTypedValue value;
        std::string stored;
    } cases[] = {
        {{u"C", IT_INT2}, u"-2", "\xFE\xFF"},
        {{u"C", IT_BOOLEAN}, CTypedValue::Of(HT_BOOLEAN, 0x100), "\x01"},
        {{u"C", IT_CURRENCY}, u"-0.000002", "\xFE" + std::string(9, '\xFF')},
        {{u"C", IT_NUMERIC, 3, 2}, u"-2.56", "\x00\xFF\xFF"s},
        {{u"C", IT_CHAR}, u"xyz", "x"},
        {{u"C", IT_TEXT, 2}, u"abc", "ab\0"s},
        {{u"C", IT_FIXED_TEXT, 4}, u"ab", "ab\0\0"s},
        {{u"C", IT_WTEXT, 2}, u"abc", "a\0b\0\0\0"s},
        {{u"C", IT_TEXT, 3}, CTypedValue(HT_ANSI_PTR, "\xE9xyz", 4), "\xE9xy\0"s},
        {{u"C", IT_TEXT, 3}, CTypedValue(HT_ANSI_PTR, "a\0b", 3), "a\0\0\0"s},
        {{u"C", IT_WTEXT, 2}, CTypedValue(HT_WSTRING_PTR, u"\u20ACzy", 6), "\xAC\x20z\0\0\0"s},
        {{u"C", IT_DATE}, CTypedValue(HT_ANSI_STRING, "20240229", 8), "20240229\0"s},
        {{u"C", IT_TIME, 0, 3}, ValueAs(HT_DATETIME, u"20240229130509250"), "130509250\0"s},
        {{u"C", IT_DATETIME}, u"20240229000001000", "\x1D\x02\xE8\x07\xE8\x03\0\0"s},
        {{u"C", IT_BINARY, 3}, CTypedValue(HT_BUFFER, "a", 1), "a\0\0"s},
        {{u"C", IT_VARBINARY, 3}, CTypedValue(HT_BUFFER, "a", 1), "\1\0a\0\0"s},
        {{u"C", IT_VARBINARY, 3}, CTypedValue(HT_BUFFER, "abcde", 5), "\3\0abc"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column.type);
        Build({c.column});
        // Fills the element with something other than zero, so that padding the write fails to
        // clear shows up.
        const std::string dirt(c.stored.size(), '#');
        host().SetAllValues(dirt.data(), static_cast<uint32_t>(dirt.size()));
        EXPECT_TRUE(bWrite(u"C", c.value));
        EXPECT_EQ(Block(), "\xFF" + c.stored);
        EXPECT_TRUE(bWrite(u"C", CTypedValue()));
        // Writing NULL clears the first column's bit, from FF to 7F, and also zeroes the element.
        EXPECT_EQ(Block(), "\x7F" + std::string(c.stored.size(), '\0'));
    }
}

// Nine columns need two flag bytes; the ninth is present from the start because of its default,
// hence 00 80. A NULL binary memo is eight FF bytes, a NULL wide one six FF bytes and two zeros.
TEST_F(RecordBuffer, StartsWithTheFlagsDefaultsAndNullMemos) {
    std::vector<Column> columns(6, Column(u"Filler", IT_INT1));
    columns.insert(columns.end(), {{u"Memo", IT_BINARY_MEMO}, {u"Wide", IT_WTEXT_MEMO}});
    columns.push_back(Column(u"Ninth", IT_INT1).Array(2).Default(5));
    Build(columns);
    const std::string fillers(6, '\0');
    EXPECT_EQ(Block(), "\x00\x80"s + fillers + std::string(14, '\xFF') + "\0\0\5\5"s);

    // Memo is the seventh column, so its bit is 02 in the first byte. Becoming present also turns
    // its eight FF bytes into zeros, while Wide beside it keeps its NULL pattern.
    host().SetColumnPresent(Named(u"Memo"), 1, 0);
    EXPECT_TRUE(bWrite(u"Ninth", 7, 1));
    EXPECT_EQ(Block(), "\x02\x80"s + fillers + std::string(8, '\0') + std::string(6, '\xFF') + "\0\0\5\7"s);
}

// The array has elements 0 and 1 only, memo text is not kept in the block, and a composite key has
// no bytes of its own.
TEST_F(RecordBuffer, RefusesValuesThatHaveNoPlaceInIt) {
    Build({Column(u"A", IT_INT4).Array(2), {u"Memo", IT_TEXT_MEMO}, {u"D", IT_DELEGATE}, CompositeKey(u"Key", {u"A"})});
    const std::string before = Block();
    EXPECT_FALSE(bWrite(u"A", 1, 2));
    EXPECT_FALSE(bWrite(u"Memo", u"text"));
    EXPECT_FALSE(bWrite(u"Key", CTypedValue(HT_BUFFER, "12345678", 8)));
    // This call returns nothing, so the unchanged block is the only proof of the refusal.
    host().WriteColumnBytes(Named(u"Key"), "12345678", 8, 0);
    EXPECT_EQ(Block(), before);
    EXPECT_EQ(host().pGetValueAddress(Named(u"Key"), 0), nullptr);

    CTypedValue value;
    // The class throws for a type it cannot read, whereas the interface turns the same failure
    // into a value without a type.
    EXPECT_THROW(buffer_->ReadColumnValue(value, *Named(u"D"), 0), _CXErrorModule17);
    EXPECT_EQ(Read(u"D").nGetType(), HT_NONE);

    const Ref<CRecordBuffer> other = buffer_->pCopy();
    Build({{u"A", IT_INT4}});
    EXPECT_FALSE(buffer_->CopyFrom(*other));
}

// The 13 bytes fill the elements without leaving a terminator: Text gets "abc", Wide "de". Bytes
// claims a length of FFFF but has room for two. Flag is 0 and followed by 7F, so reading it wider
// than one byte would give something other than 0.
TEST_F(RecordBuffer, ReadsNoFurtherThanTheElement) {
    Build({{u"Text", IT_TEXT, 2},
           {u"Wide", IT_WTEXT, 1},
           {u"Bytes", IT_VARBINARY, 2},
           {u"Flag", IT_BOOLEAN},
           {u"End", IT_INT1}});
    host().SetAllValues("abcd\0e\0\xFF\xFFxy\0\x7F", 13);
    EXPECT_EQ(TextOf(Read(u"Text")), u"abc");
    EXPECT_EQ(TextOf(Read(u"Wide")), u"de");
    EXPECT_EQ(Read(u"Bytes").bytes().size(), 2u);
    EXPECT_EQ(Read(u"Flag").nGetTypeWord(), HT_BOOLEAN);
    EXPECT_EQ(Read(u"Flag").As<uint32_t>(), 0u);
}

// A converter whose success can be switched off. The reference counts do nothing, because the
// object is static and never freed by a release.
struct CountingObject final : IHostObject, IColumnConverter {
    void AddRef() override {}
    void Release() override {}
    void AddInterfaceRef() override {}
    uint32_t ReleaseInterfaceRef() override { return 1; }
    Bool32 bReadValue(CTypedValue* value, const void* bytes, uint32_t size, IError*) override {
        return works && !bValueFailed(value->nAssign(HT_INT4, bytes, size));
    }
    Bool32 bWriteValue(const CTypedValue*, void* bytes, uint32_t) override {
        *static_cast<char*>(bytes) = ++count;
        return works;
    }
    bool works = true;
    char count = 0;
};

TEST_F(RecordBuffer, LeavesConvertedColumnsToTheirConverter) {
    static CountingObject object;
    // Being static, the object keeps its counter when the test runs again in the same process, so
    // it is reset here.
    object = {};
    Build({Column(u"C", IT_CONVERTED_INT).Converter(object)});
    EXPECT_TRUE(bWrite(u"C", CTypedValue(HT_CONVERTED_INT)));
    EXPECT_EQ(IntegerOf(Read(u"C")), 1);

    object.works = false;
    EXPECT_FALSE(bWrite(u"C", CTypedValue(HT_CONVERTED_INT)));
    // The failed call wrote 2 into the bytes it was given, yet the block still holds the 1 from
    // the first write.
    EXPECT_EQ(Block(), "\x80\1\0\0\0"s);
    EXPECT_EQ(Read(u"C").nGetType(), HT_NONE);
}

// NULL, NaN and an ordinary number such as -1 must not be taken for an end. U+FFFF at the end of a
// text marks the largest value in a wide pointer text, but not in an ordinary string.
TEST_F(RecordBuffer, KnowsTheEndsOfATypesRange) {
    const CTypedValue marked = u"z";
    // The string's value points at its characters, and the header lies directly before them; the
    // flag there makes even a plain "z" the largest text.
    marked.As<HostStringHeader*>()[-1].flags |= HostStringHeader::kLargestText;
    Build({{u"N", IT_NUMERIC, 2, 1}});
    // Goes through the column because the limit depends on its digits: two before the point and
    // one after make 99.9 the largest value, and 99.8 an ordinary one.
    const auto numeric = [&](const char16_t* text) { return bWrite(u"N", text) ? Read(u"N") : CTypedValue(); };

    const std::pair<BoundKind, std::vector<CTypedValue>> cases[] = {
        {BoundKind::Smallest,
         {ValueAs(HT_INT2, -32768), ValueAs(HT_UINT4, 0), -DBL_MAX, CTypedValue::Of(HT_SCALAR8, INT64_MIN),
          CTypedValue(HT_DATETIME), CTypedValue(HT_GUID), numeric(u"-99.9")}},
        {BoundKind::Largest,
         {INT32_MAX, ValueAs(HT_UINT1, 255), CTypedValue::Of(HT_SCALAR8, INT64_MAX), marked, numeric(u"99.9"),
          ValueAs(HT_DATETIME, u"99991230235959999"), CTypedValue(HT_ANSI_PTR, "a\xFF", 2),
          CTypedValue(HT_DATE, "2024\xFF", 5), ValueAs(HT_WSTRING_PTR, u"a\uFFFF")}},
        {BoundKind::Ordinary,
         {0, std::nan(""), CTypedValue::Null(HT_UINT4), CTypedValue(HT_SCALAR8), numeric(u"99.8"), u"a\uFFFF",
          CTypedValue::Of(HT_SCALAR8, int64_t{-1}), CTypedValue(HT_WSTRING_PTR)}},
    };
    for (const auto& [kind, values] : cases) {
        for (const CTypedValue& value : values) EXPECT_EQ(nClassifyBoundValue(value), kind) << value.nGetType();
    }
}

}  // namespace
}  // namespace korvan
