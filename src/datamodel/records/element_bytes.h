// Looking at the bytes of a record, which are not aligned and need not be terminated.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

namespace korvan {

using Bytes = std::span<const std::byte>;

/// The whole characters before the first zero one.
template <class Char>
Bytes UpToTerminator(Bytes text) {
    size_t size = 0;
    for (Char character; size + sizeof character <= text.size(); size += sizeof character) {
        std::memcpy(&character, text.data() + size, sizeof character);
        if (character == 0) break;
    }
    return text.first(size);
}

inline bool bSameBytes(Bytes a, Bytes b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

inline bool bAllBytesAre(Bytes bytes, std::byte value) {
    return std::all_of(bytes.begin(), bytes.end(), [value](std::byte byte) { return byte == value; });
}

}  // namespace korvan
