// The runtime's numeric object.
#pragma once

#include <array>
#include <cstddef>

#include "korvan/numeric.h"
#include "standins/runtime/library/exact_number.h"

namespace korvan::runtime {

/// Its record is the 16 digit bytes of the widest precision, then the digits and the decimals, one byte each.
class CNumeric final : public INumeric {
public:
    /// A number that was given no precision has the widest.
    explicit CNumeric(const ExactNumber& number = {});
    CNumeric(const CNumeric&) = delete;
    CNumeric& operator=(const CNumeric&) = delete;
    ~CNumeric();

    static int64_t nGetLiveCount();

    const ExactNumber& number() const { return number_; }

    const void* pGetDigitBytes() override;
    uint32_t nGetDigitByteCount() override { return nNumericByteCount(digits_); }
    uint32_t nSetFromDigitBytes(uint32_t digits, uint32_t decimals, const void* bytes) override;
    void WriteRecord(void* record) override;
    uint32_t nSetFromRecord(const void* record, uint64_t length) override;
    void WriteSortKey(void* key) override;
    void Assign(INumeric* other) override;
    void SetMinimum() override { number_.units = 1 - PowerOfTen(nGetDigits()); }
    void SetMaximum() override { number_.units = PowerOfTen(nGetDigits()) - 1; }
    uint32_t nToDecimal(uint32_t* low, uint32_t* middle, uint32_t* high, Bool32* negative, uint8_t* scale) override;
    void Negate() override { number_.units = -number_.units; }
    uint32_t nWriteDigitBytes(void* bytes, uint32_t digits, uint32_t decimals) override;
    uint32_t nGetDigits() override { return digits_ != 0 ? digits_ : kNumericMaxDigits; }
    uint32_t nGetDecimals() override { return number_.scale; }
    Bool32 bIsNegative() override { return number_.units < 0; }
    uint32_t nSetPrecision(uint32_t digits, uint32_t decimals) override;

private:
    std::optional<ExactNumber> InPrecision(uint32_t digits, uint32_t decimals) const;
    uint32_t nSet(const void* bytes, size_t count, uint32_t digits, uint32_t decimals);

    ExactNumber number_;
    uint32_t digits_ = 0;
    std::array<std::byte, kNumericRecordSize> digitBytes_;
};

/// Whether pQueryProxy gives a module the proxy that makes these objects.
void LendNumericProxy(bool lent);

}  // namespace korvan::runtime
