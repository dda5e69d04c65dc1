// What the catalogue operations list, and how.
#pragma once

#include <cstdint>

#include "korvan/flags.h"

namespace korvan {

enum class CatalogueOption : uint32_t {
    Tables = 1,
    /// On Oracle, synonyms too.
    Views = 2,
    SystemTables = 4,
    /// Procedures and functions, on Oracle only.
    Procedures = 8,
    Sorted = 16,
    /// An object's line also gives its owner and type; a foreign key's line, its update and delete rules.
    Detailed = 32,
};
using CatalogueOptions = Flags<CatalogueOption>;

}  // namespace korvan
