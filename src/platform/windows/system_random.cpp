/*
 * Fills a buffer with random bytes from CNG or from the older CryptoAPI. The two functions do not
 * call each other, and each returns false when its library, an export or a call fails. After a
 * false the contents of the buffer must not be used.
 */
#include "platform/system_random.h"

#include "platform/windows/system_library.h"

namespace korvan {
namespace {

constexpr ULONG kUseSystemPreferredRng = 2;
constexpr DWORD kProviderRsaFull = 1;
constexpr DWORD kVerifyContext = 0xF0000000;

}  // namespace

bool bRandomFromCng(std::span<uint8_t> buffer) noexcept {
    const CSystemLibrary library(u"Bcrypt.dll");
    const auto generate = library.pFind<LONG(void*, BYTE*, ULONG, ULONG)>("BCryptGenRandom");
    // The size goes on as a 32-bit number; a larger one would be cut and leave part of the buffer
    // unfilled.
    if (!generate || buffer.size() > MAXDWORD) return false;
    // With this flag no provider is needed. If the system refuses that, the code below opens the
    // RNG provider by name and asks again.
    if (generate(nullptr, buffer.data(), buffer.size(), kUseSystemPreferredRng) == 0) return true;

    const auto open =
        library.pFind<LONG(void**, const char16_t*, const char16_t*, ULONG)>("BCryptOpenAlgorithmProvider");
    const auto close = library.pFind<LONG(void*, ULONG)>("BCryptCloseAlgorithmProvider");
    void* provider = nullptr;
    if (!open || !close || open(&provider, u"RNG", nullptr, 0) != 0) return false;
    const bool filled = generate(provider, buffer.data(), buffer.size(), 0) == 0;
    close(provider, 0);
    return filled;
}

bool bRandomFromCryptoApi(std::span<uint8_t> buffer) noexcept {
    const CSystemLibrary library(u"Advapi32.dll");
    const auto acquire =
        library.pFind<BOOL(ULONG_PTR*, const char16_t*, const char16_t*, DWORD, DWORD)>("CryptAcquireContextW");
    const auto generate = library.pFind<BOOL(ULONG_PTR, DWORD, BYTE*)>("CryptGenRandom");
    const auto release = library.pFind<BOOL(ULONG_PTR, DWORD)>("CryptReleaseContext");
    if (!acquire || !generate || !release || buffer.size() > MAXDWORD) return false;

    ULONG_PTR context = 0;
    if (!acquire(&context, nullptr, nullptr, kProviderRsaFull, kVerifyContext)) return false;
    const bool filled = generate(context, buffer.size(), buffer.data());
    // Release stands first so that the context is given back even when no bytes were generated.
    return release(context, 0) && filled;
}

}  // namespace korvan
