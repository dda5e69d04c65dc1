// What kind of statement the text of a query is.
#pragma once

#include <cstdint>

#include "korvan/query_structure.h"

namespace korvan {

enum eStatementKind : uint32_t {
    SK_UNKNOWN = 0,
    SK_SELECT = 1,
    SK_UPDATE = 2,
    SK_INSERT = 3,
    SK_DELETE = 4,
    SK_DELETE_ALL = 5,
    SK_CREATE_TABLE = 6,  ///< CREATE INDEX too
    SK_OTHER = 8,
    SK_DROP_TABLE = 9,
    SK_SET = 10,
    SK_HOST_SPECIFIC = 11,  ///< its meaning is the host's; it runs as SK_OTHER does
};

/// The kind that the mode of an analysed query stands for: one of the four that handle rows, or SK_OTHER.
eStatementKind nStatementKindOfMode(QueryMode mode);

}  // namespace korvan
