// The export that hands the host its driver object.
#include "korvan/exports.h"
#include "platform/win32.h"

namespace korvan {

KV_EXPORT IDriver* piQueryInterface() { return nullptr; }

}  // namespace korvan
