// Reading one text of the system's registry.
#pragma once

#include <cstddef>
#include <optional>

#include "foundation/text/wide_string.h"
#include "platform/win32.h"

namespace korvan {

struct RegistryText {
    bool keyExists = false;
    std::optional<CWideString> value = {};
};

/// A value of more than `maxBytes`, its terminator included, counts as absent.
RegistryText ReadRegistryText(HKEY root, const char16_t* path, const char16_t* name, size_t maxBytes);

}  // namespace korvan
