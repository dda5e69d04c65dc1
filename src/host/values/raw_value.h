// Key images: fixed-size byte strings whose order under memcmp is that of the values. They live only in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "korvan/typed_value.h"

namespace korvan {

enum class StorageKind : uint32_t {
    AnsiText = 1,
    Int1 = 2,
    Int2 = 3,
    Int4 = 4,
    Int8 = 5,
    Real4 = 6,
    Real8 = 7,
    UInt1 = 8,
    UInt2 = 9,
    UInt4 = 10,
    UInt8 = 11,
    OtherAnsiText = 12,
    DataRef = 13,
    Currency = 14,
    DateTime = 15,
    Scalar8 = 16,
    Buffer = 17,
    Char = 18,
    Boolean = 19,
    OwnedWideText = 20,
    WideText = 21,
    Numeric = 22,
    ConvertedInt = 23,
    ConvertedBytes = 24,
    Guid = 25,
    Block32 = 26,
    Delegate = 28,
};

StorageKind nStorageKindOfType(eHostType type);

/// The bytes that the image of a value of `length` takes.
uint32_t nStorageSize(StorageKind kind, uint32_t length);
uint32_t nStorageSizeOfType(eHostType type, uint32_t length);

/// Fills all of `image` from the data form `source`, and answers how many bytes stand for the value. `totalDigits` and
/// `decimals` say how to read a numeric's digit bytes.
uint32_t nWriteRawValue(std::span<std::byte> image, std::span<const std::byte> source, StorageKind kind,
                        uint32_t totalDigits, uint32_t decimals);

/// The image of `value` converted to `type` (HT_NONE: its own). NULL stands for the empty text. A value that does not
/// convert gives zeros.
uint32_t nValueToRawThunk(const CTypedValue& value, std::span<std::byte> image, eHostType type, uint32_t integerDigits,
                          uint32_t decimals);

/// The same; an empty `image` is first given the size that the value needs.
uint32_t nWriteValueAsRaw(const CTypedValue& value, std::vector<std::byte>& image, eHostType type,
                          uint32_t integerDigits, uint32_t decimals);

}  // namespace korvan
