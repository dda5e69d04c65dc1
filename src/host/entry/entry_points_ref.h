// One of the driver's own references on an entry object. The host's uses are counted apart.
#pragma once

#include "foundation/ref_counted.h"

namespace korvan {

class CAccessEntryPoints;

struct EntryPointsRefTraits {
    static void AddRef(CAccessEntryPoints* entry) noexcept;
    static void Release(CAccessEntryPoints* entry) noexcept;
};

using EntryPointsRef = Ref<CAccessEntryPoints, EntryPointsRefTraits>;

}  // namespace korvan
