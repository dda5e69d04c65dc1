// The host's exact decimal number of up to 38 digits, which an HT_NUMERIC value points to, and the proxy that makes it.
//
// A number has a precision: its total digits, and how many of them are decimals. Its *digit bytes* are the number times
// 10^decimals as a little-endian two's-complement integer of nNumericByteCount(digits) bytes. With 0 digits they are
// the *record* instead: 18 bytes that carry their own precision.
#pragma once

#include <cstdint>

#include "korvan/interface.h"

namespace korvan {

inline constexpr uint32_t kNumericMaxDigits = 38;
inline constexpr uint32_t kNumericRecordSize = 18;
inline constexpr uint32_t kNumericSortKeySize = 32;

/// The fewest bytes that hold every number of `digits` digits with its sign.
constexpr uint32_t nNumericByteCount(uint32_t digits) {
    if (digits == 0 || digits > kNumericMaxDigits) return kNumericRecordSize;
    const uint32_t magnitudeBits = digits * 33220 / 10000 + 1;  // log2(10) is 3.3220
    return magnitudeBits / 8 + 1;
}

/// Operations that answer a code answer as in host_type.h, and change nothing when they fail.
class INumeric {
public:
    /// The digit bytes in the present precision, valid until the number changes.
    virtual const void* pGetDigitBytes() = 0;
    virtual uint32_t nGetDigitByteCount() = 0;
    virtual uint32_t nSetFromDigitBytes(uint32_t digits, uint32_t decimals, const void* bytes) = 0;
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual void WriteRecord(void* record) = 0;
    virtual uint32_t nSetFromRecord(const void* record, uint64_t length) = 0;
    /// Writes 32 bytes whose unsigned order is that of the numbers, whatever their precisions.
    virtual void WriteSortKey(void* key) = 0;
    virtual void Reserved8() {}
    /// Takes the other's number and precision.
    virtual void Assign(INumeric* other) = 0;
    /// The smallest and the largest number of the present precision.
    virtual void SetMinimum() = 0;
    virtual void SetMaximum() = 0;
    virtual void Reserved12() {}
    virtual void Reserved13() {}
    virtual void Reserved14() {}
    /// The number as a 96-bit magnitude with at most 28 decimals. Answers 0 only when it fits exactly.
    virtual uint32_t nToDecimal(uint32_t* low, uint32_t* middle, uint32_t* high, Bool32* negative, uint8_t* scale) = 0;
    virtual void Negate() = 0;
    virtual void Reserved17() {}
    virtual void Reserved18() {}
    /// Writes the digit bytes that the number has in another precision.
    virtual uint32_t nWriteDigitBytes(void* bytes, uint32_t digits, uint32_t decimals) = 0;
    virtual void Reserved20() {}
    virtual uint32_t nGetDigits() = 0;
    virtual uint32_t nGetDecimals() = 0;
    virtual Bool32 bIsNegative() = 0;
    /// Rounds surplus decimals away; fails when the integer part does not fit.
    virtual uint32_t nSetPrecision(uint32_t digits, uint32_t decimals) = 0;

protected:
    ~INumeric() = default;
};

/// What the runtime's `pQueryProxy` answers to kNumericProxyId.
class INumericProxy {
public:
    /// A new zero. `options` is 0.
    virtual INumeric* pCreateNumeric(uint32_t options, uint32_t digits, uint32_t decimals) = 0;
    virtual void ReleaseNumeric(INumeric* numeric) = 0;

protected:
    ~INumericProxy() = default;
};

inline constexpr uint32_t kNumericProxyId = 102;

}  // namespace korvan
