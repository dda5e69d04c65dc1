/*
 * Computes SHA-1 and SHA-2 digests with one buffer and one state for every variant. Update gathers
 * bytes in block_ and runs Compress on each full block; Final pads through Update, writes the
 * state out and resets it, so the object is ready for the next message. Compress picks the SHA-1
 * rounds or the SHA-2 template, whose word type and shape select 32-bit or 64-bit arithmetic. The
 * methods change the shared state without a lock, so concurrent calls on one object must be kept
 * apart.
 */
#include "foundation/crypto/sha_hash.h"

#include <algorithm>
#include <bit>

namespace korvan {
namespace {

// SHA-256 uses the upper halves of SHA-512's round constants and initial value.
constexpr uint64_t kRoundConstants[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc, 0x3956c25bf348b538,
    0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118, 0xd807aa98a3030242, 0x12835b0145706fbe,
    0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2, 0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235,
    0xc19bf174cf692694, 0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5, 0x983e5152ee66dfab,
    0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4, 0xc6e00bf33da88fc2, 0xd5a79147930aa725,
    0x06ca6351e003826f, 0x142929670a0e6e70, 0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed,
    0x53380d139d95b3df, 0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30, 0xd192e819d6ef5218,
    0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8, 0x19a4c116b8d2d0c8, 0x1e376c085141ab53,
    0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8, 0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373,
    0x682e6ff3d6b2b8a3, 0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b, 0xca273eceea26619c,
    0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178, 0x06f067aa72176fba, 0x0a637dc5a2c898a6,
    0x113f9804bef90dae, 0x1b710b35131c471b, 0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc,
    0x431d67c49c100d4c, 0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817,
};
constexpr std::array<uint64_t, 8> kSha512Start = {
    0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
    0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179,
};
constexpr std::array<uint64_t, 8> kSha384Start = {
    0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17, 0x152fecd8f70e5939,
    0x67332667ffc00b31, 0x8eb44a8768581511, 0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4,
};
// SHA-1 has five state words; the other three stay zero and take no part.
constexpr std::array<uint64_t, 8> kSha1Start = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};

constexpr size_t kWordsPerBlock = 16;

/// What sets the two word sizes of SHA-2 apart: the rounds, and the rotations of the four mixing functions.
struct Sha2Shape {
    size_t rounds;
    // A sum rotates by all three counts, while a sigma rotates by the first two and shifts by the
    // third, so that one must stay last.
    int sum0[3], sum1[3], sigma0[3], sigma1[3];
};
constexpr Sha2Shape kShape32{64, {2, 13, 22}, {6, 11, 25}, {7, 18, 3}, {17, 19, 10}};
constexpr Sha2Shape kShape64{80, {28, 34, 39}, {14, 18, 41}, {1, 8, 7}, {19, 61, 6}};

template <class Word>
void LoadBlock(const uint8_t* block, Word* words) {
    // The highest byte comes first, whatever the byte order of the machine: 61 62 63 80 becomes
    // 0x61626380. The callers zero the array, since each word is read before it is first written.
    for (size_t i = 0; i < kWordsPerBlock * sizeof(Word); ++i) {
        words[i / sizeof(Word)] = words[i / sizeof(Word)] << 8 | block[i];
    }
}

template <class Word>
Word Choose(Word x, Word y, Word z) {
    return (x & y) ^ (~x & z);
}

template <class Word>
Word Majority(Word x, Word y, Word z) {
    return (x & y) ^ (x & z) ^ (y & z);
}

template <class Word>
Word Sum(Word x, const int (&by)[3]) {
    return std::rotr(x, by[0]) ^ std::rotr(x, by[1]) ^ std::rotr(x, by[2]);
}

template <class Word>
Word Sigma(Word x, const int (&by)[3]) {
    return std::rotr(x, by[0]) ^ std::rotr(x, by[1]) ^ (x >> by[2]);
}

void CompressSha1(std::array<uint64_t, 8>& state, const uint8_t* block) {
    constexpr uint32_t kStageConstants[] = {0x5a827999, 0x6ed9eba1, 0x8f1bbcdc, 0xca62c1d6};
    constexpr size_t kRounds = 80, kRoundsPerStage = 20;
    uint32_t w[kRounds] = {};
    LoadBlock(block, w);
    for (size_t t = kWordsPerBlock; t < kRounds; ++t) w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    std::array<uint32_t, 5> v;
    std::copy_n(state.begin(), v.size(), v.begin());
    for (size_t t = 0; t < kRounds; ++t) {
        // This is a copy, so the new `v` is built from the values before the round.
        const auto [a, b, c, d, e] = v;
        const size_t stage = t / kRoundsPerStage;
        // Rounds 0-19 choose and rounds 40-59 take the majority; the two other stages use a plain
        // XOR.
        const uint32_t mixed = stage == 0 ? Choose(b, c, d) : stage == 2 ? Majority(b, c, d) : b ^ c ^ d;
        v = {std::rotl(a, 5) + mixed + e + kStageConstants[stage] + w[t], a, std::rotl(b, 30), c, d};
    }
    // The cast wraps the sum at 32 bits and keeps the upper half zero: 0xFFFFFFFF + 2 is stored as
    // 1.
    for (size_t i = 0; i < v.size(); ++i) state[i] = static_cast<uint32_t>(state[i] + v[i]);
}

template <class Word>
void CompressSha2(std::array<uint64_t, 8>& state, const uint8_t* block, const Sha2Shape& shape) {
    Word w[std::size(kRoundConstants)] = {};
    LoadBlock(block, w);
    for (size_t t = kWordsPerBlock; t < shape.rounds; ++t) {
        w[t] = Sigma(w[t - 2], shape.sigma1) + w[t - 7] + Sigma(w[t - 15], shape.sigma0) + w[t - 16];
    }

    std::array<Word, 8> v;
    std::copy(state.begin(), state.end(), v.begin());
    for (size_t t = 0; t < shape.rounds; ++t) {
        const auto [a, b, c, d, e, f, g, h] = v;
        // For 32-bit words the shift is 8 * (8 - 4) = 32, which leaves the upper half of the
        // constant; for 64-bit words it is 0.
        const Word constant = kRoundConstants[t] >> 8 * (sizeof(uint64_t) - sizeof(Word));
        const Word t1 = h + Sum(e, shape.sum1) + Choose(e, f, g) + constant + w[t];
        const Word t2 = Sum(a, shape.sum0) + Majority(a, b, c);
        v = {t1 + t2, a, b, c, d + t1, e, f, g};
    }
    for (size_t i = 0; i < v.size(); ++i) state[i] = static_cast<Word>(state[i] + v[i]);
}

}  // namespace

// 16 words make 64 or 128 bytes; the larger size is exactly what block_ holds.
size_t CShaHash::nGetBlockSize() const noexcept { return kWordsPerBlock * nGetWordSize(); }

size_t CShaHash::nGetWordSize() const noexcept {
    return variant_ == ShaVariant::Sha384 || variant_ == ShaVariant::Sha512 ? sizeof(uint64_t) : sizeof(uint32_t);
}

size_t CShaHash::nGetDigestSize() const noexcept {
    switch (variant_) {
        case ShaVariant::Sha1: return 20;
        case ShaVariant::Sha384: return 48;
        case ShaVariant::Sha512: return 64;
        default: return kSha256Size;
    }
}

void CShaHash::Reset() noexcept {
    byteCount_ = 0;
    switch (variant_) {
        case ShaVariant::Sha1: state_ = kSha1Start; break;
        case ShaVariant::Sha384: state_ = kSha384Start; break;
        case ShaVariant::Sha512: state_ = kSha512Start; break;
        default:
            std::transform(kSha512Start.begin(), kSha512Start.end(), state_.begin(),
                           [](uint64_t word) { return word >> 32; });
    }
}

void CShaHash::Compress() noexcept {
    if (variant_ == ShaVariant::Sha1) {
        CompressSha1(state_, block_.data());
    } else if (nGetWordSize() == sizeof(uint32_t)) {
        CompressSha2<uint32_t>(state_, block_.data(), kShape32);
    } else {
        CompressSha2<uint64_t>(state_, block_.data(), kShape64);
    }
}

void CShaHash::Update(std::span<const uint8_t> bytes) noexcept {
    const size_t blockSize = nGetBlockSize();
    while (!bytes.empty()) {
        // The fill of block_ follows from the total alone, so byteCount_ must grow by exactly the
        // bytes copied. 100 bytes given to a new SHA-256 message compress one block and leave 36
        // waiting.
        const size_t filled = byteCount_ % blockSize;
        const size_t count = std::min(bytes.size(), blockSize - filled);
        std::copy_n(bytes.begin(), count, block_.begin() + filled);
        bytes = bytes.subspan(count);
        byteCount_ += count;
        if (filled + count == blockSize) Compress();
    }
}

void CShaHash::Finish(std::span<uint8_t> digest) noexcept {
    // The message ends with a one bit, zeros, and its length in bits as the last two words of a block.
    const size_t wordSize = nGetWordSize(), blockSize = nGetBlockSize();
    // The padding ends exactly on a block. After 3 bytes of SHA-256 there are 63 - 11 = 52 zeros,
    // and 3 + 61 makes 64. After 56 bytes the length no longer fits, so 63 zeros carry the message
    // on to 128.
    const size_t zeros = blockSize - 1 - (byteCount_ + 2 * wordSize) % blockSize;
    const size_t paddingSize = 1 + zeros + 2 * wordSize;
    std::array<uint8_t, 2 * kMaxBlockSize> padding{0x80};
    size_t last = paddingSize;
    // The length is taken before the Update below, which counts the padding too. Filling from the
    // end backwards puts the highest byte first, and 128 bits hold the product even where eight
    // times the count exceeds 64.
    for (unsigned __int128 bits = byteCount_ * __int128{8}; bits != 0; bits >>= 8)
        padding[--last] = static_cast<uint8_t>(bits);
    Update({padding.data(), paddingSize});

    // Each word gives its highest byte first: byte 5 of a SHA-256 digest is word 1 shifted right
    // by 16. SHA-384 stops after six of the eight words.
    for (size_t i = 0; i < std::min(digest.size(), nGetDigestSize()); ++i) {
        digest[i] = static_cast<uint8_t>(state_[i / wordSize] >> 8 * (wordSize - 1 - i % wordSize));
    }
    Reset();
}

void CShaHash::Final(std::span<uint8_t> digest) noexcept {
    // Finish has reset the state, so the first digest goes in as a new 32-byte message.
    if (variant_ == ShaVariant::DoubleSha256) {
        uint8_t first[kSha256Size];
        Finish(first);
        Update(first);
    }
    Finish(digest);
}

}  // namespace korvan
