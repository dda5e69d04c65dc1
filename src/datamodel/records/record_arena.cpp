/*
 * Hands out slices of large blocks and opens a new block when the last one has too little left.
 */
#include "datamodel/records/record_arena.h"

#include <algorithm>

namespace korvan {
namespace {

constexpr size_t kBlocksBeforeDoubling = 5;

void DoubleIfItFits(uint32_t& step) {
    if (step <= UINT32_MAX / 2) step *= 2;
}

}  // namespace

void CRecordArena::SetAllocationSteps(uint32_t records, uint32_t bytes) {
    if (records != 0) recordsPerBlock_ = records;
    if (bytes != 0) blockByteCap_ = bytes;
}

std::span<std::byte> CRecordArena::pArenaAlloc(size_t size) {
    if (unused_.size() < size) OpenBlock(size);
    const std::span<std::byte> item = unused_.first(size);
    unused_ = unused_.subspan(size);
    return item;
}

void CRecordArena::OpenBlock(size_t itemSize) {
    uint32_t records = recordsPerBlock_;
    uint32_t byteCap = blockByteCap_;
    // The members stay unchanged, so the steps double just once: from the sixth block on, 500
    // records become 1000.
    if (blocks_.size() >= kBlocksBeforeDoubling) {
        DoubleIfItFits(records);
        DoubleIfItFits(byteCap);
    }
    // 500 items of 100 bytes make a block of 50000 bytes. An item above the byte cap gets a block
    // of exactly its size.
    const size_t capacity = std::max(itemSize, std::min<size_t>(records * itemSize, byteCap));
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(capacity));
    unused_ = {blocks_.back().get(), capacity};
}

void CRecordArena::Clear() {
    blocks_.clear();
    unused_ = {};
}

}  // namespace korvan
