// Moves long values between an ADO Field and a typed value or a file, in chunks where they are large.
//
// Every operation raises a module error when it fails.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvan {

class CAdoField;
class CTypedValue;

/// The bytes that one GetChunk or AppendChunk moves.
inline constexpr uint32_t kFieldChunkSize = 0x100000;

/// Reads a binary field whose actual size is `size`. The value has the bytes received, which may be fewer.
void ReadBinaryFieldValue(CAdoField& field, CTypedValue& value, uint64_t size);

/// Reads a text field as HT_STRING. A field without text makes `value` NULL.
void ReadTextFieldValue(CAdoField& field, CTypedValue& value);

/// `value` is not NULL.
void WriteHostValueToField(CAdoField& field, const CTypedValue& value);

/// Replaces the file by the field's value: an 8-bit memo in `codePage`, a Unicode memo as UTF-16, bytes as they are.
/// A failure leaves no file.
void ExportFieldToFile(CAdoField& field, std::u16string_view path, uint32_t codePage);

/// Makes the file's bytes the field's value.
void ImportFieldFromFile(CAdoField& field, std::u16string_view path);

}  // namespace korvan
