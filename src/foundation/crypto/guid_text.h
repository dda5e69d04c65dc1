// 16-byte identifiers and their text. The bytes are taken in memory order (that of RFC 4122), not as the little-endian
// fields of a Windows GUID.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace korvan {

class CHostString;

inline constexpr size_t kGuidSize = 16;
inline constexpr size_t kGuidTextLength = 36;

/// A random identifier of version 4.
void MakeRandomGuid(std::span<uint8_t, kGuidSize> guid);

/// Lower-case hexadecimal in groups of 8-4-4-4-12, and a terminator.
void GuidToText(std::span<const uint8_t, kGuidSize> guid, std::span<char16_t, kGuidTextLength + 1> text);

/// The same text between braces. Throws std::bad_alloc when it cannot be stored.
void GuidToBracedString(std::span<const uint8_t, kGuidSize> guid, CHostString& text);

}  // namespace korvan
