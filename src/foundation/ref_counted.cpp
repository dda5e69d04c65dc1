#include "foundation/ref_counted.h"

namespace korvan {

uint32_t CKVUnknown::Release() noexcept {
    const uint32_t remaining = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (remaining == 0) delete this;
    return remaining;
}

void ReleaseLastReference(CRefCounted* object) noexcept {
    if (!object || object->count_ == 0) return;
    if (--object->count_ == 0 && !object->bIsHeldElsewhere()) delete object;
}

}  // namespace korvan
