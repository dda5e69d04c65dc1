// The runtime's memory service: the heap of the strings that host and driver share.
#pragma once

#include <atomic>
#include <cstdint>

#include "korvan/services.h"

namespace korvan::runtime {

class CMemoryService final : public IMemoryService {
public:
    void Free(void* content) override;
    int32_t nAllocate(void** content, uint32_t capacity, uint32_t options) override;
    int32_t nEnlarge(void** content, uint32_t capacity, uint32_t options) override;

    int64_t nGetLiveStrings() const { return liveStrings_; }
    void FailAllocationsAfter(uint32_t successes);
    uint32_t nAllowAllocations();

private:
    bool bMayAllocate();

    std::atomic<int64_t> liveStrings_ = 0;
    std::atomic<bool> limited_ = false;
    /// Goes below 0 by one for each refusal.
    std::atomic<int64_t> allowance_ = 0;
};

}  // namespace korvan::runtime
