// The system's two cryptographic generators. Each answers whether it filled the buffer, and keeps nothing.
#pragma once

#include <cstdint>
#include <span>

namespace korvan {

/// CNG on Windows, getrandom on Linux.
bool bRandomFromCng(std::span<uint8_t> buffer) noexcept;

/// The older one: CryptoAPI on Windows, /dev/urandom on Linux.
bool bRandomFromCryptoApi(std::span<uint8_t> buffer) noexcept;

}  // namespace korvan
