// One clause of a host query, as its translation collects them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"

namespace korvan {

/// Also tells the writer of an expression where that expression stands.
enum class ClauseKind : uint32_t {
    SelectList = 1,  ///< or the target of an INSERT
    Table = 2,
    Where = 3,
    GroupBy = 4,
    Having = 5,
    OrderBy = 6,
    References = 7,  ///< column references and the host's parameters
    Join = 8,
    Body = 10,  ///< the assignments of an UPDATE, the values of an INSERT
};

struct CSqlClause : CRefCounted {
    CSqlClause(ClauseKind clauseKind, size_t first, size_t last) : kind(clauseKind), start(first), end(last) {}

    ClauseKind kind;
    /// Positions in the host's text.
    size_t start, end;
    CWideString text;
};

}  // namespace korvan
