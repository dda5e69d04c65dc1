// Memory for the many small rows of one result, which is given up all at once.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace korvan::adostandin {

/// Some of the blocks are kept for later results: fresh pages from the system cost more than filling them.
class CRowArena {
public:
    using Block = std::array<std::byte, 16 * 1024>;

    CRowArena() = default;
    CRowArena(const CRowArena&) = delete;
    CRowArena& operator=(const CRowArena&) = delete;
    ~CRowArena();

    /// Null for so many bytes that they are better freed on their own.
    void* pAllocate(size_t bytes);

private:
    std::vector<std::unique_ptr<Block>> blocks_;
    std::span<std::byte> free_;
};

}  // namespace korvan::adostandin
