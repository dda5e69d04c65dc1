#include "standins/runtime/library/numeric_object.h"

#include <atomic>
#include <cstring>

#include "korvan/host_type.h"
#include "platform/win32.h"

namespace korvan::runtime {
namespace {

constexpr size_t kDigitsOffset = sizeof(Int128);
constexpr size_t kDecimalsOffset = kDigitsOffset + 1;
constexpr uint32_t kDecimalMaxScale = 28;
constexpr int kDecimalBits = 96;

std::atomic<int64_t> gLiveNumerics = 0;
std::atomic<bool> gProxyLent = true;

void WriteHighByteFirst(uint8_t* out, Int128 number) {
    for (size_t i = sizeof number; i-- > 0; number >>= 8) out[i] = static_cast<uint8_t>(number);
}

class CNumericProxy final : public INumericProxy {
public:
    INumeric* pCreateNumeric(uint32_t, uint32_t digits, uint32_t decimals) override {
        auto* numeric = new CNumeric;
        numeric->nSetPrecision(digits, decimals);
        return numeric;
    }
    void ReleaseNumeric(INumeric* numeric) override { delete static_cast<CNumeric*>(numeric); }
};

}  // namespace

KV_EXPORT void* pQueryProxy(uint32_t id) {
    static CNumericProxy proxy;
    return id == kNumericProxyId && gProxyLent ? static_cast<INumericProxy*>(&proxy) : nullptr;
}

void LendNumericProxy(bool lent) { gProxyLent = lent; }

CNumeric::CNumeric(const ExactNumber& number) : number_(number) { ++gLiveNumerics; }

CNumeric::~CNumeric() { --gLiveNumerics; }

int64_t CNumeric::nGetLiveCount() { return gLiveNumerics; }

void CNumeric::Assign(INumeric* other) {
    const auto& source = *static_cast<CNumeric*>(other);
    number_ = source.number_;
    digits_ = source.digits_;
}

std::optional<ExactNumber> CNumeric::InPrecision(uint32_t digits, uint32_t decimals) const {
    if (digits == 0) return number_;
    const auto scaled = number_.WithScale(decimals);
    return scaled && digits <= kNumericMaxDigits && scaled->bFits(digits) ? scaled : std::nullopt;
}

uint32_t CNumeric::nSetPrecision(uint32_t digits, uint32_t decimals) {
    const auto scaled = InPrecision(digits, decimals);
    if (!scaled) return kValueOutOfRange;
    number_ = *scaled;
    digits_ = digits;
    return kValueDone;
}

const void* CNumeric::pGetDigitBytes() {
    WriteRecord(digitBytes_.data());
    return digitBytes_.data();
}

uint32_t CNumeric::nWriteDigitBytes(void* bytes, uint32_t digits, uint32_t decimals) {
    const auto scaled = InPrecision(digits, decimals);
    if (!scaled) return kValueOutOfRange;
    if (digits == 0) {
        WriteRecord(bytes);
    } else {
        std::memcpy(bytes, &scaled->units, nNumericByteCount(digits));
    }
    return kValueDone;
}

void CNumeric::WriteRecord(void* record) {
    auto* bytes = static_cast<uint8_t*>(record);
    std::memcpy(bytes, &number_.units, sizeof number_.units);
    bytes[kDigitsOffset] = static_cast<uint8_t>(digits_);
    bytes[kDecimalsOffset] = static_cast<uint8_t>(number_.scale);
}

uint32_t CNumeric::nSet(const void* bytes, size_t count, uint32_t digits, uint32_t decimals) {
    if (digits > kNumericMaxDigits || decimals > kNumericMaxDigits) return kValueOutOfRange;
    ExactNumber number{static_cast<const int8_t*>(bytes)[count - 1] < 0 ? -1 : 0, decimals};
    std::memcpy(&number.units, bytes, count);
    if (!number.bFits(kNumericMaxDigits)) return kValueOutOfRange;
    number_ = number;
    digits_ = digits;
    return kValueDone;
}

uint32_t CNumeric::nSetFromDigitBytes(uint32_t digits, uint32_t decimals, const void* bytes) {
    if (digits == 0) return nSetFromRecord(bytes, kNumericRecordSize);
    return nSet(bytes, nNumericByteCount(digits), digits, decimals);
}

uint32_t CNumeric::nSetFromRecord(const void* record, uint64_t length) {
    if (length < kNumericRecordSize) return kValueNotSupported;
    const auto* bytes = static_cast<const uint8_t*>(record);
    return nSet(bytes, sizeof(Int128), bytes[kDigitsOffset], bytes[kDecimalsOffset]);
}

void CNumeric::WriteSortKey(void* key) {
    auto* bytes = static_cast<uint8_t*>(key);
    const auto [whole, fraction] = number_.Split();
    WriteHighByteFirst(bytes, whole);
    WriteHighByteFirst(bytes + sizeof whole, fraction);
    bytes[0] ^= 0x80;
}

uint32_t CNumeric::nToDecimal(uint32_t* low, uint32_t* middle, uint32_t* high, Bool32* negative, uint8_t* scale) {
    Int128 magnitude = bIsNegative() ? -number_.units : number_.units;
    uint32_t decimals = number_.scale;
    for (; magnitude >> kDecimalBits != 0 || decimals > kDecimalMaxScale; magnitude /= 10, --decimals) {
        if (decimals == 0 || magnitude % 10 != 0) return kValueOutOfRange;
    }
    *low = static_cast<uint32_t>(magnitude);
    *middle = static_cast<uint32_t>(magnitude >> 32);
    *high = static_cast<uint32_t>(magnitude >> 64);
    *negative = bIsNegative();
    *scale = static_cast<uint8_t>(decimals);
    return kValueDone;
}

}  // namespace korvan::runtime
