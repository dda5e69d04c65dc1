// The driver's own holds on an entry object: references, which keep it alive, and uses, which keep it filed.
#pragma once

#include "foundation/ref_counted.h"

namespace korvan {

class CAccessEntryPoints;

struct EntryPointsRefTraits {
    static void AddRef(CAccessEntryPoints* entry) noexcept;
    static void Release(CAccessEntryPoints* entry) noexcept;
};

using EntryPointsRef = Ref<CAccessEntryPoints, EntryPointsRefTraits>;

/// A use of an entry object, counted as the host's are, that the driver holds for the length of an operation. Its
/// release unfiles an entry object that has no other use.
struct EntryPointsUseTraits {
    static void AddRef(CAccessEntryPoints* entry) noexcept;
    static void Release(CAccessEntryPoints* entry) noexcept;
};

using EntryPointsUse = Ref<CAccessEntryPoints, EntryPointsUseTraits>;

}  // namespace korvan
