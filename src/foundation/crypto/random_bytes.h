// Random bytes for new record values. Any thread may ask for them.
#pragma once

#include <cstdint>
#include <span>

namespace korvan {

/// Fills `buffer` from the first source that answers: the system's two generators, then bRandomFromSeed.
void RandomBytes(std::span<uint8_t> buffer);

/// The last resort, which always delivers: a chain of SHA-256 digests that starts from facts of the process.
bool bRandomFromSeed(std::span<uint8_t> buffer);

void FillRandom32(std::span<uint8_t, 32> buffer);

/// Called at shutdown. The sources keep nothing between calls, so there is nothing to release.
inline void FreeRandomSources() noexcept {}

}  // namespace korvan
