// Message digests of the SHA family (FIPS 180-4). One object computes one algorithm, any number of times.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/ref_counted.h"

namespace korvan {

enum class ShaVariant {
    Sha1,
    Sha256,
    Sha384,
    Sha512,
    DoubleSha256,  ///< the SHA-256 digest of the SHA-256 digest
};

class CShaHash : public CKVUnknown {
public:
    static constexpr size_t kSha256Size = 32;

    explicit CShaHash(ShaVariant variant = ShaVariant::Sha256) noexcept : variant_(variant) { Reset(); }

    void Reset() noexcept;
    void Update(std::span<const uint8_t> bytes) noexcept;
    /// Writes as much of the digest as fits, and starts a new message.
    void Final(std::span<uint8_t> digest) noexcept;

    size_t nGetBlockSize() const noexcept;
    size_t nGetDigestSize() const noexcept;

private:
    static constexpr size_t kMaxBlockSize = 128;

    size_t nGetWordSize() const noexcept;
    void Compress() noexcept;
    void Finish(std::span<uint8_t> digest) noexcept;

    ShaVariant variant_;
    /// Words of 32 bits lie in the lower halves.
    std::array<uint64_t, 8> state_;
    uint64_t byteCount_;
    std::array<uint8_t, kMaxBlockSize> block_{};
};

}  // namespace korvan
