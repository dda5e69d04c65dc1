// Storage for many small items that are all freed together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace korvan {

class CRecordArena {
public:
    /// A block holds `records` items but at most `bytes`; 0 leaves a step as it is. Both double at the sixth block.
    void SetAllocationSteps(uint32_t records, uint32_t bytes);

    /// Uninitialised bytes that keep their address until Clear.
    std::span<std::byte> pArenaAlloc(size_t size);
    void Clear();

private:
    void OpenBlock(size_t itemSize);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::span<std::byte> unused_;  // the rest of the last block
    uint32_t recordsPerBlock_ = 500;
    uint32_t blockByteCap_ = 0x200000;
};

}  // namespace korvan
