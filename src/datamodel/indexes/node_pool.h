// Elements of one size, handed out from blocks of about 4 KB.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace korvan {

/// Freed elements are used again, and the blocks go with the pool: an index lives no longer than the rows it orders.
class CNodePool {
public:
    explicit CNodePool(size_t elementSize);

    /// Not initialised, and aligned for a pointer. Throws std::bad_alloc.
    void* pAllocate();
    void Free(void* element) noexcept;

private:
    struct FreeElement {
        FreeElement* next;
    };

    void AddBlock();

    size_t elementSize_;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    FreeElement* free_ = nullptr;
};

}  // namespace korvan
