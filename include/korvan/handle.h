// How the host names an opened table.
#pragma once

#include <cstdint>

#include "korvan/interface.h"

namespace korvan {

/// Implemented by the host. The driver keeps one table object for each pair of numbers, and never keeps the handle
/// itself; both numbers must stay the same while the table is open.
class IHostHandle : public IVersioned {
public:
    virtual void AddRef() = 0;
    virtual uint32_t nRelease() = 0;
    /// Slot 7. Tells the tables of one context apart.
    virtual int64_t nGetFileId() = 0;
    /// Slot 8. The context: a group of tables that the host opened together and may close together.
    virtual int64_t nGetContext() = 0;

protected:
    ~IHostHandle() = default;
};

}  // namespace korvan
