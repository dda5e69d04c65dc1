/*
 * Builds sort keys in two steps: CKeySource converts a copy of the value to the key's type and
 * finds its bytes, then nWriteRawValue picks a writer by storage kind. Numbers are rearranged so
 * that their most significant byte comes first and negatives sort below positives; text is written
 * unit by unit. The writers clip to the image they are given, so a short image holds only the
 * start of a key. A count of 0 means that nothing was written for the value.
 */
#include "host/values/raw_value.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "foundation/crypto/guid_text.h"
#include "foundation/numbers/currency.h"
#include "host/values/value_operations.h"
#include "korvan/numeric.h"

namespace korvan {
namespace {

using Image = std::span<std::byte>;
using Source = std::span<const std::byte>;

/// The start of `source` as a `T`; missing bytes are zeros.
template <class T>
T Read(Source source) {
    T value{};
    // The count is clipped to both sides, so an empty source reads as zero and a long one is not
    // read past the size of T. Copying bytes also allows a source at any alignment.
    std::copy_n(source.begin(), std::min(source.size(), sizeof value), reinterpret_cast<std::byte*>(&value));
    return value;
}

uint32_t nWriteBytes(Image image, Source bytes, size_t limit = SIZE_MAX) {
    const size_t count = std::min({image.size(), bytes.size(), limit});
    std::copy_n(bytes.begin(), count, image.begin());
    return static_cast<uint32_t>(count);
}

template <class Bits>
uint32_t nWriteHighByteFirst(Image image, Bits bits) {
    // memcmp decides at the first byte that differs, so the most significant byte must lead. On a
    // little-endian machine 0x01020304 lies as 04 03 02 01 and is written as 01 02 03 04. A
    // shorter image keeps the high bytes.
    auto bytes = std::bit_cast<std::array<std::byte, sizeof bits>>(bits);
    std::reverse(bytes.begin(), bytes.end());
    return nWriteBytes(image, bytes);
}

template <class Bits>
constexpr Bits kSignBit = Bits{1} << (8 * sizeof(Bits) - 1);

template <class Bits>
uint32_t nWriteUnsigned(Image image, Source source) {
    return nWriteHighByteFirst(image, Read<Bits>(source));
}

template <class Bits>
uint32_t nWriteSigned(Image image, Source source) {
    // Flipping the sign bit moves negatives below positives: as 8 bits, -1 goes from FF to 7F, 0
    // to 80 and 1 to 81. The explicit <Bits> matters, because the XOR promotes narrow types to int
    // and deduction would then write four bytes.
    return nWriteHighByteFirst<Bits>(image, Read<Bits>(source) ^ kSignBit<Bits>);
}

/// The two zeros are one value, and get one image.
template <class Bits>
uint32_t nWriteReal(Image image, Source source) {
    const auto bits = Read<Bits>(source);
    // Negatives are inverted whole, so that a greater magnitude sorts lower; the others only get
    // the sign bit. As 32 bits, -2.0 (C0000000) gives 3FFFFFFF, -1.0 (BF800000) gives 407FFFFF and
    // 1.0 (3F800000) gives BF800000. Negative zero equals kSignBit exactly, so the strict
    // comparison sends it the way of positive zero, and both give 80000000.
    return nWriteHighByteFirst<Bits>(image, bits > kSignBit<Bits> ? ~bits : bits | kSignBit<Bits>);
}

/// The last character of the image stays 0.
template <class Unit>
uint32_t nWriteText(Image image, Source text) {
    const size_t units = std::min(text.size(), image.size()) / sizeof(Unit);
    // The second condition keeps the last unit free. With 2-byte units, a 6-byte image and 6 bytes
    // of text, units are written at 0 and 2, and the one at 4 is left out, though the result still
    // counts it and is 6.
    for (size_t at = 0; at < units * sizeof(Unit) && at + 2 * sizeof(Unit) <= image.size(); at += sizeof(Unit)) {
        nWriteUnsigned<Unit>(image.subspan(at), text.subspan(at));
    }
    return static_cast<uint32_t>(units * sizeof(Unit));
}

uint32_t nWriteHex(Image image, Source bytes) {
    constexpr char kHexDigits[] = "0123456789abcdef";
    // Replaces the zero bytes from nWriteRawValue with digits, so the unused room reads as hex
    // too. The byte 4F in a 4-byte image gives "4f00" and the result 2. Digits come before
    // lower-case letters in ASCII, so the text sorts as the bytes do.
    std::fill(image.begin(), image.end(), std::byte{'0'});
    const size_t count = std::min(bytes.size(), image.size() / 2);
    for (size_t i = 0; i < count; ++i) {
        image[2 * i] = std::byte(kHexDigits[std::to_integer<int>(bytes[i]) >> 4]);
        image[2 * i + 1] = std::byte(kHexDigits[std::to_integer<int>(bytes[i]) & 0xF]);
    }
    return static_cast<uint32_t>(2 * count);
}

/// The record has its date in the low half and its time in the high one.
uint32_t nWriteDateTime(Image image, Source source) {
    // Swapping the halves lets the date decide before the time. Date 2 with time 5 is read as
    // 0x0000000500000002 and written as 00 00 00 02 00 00 00 05.
    return nWriteHighByteFirst(image, std::rotl(Read<uint64_t>(source), 32));
}

uint32_t nWriteNumeric(Image image, Source digitBytes, uint32_t digits, uint32_t decimals) {
    const CTypedValue value(HT_NUMERIC);
    auto* numeric = value.As<INumeric*>();
    // nSetFromDigitBytes gets a pointer without a length, so a short source is first padded with
    // zeros to a full record.
    const auto padded = Read<std::array<std::byte, kNumericRecordSize>>(digitBytes);
    if (!numeric || bValueFailed(numeric->nSetFromDigitBytes(digits, decimals, padded.data()))) return 0;
    std::byte key[kNumericSortKeySize];
    numeric->WriteSortKey(key);
    return nWriteBytes(image, key);
}

/// A value converted to the type of a key, with the bytes that its image is made from.
class CKeySource {
public:
    // bytes_ can point into converted_ itself, so an object of this class must not be copied or
    // moved once built: the copy would still read the original's bytes. The digits are kept as a
    // total, so 10 integer digits and 2 decimals make 12.
    CKeySource(const CTypedValue& value, eHostType type, uint32_t integerDigits, uint32_t decimals)
        : digits_(integerDigits + decimals), decimals_(decimals) {
        converted_ = value.bIsNullOrUntyped() ? CTypedValue(HT_WSTRING_PTR) : value;
        type_ = type == HT_NONE ? converted_.nGetType() : type;
        // The order matters: bFindBytes reads converted_, so it may run only after a conversion
        // that succeeded.
        converts_ = !bValueFailed(ConvertValueType(converted_, type_)) && bFindBytes();
    }

    // Text lengths arrive here in bytes with the terminator: a wide text of two characters has 6
    // and gets an image of 2 * 6 + 2 = 14.
    uint32_t nGetImageSize() const { return nStorageSizeOfType(type_, static_cast<uint32_t>(bytes_.size())); }

    uint32_t nWrite(Image image) const {
        if (converts_) return nWriteRawValue(image, bytes_, nStorageKindOfType(type_), digits_, decimals_);
        std::fill(image.begin(), image.end(), std::byte{0});
        return 0;
    }

private:
    bool bFindBytes() {
        if (type_ == HT_NUMERIC) {
            auto* numeric = converted_.As<INumeric*>();
            // Every numeric is brought to the precision of the key before its digits are taken, so
            // keys built with the same digits and decimals share one scale.
            if (bValueFailed(numeric->nSetPrecision(digits_, decimals_))) return false;
            bytes_ = {static_cast<const std::byte*>(numeric->pGetDigitBytes()), numeric->nGetDigitByteCount()};
            return true;
        }
        // Any non-zero boolean becomes 1, so that all true values give one image. One byte is then
        // enough, and it is written as 80 for false and 81 for true.
        if (type_ == HT_BOOLEAN) converted_ = CTypedValue::Of<Bool32>(HT_BOOLEAN, converted_.As<Bool32>() != 0);
        bytes_ = converted_.bytes();
        if (type_ == HT_BOOLEAN) bytes_ = bytes_.first(1);
        if (type_ == HT_ANSI_PTR || type_ == HT_ANSI_STRING) AddTerminator(sizeof(char));
        if (type_ == HT_STRING || type_ == HT_WSTRING_PTR) AddTerminator(sizeof(char16_t));
        return true;
    }

    // Only widens the view and writes nothing, so the terminator must already lie in memory right
    // behind the counted bytes.
    void AddTerminator(size_t size) { bytes_ = {bytes_.data(), bytes_.size() + size}; }

    CTypedValue converted_;
    eHostType type_;
    uint32_t digits_;
    uint32_t decimals_;
    Source bytes_;
    bool converts_;
};

}  // namespace

StorageKind nStorageKindOfType(eHostType type) {
    switch (type) {
        case HT_ANSI_PTR:
        case HT_ANSI_STRING:
        case HT_ANSI_TEXT_A:
        case HT_ANSI_TEXT_B:
        case HT_ANSI_TEXT_C:
        case HT_DATE_W:
        case HT_TIME_W:
        case HT_DATE:
        case HT_TIME: return StorageKind::AnsiText;
        case HT_INT1: return StorageKind::Int1;
        case HT_INT2: return StorageKind::Int2;
        case HT_INT8: return StorageKind::Int8;
        case HT_REAL4: return StorageKind::Real4;
        case HT_REAL8: return StorageKind::Real8;
        case HT_UINT1: return StorageKind::UInt1;
        case HT_UINT2: return StorageKind::UInt2;
        case HT_UINT4: return StorageKind::UInt4;
        case HT_UINT8: return StorageKind::UInt8;
        case HT_DATA_REF: return StorageKind::DataRef;
        case HT_CURRENCY: return StorageKind::Currency;
        case HT_DATETIME: return StorageKind::DateTime;
        case HT_SCALAR8: return StorageKind::Scalar8;
        case HT_BUFFER: return StorageKind::Buffer;
        case HT_CHAR: return StorageKind::Char;
        case HT_BOOLEAN: return StorageKind::Boolean;
        case HT_WSTRING_PTR: return StorageKind::OwnedWideText;
        case HT_STRING: return StorageKind::WideText;
        case HT_NUMERIC: return StorageKind::Numeric;
        case HT_CONVERTED_INT: return StorageKind::ConvertedInt;
        case HT_CONVERTED_BYTES: return StorageKind::ConvertedBytes;
        case HT_GUID: return StorageKind::Guid;
        case HT_BLOCK32: return StorageKind::Block32;
        case HT_DELEGATE: return StorageKind::Delegate;
        // HT_INT4 has no case of its own and lands here, as does any type not named above. A new
        // type needs a case unless it can be read as four signed bytes.
        default: return StorageKind::Int4;
    }
}

// For a length of 3, ANSI text takes 4, a buffer 6 for its two digits per byte, and wide text 8. A
// numeric takes the same size whatever its length.
uint32_t nStorageSize(StorageKind kind, uint32_t length) {
    switch (kind) {
        case StorageKind::AnsiText:
        case StorageKind::OtherAnsiText: return length + 1;
        case StorageKind::Buffer: return 2 * length;
        case StorageKind::OwnedWideText:
        case StorageKind::WideText: return 2 * length + 2;
        case StorageKind::Numeric: return kNumericSortKeySize;
        default: return length;
    }
}

uint32_t nStorageSizeOfType(eHostType type, uint32_t length) { return nStorageSize(nStorageKindOfType(type), length); }

uint32_t nWriteRawValue(Image image, Source source, StorageKind kind, uint32_t totalDigits, uint32_t decimals) {
    // Clearing first makes the bytes behind a short value zeros, so whole images can be compared
    // and a text sorts before a longer one that begins with it.
    std::fill(image.begin(), image.end(), std::byte{0});
    switch (kind) {
        case StorageKind::AnsiText:
        case StorageKind::OtherAnsiText: return nWriteText<uint8_t>(image, source);
        case StorageKind::OwnedWideText:
        case StorageKind::WideText: return nWriteText<uint16_t>(image, source);
        case StorageKind::Boolean:
        case StorageKind::Int1: return nWriteSigned<uint8_t>(image, source);
        case StorageKind::Int2: return nWriteSigned<uint16_t>(image, source);
        case StorageKind::Int4: return nWriteSigned<uint32_t>(image, source);
        case StorageKind::Scalar8:
        case StorageKind::Int8: return nWriteSigned<uint64_t>(image, source);
        case StorageKind::Real4: return nWriteReal<uint32_t>(image, source);
        case StorageKind::Real8: return nWriteReal<uint64_t>(image, source);
        case StorageKind::Char:
        case StorageKind::UInt1: return nWriteUnsigned<uint8_t>(image, source);
        case StorageKind::UInt2: return nWriteUnsigned<uint16_t>(image, source);
        case StorageKind::ConvertedInt:
        case StorageKind::UInt4: return nWriteUnsigned<uint32_t>(image, source);
        case StorageKind::UInt8: return nWriteUnsigned<uint64_t>(image, source);
        case StorageKind::Currency: {
            const auto key = MakeCurrencySortKey(Read<CCurrency>(source));
            return nWriteBytes(image, std::as_bytes(std::span(key)));
        }
        case StorageKind::DateTime: return nWriteDateTime(image, source);
        case StorageKind::Buffer: return nWriteHex(image, source);
        case StorageKind::Numeric: return nWriteNumeric(image, source, totalDigits, decimals);
        case StorageKind::ConvertedBytes: return nWriteBytes(image, source);
        case StorageKind::Guid: return nWriteBytes(image, source, kGuidSize);
        case StorageKind::Block32: return nWriteBytes(image, source, kBlock32Size);
        // DataRef and Delegate have no writer: their images stay zeros and so compare equal.
        default: return 0;
    }
}

uint32_t nValueToRawThunk(const CTypedValue& value, Image image, eHostType type, uint32_t integerDigits,
                          uint32_t decimals) {
    return CKeySource(value, type, integerDigits, decimals).nWrite(image);
}

uint32_t nWriteValueAsRaw(const CTypedValue& value, std::vector<std::byte>& image, eHostType type,
                          uint32_t integerDigits, uint32_t decimals) {
    const CKeySource source(value, type, integerDigits, decimals);
    // A vector that already has bytes keeps its size, so reusing one gives keys of equal length,
    // with longer values cut to fit.
    if (image.empty()) image.resize(source.nGetImageSize());
    return source.nWrite(image);
}

}  // namespace korvan
