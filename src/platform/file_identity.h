// The one name that an open file has, whatever path led to it.
#pragma once

#include <optional>
#include <string>

#include "platform/win32.h"

namespace korvan {

/// The canonical path, of at most MAX_PATH - 1 characters. Nothing when it is longer, or the file is on no fixed drive.
std::optional<std::u16string> FindCanonicalPath(HANDLE file);

}  // namespace korvan
