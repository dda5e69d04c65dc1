#include "standins/runtime/library/memory_service.h"

#include <cstdlib>
#include <cstring>

#include "standins/runtime/runtime_control.h"

namespace korvan::runtime {
namespace {

constexpr size_t kTerminatorSize = sizeof(char16_t);

HostStringHeader* pHeaderOf(void* content) { return static_cast<HostStringHeader*>(content) - 1; }

size_t nBlockSize(uint32_t capacity) { return sizeof(HostStringHeader) + capacity + kTerminatorSize; }

}  // namespace

void CMemoryService::Free(void* content) {
    std::free(pHeaderOf(content));
    --liveStrings_;
}

int32_t CMemoryService::nAllocate(void** content, uint32_t capacity, uint32_t) {
    auto* header = static_cast<HostStringHeader*>(bMayAllocate() ? std::malloc(nBlockSize(capacity)) : nullptr);
    if (!header) return kOutOfMemoryResult;
    *header = {.flags = 0, .count = 1, .capacity = capacity, .length = 0};
    *content = std::memset(header + 1, 0, kTerminatorSize);
    ++liveStrings_;
    return 0;
}

int32_t CMemoryService::nEnlarge(void** content, uint32_t capacity, uint32_t) {
    HostStringHeader* header = pHeaderOf(*content);
    if (capacity <= header->capacity) return 0;
    header = static_cast<HostStringHeader*>(bMayAllocate() ? std::realloc(header, nBlockSize(capacity)) : nullptr);
    if (!header) return kOutOfMemoryResult;
    header->capacity = capacity;
    *content = header + 1;
    return 0;
}

void CMemoryService::FailAllocationsAfter(uint32_t successes) {
    allowance_ = successes;
    limited_ = true;
}

uint32_t CMemoryService::nAllowAllocations() {
    limited_ = false;
    const int64_t left = allowance_.exchange(0);
    return left < 0 ? static_cast<uint32_t>(-left) : 0;
}

bool CMemoryService::bMayAllocate() { return !limited_ || allowance_-- > 0; }

}  // namespace korvan::runtime
