#include "standins/ado/backend/row_arena.h"

#include <mutex>
#include <utility>

namespace korvan::adostandin {
namespace {

using Block = CRowArena::Block;

constexpr size_t kLargestRow = sizeof(Block) / 8;

// Plain pointers, so that an arena may still end while the process does.
std::mutex sparesMutex;
std::array<Block*, 1024> spares;
size_t spareCount = 0;

std::unique_ptr<Block> TakeBlock() {
    const std::lock_guard lock(sparesMutex);
    return spareCount > 0 ? std::unique_ptr<Block>(spares[--spareCount]) : std::make_unique_for_overwrite<Block>();
}

}  // namespace

CRowArena::~CRowArena() {
    const std::lock_guard lock(sparesMutex);
    for (std::unique_ptr<Block>& block : blocks_) {
        if (spareCount < spares.size()) spares[spareCount++] = block.release();
    }
}

void* CRowArena::pAllocate(size_t bytes) {
    if (bytes > kLargestRow) return nullptr;
    if (bytes > free_.size()) free_ = *blocks_.emplace_back(TakeBlock());
    return std::exchange(free_, free_.subspan(bytes)).data();
}

}  // namespace korvan::adostandin
