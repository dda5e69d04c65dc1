/*
 * Moves one field's value between ADO and a typed value or a file, in one piece or in steps of
 * kFieldChunkSize. The public functions at the end choose the road; the helpers before them make
 * chunk calls through CallAdo and guard Automation conversions with GuardAutomation, so that both
 * kinds of failure become module errors naming table and field. The reading loops share one rule:
 * a full chunk means that more may follow, and a shorter one, or none, ends the value.
 */
#include "oledb/values/field_transfer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/files/file_object.h"
#include "foundation/files/file_system.h"
#include "foundation/text/code_pages.h"
#include "foundation/text/host_string.h"
#include "host/values/value_operations.h"
#include "host/values/variant_conversion.h"
#include "oledb/errors/ado_call.h"
#include "oledb/recordset/ado_field.h"

namespace korvan {
namespace {

// These numbers go into the error position and have meaning only beside ErrorSource::AdoField.
enum Site : uint32_t {
    kSiteArrayToWrite = 13,
    kSiteCreateFile = 15,
    kSiteOpenFile = 17,
    kSiteArrayFromFile = 18,
    kSiteReadFile = 21,
    kSiteArrayToFile = 22,
    kSiteWriteFile = 25,
    kSiteGetChunk = 28,
    kSiteAppendChunk = 29,
    kSiteBadChunk = 30,
    kSiteReadValue = 31,
    kSiteWriteValue = 32,
};

constexpr VARTYPE kByteArray = VT_ARRAY | VT_UI1;

/// `detail` is the third insert of the message.
AdoFailure FailureOn(CAdoField& field, ErrorId id, Site site, std::u16string_view detail = {}) {
    const auto table = field.pszGetTableName(), name = field.pszGetNameTextQuietly();
    return {id, {ErrorSource::AdoField, site}, {table, name, detail}, table, name};
}

AdoFailure WriteFailureOn(CAdoField& field, Site site) {
    return FailureOn(field, ErrorId::FieldWrite, site, field.pszGetAdoTypeNameQuietly());
}

_CXErrorModule17 ErrorOf(const AdoFailure& failure) {
    return MakeError({failure.id, failure.position, failure.args, failure.table, failure.item});
}

[[noreturn]] void ThrowBadChunk(CAdoField& field, MessageId reason, const MessageArgs& args) {
    _CXErrorModule17 error = ErrorOf(FailureOn(field, ErrorId::FieldChunkRead, kSiteBadChunk));
    error.AddInfoMessage(reason, args);
    throw error;
}

[[noreturn]] void ThrowFileError(CAdoField& field, Site site, MessageId reason, std::u16string_view path = {}) {
    _CXErrorModule17 error = ErrorOf(FailureOn(field, ErrorId::FieldFileTransfer, site));
    error.AppendMessage(reason, {path});
    throw error;
}

/// Runs the Automation calls of `body`, whose failure says nothing about the provider.
template <class Body, class Describe>
auto GuardAutomation(Body&& body, Describe&& describe) {
    // Only _com_error is caught, so other exceptions thrown inside body pass unchanged. describe
    // is called on failure alone, which spares the lookup of names on the good path.
    try {
        return body();
    } catch (const _com_error& cause) {
        ThrowHresultError(describe(), cause.Error());
    }
}

void GetFieldChunk(CAdoField& field, CVariant& chunk) {
    const auto& object = field.GetFieldInterface();
    CallAdo(
        field.pGetAdoConnection(), object, [&] { return object->GetChunk(kFieldChunkSize, chunk.pReceive()); },
        [&] { return FailureOn(field, ErrorId::FieldChunkRead, kSiteGetChunk); });
}

void AppendFieldChunk(CAdoField& field, const VARIANT& chunk) {
    const auto& object = field.GetFieldInterface();
    CallAdo(
        field.pGetAdoConnection(), object, [&] { return object->AppendChunk(chunk); },
        [&] { return WriteFailureOn(field, kSiteAppendChunk); });
}

bool bEndsValue(const VARIANT& chunk) { return chunk.vt == VT_EMPTY || chunk.vt == VT_NULL; }

/// Copies the chunk to the start of `room`, and answers its size.
size_t nTakeChunk(CAdoField& field, const VARIANT& chunk, std::span<uint8_t> room, uint64_t fieldSize) {
    if (bEndsValue(chunk)) return 0;
    if (chunk.vt != kByteArray) ThrowBadChunk(field, MessageId::ChunkType, {fieldSize, chunk.vt, kByteArray});
    const CSafeArrayData data(chunk.parray);
    const auto bytes = data.elements();
    const size_t limit = std::min<size_t>(kFieldChunkSize, room.size());
    // The room was sized from the size announced for the field, so a provider that delivers more
    // is stopped here before the copy could run past the end.
    if (bytes.size() > limit) ThrowBadChunk(field, MessageId::ChunkSize, {fieldSize, bytes.size(), limit});
    std::copy(bytes.begin(), bytes.end(), room.begin());
    return bytes.size();
}

void ReadFieldInChunks(CAdoField& field, CTypedValue& value, uint64_t size) {
    // Set first, so that a throw in the middle leaves NULL and not an older value.
    value.MarkNull();
    CHostString bytes;
    if (nSetHostLength(bytes, size) != 0) throw ErrorOf(FailureOn(field, ErrorId::OutOfMemory, kSiteBadChunk));
    const std::span room(static_cast<uint8_t*>(bytes.pGetBuffer()), size);

    size_t received = 0;
    CVariant chunk;
    // With a size of 2,621,440 the chunks are 1,048,576, 1,048,576 and 524,288 bytes, and the
    // third ends the loop after it has been added to received. With exactly 2,097,152 a third call
    // is still made; the room left is then empty, so only a chunk without bytes is accepted.
    for (size_t taken = kFieldChunkSize; taken == kFieldChunkSize; received += taken) {
        GetFieldChunk(field, chunk);
        taken = GuardAutomation([&] { return nTakeChunk(field, chunk, room.subspan(received), size); },
                                [&] { return FailureOn(field, ErrorId::FieldChunkRead, kSiteBadChunk); });
    }
    // Cuts the buffer to what arrived, so that no unfilled tail becomes part of the value.
    nSetHostLength(bytes, received);
    ChangeValueType(value, HT_BUFFER);
    value.holder().nSetValue(&bytes);
}

void WriteFieldInChunks(CAdoField& field, std::span<const uint8_t> bytes) {
    // The smallest value that comes here, 1,048,577 bytes, goes out as one full chunk and one of a
    // single byte.
    for (size_t sent = 0; sent < bytes.size(); sent += kFieldChunkSize) {
        const auto part = bytes.subspan(sent, std::min<size_t>(kFieldChunkSize, bytes.size() - sent));
        AppendFieldChunk(field, GuardAutomation([&] { return CVariant::FromBytes(part); },
                                                [&] { return WriteFailureOn(field, kSiteArrayToWrite); }));
    }
}

void ConvertFieldValue(CAdoField& field, const VARIANT& variant, CTypedValue& value) {
    if (bValueFailed(nVariantToValue(variant, value))) {
        throw ErrorOf(FailureOn(field, ErrorId::ValueConversion, kSiteReadValue));
    }
}

/// Writes the chunks of one field to a file.
class CFieldExport {
public:
    CFieldExport(CAdoField& field, CFileObject& file, uint32_t codePage)
        : field_(field), file_(file), codePage_(codePage) {}

    void Run() {
        CVariant chunk;
        // Text chunks are counted in UTF-16 units and byte chunks in bytes; either count is
        // compared with the number asked for in GetChunk.
        do {
            GetFieldChunk(field_, chunk);
        } while (GuardAutomation([&] { return WriteChunkToFile(chunk); },
                                 [&] { return FailureOn(field_, ErrorId::FieldFileTransfer, kSiteArrayToFile); }) ==
                 kFieldChunkSize);
        // Holds something only when the very last unit of the value is the first half of a
        // surrogate pair.
        WriteEncoded(pending_);
    }

private:
    /// Answers the bytes or characters of the chunk.
    size_t WriteChunkToFile(const VARIANT& chunk) {
        if (bEndsValue(chunk)) return 0;
        if (chunk.vt == VT_BSTR) {
            WriteText(BstrView(chunk.bstrVal));
            return BstrView(chunk.bstrVal).size();
        }
        if (chunk.vt != kByteArray) ThrowComError(DISP_E_TYPEMISMATCH);
        const CSafeArrayData data(chunk.parray);
        Write(data.elements<const std::byte>());
        return data.elements().size();
    }

    void WriteText(std::u16string_view text) {
        // Unicode columns go out as the UTF-16 units they hold, so a pair split between two chunks
        // joins up again in the file by itself.
        const ado::DataTypeEnum type = field_.nGetAdoTypeCached();
        if (type == ado::adLongVarWChar || type == ado::adVarWChar || type == ado::adWChar || type == ado::adBSTR) {
            return Write(std::as_bytes(std::span(text)));
        }
        pending_ += text;
        // Half a pair can't be converted to a code page. If the chunk ends in 0xD83D, that unit
        // stays in pending_ and is put before the next chunk, which may start with its other half,
        // such as 0xDE00.
        const bool endsInPair = !pending_.empty() && bIsHighSurrogate(pending_.back());
        const size_t whole = pending_.size() - endsInPair;
        WriteEncoded(std::u16string_view(pending_).substr(0, whole));
        pending_.erase(0, whole);
    }

    void WriteEncoded(std::u16string_view text) {
        const std::string bytes = WideToCodePage(codePage_, text);
        // Text that yields no bytes means that the conversion failed; an empty text gives empty
        // bytes and is no error.
        if (bytes.empty() != text.empty()) ThrowFileError(field_, kSiteWriteFile, MessageId::FileWrite);
        Write(std::as_bytes(std::span(bytes)));
    }

    void Write(std::span<const std::byte> bytes) {
        if (!bytes.empty() && !file_.bWrite(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
            ThrowFileError(field_, kSiteWriteFile, MessageId::FileWrite);
        }
    }

    CAdoField& field_;
    CFileObject& file_;
    uint32_t codePage_;
    /// The first half of a character that the last chunk ended in.
    std::u16string pending_;
};

/// Answers the bytes that `chunk` then holds.
uint32_t ReadFileChunk(CAdoField& field, CFileObject& file, std::span<uint8_t> block, CVariant& chunk) {
    uint32_t read = 0;
    if (!file.bRead(block.data(), kFieldChunkSize, &read)) ThrowFileError(field, kSiteReadFile, MessageId::FileRead);
    chunk = GuardAutomation([&] { return CVariant::FromBytes(block.first(read)); },
                            [&] { return FailureOn(field, ErrorId::FieldFileTransfer, kSiteArrayFromFile); });
    return read;
}

}  // namespace

void ReadBinaryFieldValue(CAdoField& field, CTypedValue& value, uint64_t size) {
    // Size alone does not decide: a value of exactly 1,048,576 bytes, or a larger one in a field
    // that is not long, is fetched whole.
    if (size > kFieldChunkSize && field.bIsLong()) return ReadFieldInChunks(field, value, size);
    CVariant variant;
    field.GetValue(variant);
    ConvertFieldValue(field, variant, value);
}

void ReadTextFieldValue(CAdoField& field, CTypedValue& value) {
    CVariant variant;
    field.GetValue(variant);
    if (variant.vt != VT_BSTR) return ConvertFieldValue(field, variant, value);
    // A null pointer is taken as no text, whereas an allocated string of length zero goes on to
    // nAssignText.
    if (!variant.bstrVal) return value.MarkNull();
    if (bValueFailed(value.nAssignText(BstrView(variant.bstrVal)))) {
        throw ErrorOf(FailureOn(field, ErrorId::OutOfMemory, kSiteReadValue));
    }
}

void WriteHostValueToField(CAdoField& field, const CTypedValue& value) {
    const auto bytes = value.bytes();
    if (value.nGetType() == HT_BUFFER && bytes.size() > kFieldChunkSize && field.bIsLong()) {
        return WriteFieldInChunks(field, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    }
    CVariant variant;
    const uint32_t code = GuardAutomation([&] { return nValueToVariant(value, variant, nullptr, CurrencyForm::Exact); },
                                          [&] { return WriteFailureOn(field, kSiteWriteValue); });
    if (bValueFailed(code)) {
        // The value is rendered as text so that the message can show what was refused.
        CWideString text;
        nValueToText(text, &value);
        throw ErrorOf(FailureOn(field, ErrorId::ValueConversion, kSiteWriteValue, text));
    }
    field.SetValue(variant);
}

void ExportFieldToFile(CAdoField& field, std::u16string_view path, uint32_t codePage) {
    CFileObject file;
    // Opened outside the try block: if this fails, whatever lies at the path was not made here and
    // is not deleted.
    if (!file.bOpen(path, GENERIC_READ | GENERIC_WRITE, /*share=*/0, CREATE_ALWAYS, FILE_FLAG_RANDOM_ACCESS)) {
        ThrowFileError(field, kSiteCreateFile, MessageId::FileCreate, path);
    }
    try {
        CFieldExport(field, file, codePage).Run();
    } catch (...) {
        // Windows won't delete a file that is open without delete sharing, so the handle is closed
        // first.
        file.Close();
        bDeleteFile(path);
        throw;
    }
}

void ImportFieldFromFile(CAdoField& field, std::u16string_view path) {
    CFileObject file;
    if (!file.bOpen(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS)) {
        ThrowFileError(field, kSiteOpenFile, MessageId::FileOpen, path);
    }
    std::vector<uint8_t> block(kFieldChunkSize);
    CVariant chunk;
    // A file whose length is a multiple of 1,048,576, zero included, ends with an empty chunk: 1
    // MiB makes one full and one empty AppendChunk, and an empty file a single empty one.
    for (uint32_t read = kFieldChunkSize; read == kFieldChunkSize;) {
        read = ReadFileChunk(field, file, block, chunk);
        AppendFieldChunk(field, chunk);
    }
}

}  // namespace korvan
