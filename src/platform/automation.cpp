/*
 * Builds a VARIANT that owns a copy of the given bytes, refusing more than a 32-bit element count
 * can express.
 */
#include "platform/automation.h"

#include <algorithm>

namespace korvan {

CVariant CVariant::FromBytes(std::span<const uint8_t> bytes) {
    SAFEARRAYBOUND bound{static_cast<ULONG>(bytes.size()), 0};
    SAFEARRAY* array = bytes.size() <= UINT32_MAX ? SafeArrayCreate(VT_UI1, 1, &bound) : nullptr;
    if (!array) ThrowComError(E_OUTOFMEMORY);
    // The variant takes ownership before the data is locked, so the array is freed if locking
    // throws.
    CVariant variant = Of(VT_ARRAY | VT_UI1, [&](VARIANT& v) { v.parray = array; });
    std::copy(bytes.begin(), bytes.end(), CSafeArrayData(array).elements().begin());
    return variant;
}

}  // namespace korvan
