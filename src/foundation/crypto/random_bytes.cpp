/*
 * Fills buffers from the system generators, or from a chain of digests when both decline. The call
 * counter is the one variable kept between calls here, and it changes only through
 * InterlockedIncrement, so concurrent calls get different numbers.
 */
#include "foundation/crypto/random_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "foundation/crypto/sha_hash.h"
#include "platform/system_random.h"
#include "platform/win32.h"

namespace korvan {
namespace {

LONG gSeedCalls = 0;

template <class T>
uint32_t nFold(T* address) {
    // Both halves of a 64-bit address count; for a 32-bit address the upper half is zero.
    const uint64_t bits = reinterpret_cast<uintptr_t>(address);
    return static_cast<uint32_t>(bits ^ bits >> 32);
}

}  // namespace

void RandomBytes(std::span<uint8_t> buffer) {
    if (!bRandomFromCng(buffer) && !bRandomFromCryptoApi(buffer)) bRandomFromSeed(buffer);
}

bool bRandomFromSeed(std::span<uint8_t> buffer) {
    const uint32_t seed[10] = {
        nFold(&gSeedCalls),
        nFold(&seed),
        nFold(&errno),
        nFold(&std::strerror),
        static_cast<uint32_t>(InterlockedIncrement(&gSeedCalls)),
        static_cast<uint32_t>(std::time(nullptr)),
        GetTickCount(),
        static_cast<uint32_t>(std::clock()),
        GetCurrentProcessId(),
        GetCurrentThreadId(),
    };
    CShaHash hash;
    hash.Update({reinterpret_cast<const uint8_t*>(seed), sizeof seed});
    while (!buffer.empty()) {
        uint8_t block[CShaHash::kSha256Size];
        // Final also starts a new message, so the Update below makes the next block the digest of
        // this one. For 40 bytes the second block supplies 8.
        hash.Final(block);
        const size_t count = std::min(buffer.size(), sizeof block);
        std::copy_n(block, count, buffer.begin());
        buffer = buffer.subspan(count);
        hash.Update(block);
    }
    return true;
}

void FillRandom32(std::span<uint8_t, 32> buffer) { RandomBytes(buffer); }

}  // namespace korvan
