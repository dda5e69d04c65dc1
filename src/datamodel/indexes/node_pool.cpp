/*
 * Keeps the unused elements in a linked list whose links lie in the elements themselves, and cuts
 * up a new block when that list is empty.
 */
#include "datamodel/indexes/node_pool.h"

#include <algorithm>
#include <new>
#include <utility>

namespace korvan {
namespace {

constexpr size_t kBlockSize = 4096;
constexpr size_t kFewestPerBlock = 2;

}  // namespace

// Rounds up to whole pointers, so that a link fits and stays aligned: with 8-byte pointers, 20
// becomes 24.
CNodePool::CNodePool(size_t elementSize)
    : elementSize_((elementSize + sizeof(FreeElement) - 1) / sizeof(FreeElement) * sizeof(FreeElement)) {}

void* CNodePool::pAllocate() {
    if (!free_) AddBlock();
    return std::exchange(free_, free_->next);
}

void CNodePool::Free(void* element) noexcept { free_ = new (element) FreeElement{free_}; }

void CNodePool::AddBlock() {
    const size_t count = std::max(kBlockSize / elementSize_, kFewestPerBlock);
    std::byte* block = blocks_.emplace_back(std::make_unique_for_overwrite<std::byte[]>(count * elementSize_)).get();
    // Goes backwards, so that the block is handed out from its lowest address up.
    for (size_t i = count; i-- > 0;) free_ = new (block + i * elementSize_) FreeElement{free_};
}

}  // namespace korvan
