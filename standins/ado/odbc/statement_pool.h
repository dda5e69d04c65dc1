// Keeps a connection's idle statement handles, the prepared ones by their text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "standins/ado/odbc/handles.h"
#include "standins/ado/odbc/result_layout.h"

namespace korvan::adostandin {

class CStatementPool;

struct PooledStatement : COdbcStatement {
    using COdbcStatement::COdbcStatement;

    /// Empty when the statement is not prepared.
    std::string sql;
    /// Cleared for a statement that must not be used again.
    bool reusable = true;
    uint64_t generation = 0;
    /// How its last result was described, and what that rests on.
    std::optional<KnownLayout> knownLayout;
};

struct ReturnToPool {
    CStatementPool* pool = nullptr;
    void operator()(PooledStatement* statement) const noexcept;
};

/// The sole use of a statement. It must end before the pool does.
using CStatementLease = std::unique_ptr<PooledStatement, ReturnToPool>;

class CStatementPool {
public:
    explicit CStatementPool(const COdbcConnection& connection);

    /// A statement prepared for `sql`; for an empty text, one that is not prepared.
    CStatementLease Take(std::string_view sql);

    /// Drops the idle statements, and those in use when they come back.
    void Clear();

private:
    friend ReturnToPool;

    const COdbcConnection& connection_;
    /// The one used last is at the end.
    std::vector<std::unique_ptr<PooledStatement>> idle_;
    uint64_t generation_ = 0;
};

}  // namespace korvan::adostandin
