/*
 * Checks how long field values travel in chunks between an ADO field, a typed value and a file.
 * CChunkedField plays the provider's side: reads take chunks from its queue, and writes end up in
 * appended when they come in pieces or in whole when they come at once. The fixture's Field()
 * wraps that one object in a new CAdoField for each transfer, so what was queued or sent outlives
 * the wrapper. Failures are compared by their ErrorId through nErrorOf.
 */
#include "oledb/values/field_transfer.h"

#include <deque>

#include "foundation/errors/raise.h"
#include "foundation/text/code_pages.h"
#include "oledb/oledb_test.h"
#include "oledb/recordset/ado_recordset.h"
#include "standins/ado/com/object.h"
#include "support/scratch_folder.h"
#include "support/value_cases.h"

namespace korvan {
namespace {

constexpr size_t kChunk = kFieldChunkSize;

/// A long field that delivers the chunks it is given, and keeps what it is sent.
class CChunkedField final : public adostandin::CComObject<ado::Field20> {
public:
    CChunkedField() : CComObject("Field") {}

    // The properties that return E_NOTIMPL include both sizes, so a transfer that succeeds below
    // cannot depend on them.
    HRESULT get_Properties(ado::Properties**) override { return E_NOTIMPL; }
    HRESULT get_ActualSize(int64_t*) override { return E_NOTIMPL; }
    HRESULT get_DefinedSize(int64_t*) override { return E_NOTIMPL; }
    HRESULT get_Precision(BYTE*) override { return E_NOTIMPL; }
    HRESULT get_NumericScale(BYTE*) override { return E_NOTIMPL; }
    HRESULT get_Attributes(LONG* attributes) override { return Answer<LONG>(attributes, ado::adFldLong); }
    HRESULT get_Name(BSTR* name) override { return Answer(name, AllocBstr(u"photo")); }
    HRESULT get_Type(ado::DataTypeEnum* answer) override { return Answer(answer, type); }
    HRESULT get_Value(VARIANT* value) override { return GetChunk(0, value); }
    // VariantCopy clears the former content and makes a copy of its own, because the argument
    // still belongs to the caller.
    HRESULT put_Value(VARIANT value) override { return VariantCopy(&whole, &value); }

    HRESULT GetChunk(LONG, VARIANT* data) override {
        // An empty queue answers Null, which marks the end of the data, or a null field when no
        // chunk came before it.
        if (chunks.empty()) return Answer(data, CVariant::Null().Detach());
        *data = chunks.front().Detach();
        chunks.pop_front();
        // A failing chunk has already left the queue, so the same failure does not come twice.
        return data->vt == VT_ERROR ? E_FAIL : S_OK;
    }

    HRESULT AppendChunk(VARIANT data) override {
        // The bytes are copied because the array belongs to the caller. The variant has to hold a
        // byte array, since its type is not looked at.
        appended.push_back(StringOf(CSafeArrayData(data.parray).elements<const std::byte>()));
        return S_OK;
    }

    ado::DataTypeEnum type = ado::adLongVarBinary;
    std::deque<CVariant> chunks;  ///< a VT_ERROR fails the call
    std::vector<std::string> appended;
    CVariant whole;

private:
    template <class T>
    static HRESULT Answer(T* answer, T value) {
        *answer = value;
        return S_OK;
    }
};

CVariant Chunk(size_t size, char filler) { return CVariant::FromBytes(std::vector<uint8_t>(size, filler)); }

// Runs the body and gives the id of the error it raised, or None when it raised nothing.
template <class Body>
ErrorId nErrorOf(Body body) {
    CErrorState error;
    CatchErrors(&error, nullptr, body);
    return error.error().nGetCode();
}

class FieldTransfer : public OledbTest {
protected:
    /// A field remembers its type, so each step takes a new one.
    Ref<CAdoField> Field() { return MakeRef<CAdoField>(*recordset, provider); }

    Ref<CConnectionOledb> connection = pConnection({.provider = u"MSDASQL", .dataSource = u"sales"});
    Ref<CAdoRecordset> recordset = MakeRef<CAdoRecordset>(u"staff", *connection->GetAdoConnection(), -1);
    ComPtr<CChunkedField> provider = adostandin::MakeObject<CChunkedField>();
    CScratchFolder folder;
};

TEST_F(FieldTransfer, ALongValueIsTheBytesReceived) {
    // The announced size is an upper limit and not a promise: 3 bytes after the first chunk are
    // accepted where a whole chunk was announced, but 4 bytes are refused where 3 were left. Text
    // among the bytes and a failing call are refused as well.
    const struct {
        CVariant second;
        size_t announced;
        size_t tail;  ///< of the value, after the first chunk
        ErrorId error = ErrorId::None;
    } cases[] = {
        {Chunk(kChunk, 'b'), 2 * kChunk, kChunk},
        {Chunk(3, 'b'), 2 * kChunk, 3},
        {Chunk(4, 'b'), kChunk + 3, 0, ErrorId::FieldChunkRead},
        {CVariant::FromText(u"b"), 2 * kChunk, 0, ErrorId::FieldChunkRead},
        {CVariant::Missing(), 2 * kChunk, 0, ErrorId::FieldChunkRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        provider->chunks = {Chunk(kChunk, 'a'), c.second};
        // The former value has to vanish in both outcomes: it is replaced on success and becomes
        // null on failure, so no half-read value remains.
        CTypedValue value = u"the row before";
        EXPECT_EQ(nErrorOf([&] { ReadBinaryFieldValue(*Field(), value, c.announced); }), c.error);
        ASSERT_EQ(value.bIsNull(), c.error != ErrorId::None);
        EXPECT_TRUE(value.bIsNull() || StringOf(value.bytes()) == std::string(kChunk, 'a') + std::string(c.tail, 'b'));
    }
}

TEST_F(FieldTransfer, LargeBytesGoInChunksAndALargeTextWhole) {
    // Two full chunks and a short rest show that the pieces are cut exactly at kChunk and that the
    // last one is not padded.
    const Texts parts = {std::string(kChunk, 'a'), std::string(kChunk, 'b'), "end"};
    const std::string bytes = parts[0] + parts[1] + parts[2];
    WriteHostValueToField(*Field(), BytesAs(HT_BUFFER, bytes));
    // Taking the list out leaves it empty, so the import below is judged by its own chunks.
    EXPECT_TRUE(std::exchange(provider->appended, {}) == parts);
    ImportFieldFromFile(*Field(), folder.Write(u"in", bytes));
    EXPECT_TRUE(provider->appended == parts);

    // The same bytes sent as text arrive in one put_Value call. They are plain ASCII, so the BSTR
    // has as many characters as there were bytes.
    WriteHostValueToField(*Field(), BytesAs(HT_ANSI_STRING, bytes));
    ASSERT_EQ(provider->whole.vt, VT_BSTR);
    EXPECT_EQ(BstrView(provider->whole.bstrVal).size(), bytes.size());

    EXPECT_EQ(nErrorOf([&] { WriteHostValueToField(*Field(), CTypedValue(HT_DATETIME)); }), ErrorId::ValueConversion);
    EXPECT_EQ(nErrorOf([&] { ImportFieldFromFile(*Field(), folder.PathOf(u"missing")); }), ErrorId::FieldFileTransfer);
}

TEST_F(FieldTransfer, AFileGetsTheValueInTheFormOfItsColumn) {
    // The emoji is a surrogate pair whose first half is the last unit of the first chunk.
    // Converting each chunk by itself would break the character, so the unpaired half has to be
    // carried over to the next chunk to give the four UTF-8 bytes expected below.
    const std::u16string split = std::u16string(kChunk - 1, u'a') + u"\U0001F600";
    // A null field still creates a file, which is empty. Wide text is written as UTF-16 with the
    // low byte first, so the euro sign U+20AC becomes AC 20 with no byte order mark, while narrow
    // text is converted to the code page asked for.
    const struct {
        ado::DataTypeEnum type;
        std::deque<CVariant> chunks;
        std::string file;
    } cases[] = {
        {ado::adLongVarBinary, {}, ""},
        {ado::adLongVarBinary, {Chunk(kChunk, 'a'), Chunk(1, 'b')}, std::string(kChunk, 'a') + "b"},
        {ado::adLongVarWChar, {CVariant::FromText(u"€")}, "\xAC\x20"},
        {ado::adLongVarChar,
         {CVariant::FromText(split.substr(0, kChunk)), CVariant::FromText(split.substr(kChunk))},
         std::string(kChunk - 1, 'a') + "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        provider->type = c.type;
        provider->chunks = c.chunks;
        ExportFieldToFile(*Field(), folder.PathOf(u"out"), kCodePageUtf8);
        EXPECT_TRUE(folder.bHas(u"out") && folder.Read(u"out") == c.file) << &c - cases;
    }

    // The file of the last case still exists when this export starts, so a failed export has to
    // leave neither a partial file nor the former one.
    provider->chunks = {Chunk(kChunk, 'a'), CVariant::Missing()};
    EXPECT_NE(nErrorOf([&] { ExportFieldToFile(*Field(), folder.PathOf(u"out"), kCodePageUtf8); }), ErrorId::None);
    EXPECT_FALSE(folder.bHas(u"out"));
}

}  // namespace
}  // namespace korvan
