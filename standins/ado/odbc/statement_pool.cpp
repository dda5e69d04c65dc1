/*
 * Lends statements and takes them back when their lease ends. Take looks first at the one returned
 * last and prepares a new one only when no idle text matches; Clear raises the generation, so that
 * a statement still on lease is destroyed on its return instead of kept.
 */
#include "standins/ado/odbc/statement_pool.h"

#include <algorithm>

namespace korvan::adostandin {
namespace {

constexpr size_t kMostIdle = 64;

}  // namespace

void ReturnToPool::operator()(PooledStatement* statement) const noexcept {
    std::unique_ptr<PooledStatement> owned(statement);
    if (!owned->reusable || owned->generation != pool->generation_) return;
    owned->Reset();
    // Dropping the oldest first keeps the size within the room reserved in the constructor, so
    // push_back never has to allocate in this noexcept function.
    if (pool->idle_.size() == kMostIdle) pool->idle_.erase(pool->idle_.begin());
    pool->idle_.push_back(std::move(owned));
}

CStatementPool::CStatementPool(const COdbcConnection& connection) : connection_(connection) {
    idle_.reserve(kMostIdle);
}

CStatementLease CStatementPool::Take(std::string_view sql) {
    std::unique_ptr<PooledStatement> statement;
    const auto found = std::find_if(idle_.rbegin(), idle_.rend(), [&](const auto& idle) { return idle->sql == sql; });
    if (found != idle_.rend()) {
        statement = std::move(*found);
        // The base of the next reverse iterator points at the found element itself.
        idle_.erase(std::next(found).base());
    } else {
        statement = std::make_unique<PooledStatement>(connection_);
        statement->sql = sql;
        statement->generation = generation_;
        if (!sql.empty()) statement->Prepare(sql);
    }
    return CStatementLease(statement.release(), {this});
}

void CStatementPool::Clear() {
    idle_.clear();
    ++generation_;
}

}  // namespace korvan::adostandin
