// The two counts of the driver's own descriptions.
#pragma once

#include <cstdint>

#include "foundation/ref_counted.h"
#include "host/library.h"

namespace korvan {

/// A Ref to the class holds a framework reference, a Ref to `Interface` an interface reference, as the host does. The
/// object lives until both counts are 0. The host changes its count from any thread, and the last release reaches the
/// driver's own counts, so both slots take the library's lock.
template <class Interface>
class CCountedDescription : public Interface, public CRefCounted {
public:
    int32_t nGetInterfaceVersion() override { return Interface::kVersion; }
    int32_t nGetInterfaceKind() override { return 1; }

    void AddInterfaceRef() override {
        const CLibraryLock lock;
        ++interfaceCount_;
    }

    uint32_t ReleaseInterfaceRef() override {
        const CLibraryLock lock;
        if (interfaceCount_ == 0) return 0;
        const Ref<CRefCounted> lastOwner(this);
        return --interfaceCount_;
    }

protected:
    bool bIsHeldElsewhere() const noexcept override { return interfaceCount_ != 0 || CRefCounted::bIsHeldElsewhere(); }

    /// `description` with one more interface reference, the way a slot answers it. Null stays null.
    template <class Description>
    static Description* pHandOut(Description* description) {
        if (description) description->AddInterfaceRef();
        return description;
    }

private:
    uint32_t interfaceCount_ = 0;
};

}  // namespace korvan
