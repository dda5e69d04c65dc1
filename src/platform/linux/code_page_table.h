// The mapping of one single-byte or double-byte code page. It is asked of iconv once and then only read, so that any
// thread converts without a lock.
#pragma once

#include <array>
#include <cstdint>

#pragma GCC visibility push(hidden)

namespace korvan::native {

/// A code is one byte, or a lead byte times 256 plus the byte after it.
struct CodePageTable {
    static constexpr uint16_t kUnmapped = 0xFFFF;

    std::array<bool, 0x100> isLeadByte;
    std::array<char16_t, 0x10000> unitOfCode;
    std::array<uint16_t, 0x10000> codeOfUnit;
};

/// Null for a code page that is not known here.
const CodePageTable* pFindCodePage(uint32_t codePage) noexcept;

}  // namespace korvan::native

#pragma GCC visibility pop
