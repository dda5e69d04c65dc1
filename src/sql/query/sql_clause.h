// One clause of a host query, as its translation collects them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvan {

/// Also tells the writer of an expression where that expression stands.
enum class ClauseKind : uint32_t {
    SelectList = 1,  ///< or the target of an INSERT
    Table = 2,
    Where = 3,
    GroupBy = 4,
    Having = 5,
    OrderBy = 6,
    Join = 8,
    NextSelect = 9,  ///< what follows a UNION
    Body = 10,       ///< the assignments of an UPDATE, the values of an INSERT
};

struct CSqlClause {
    ClauseKind kind;
    /// Its position in the host's text.
    size_t start;
    /// Which of the tables or joins it is.
    size_t index = 0;
};

}  // namespace korvan
