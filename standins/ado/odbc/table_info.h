// What the database says about one table or view: enough to describe its fields and to find one of its rows again.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "standins/ado/backend/backend.h"

namespace korvan::adostandin {

class COdbcSession;

struct TableInfo {
    /// In table order. `writable` is false for a computed column.
    std::vector<ColumnInfo> columns;
    /// The positions of the columns of each unique key, the primary key first.
    std::vector<std::vector<size_t>> uniqueKeys;
    /// A digest of how the driver has described each column in results, or 0. Another digest betrays a changed table.
    mutable std::vector<uint64_t> seenDescriptions;
    /// SQLite's name for the rowid, where the row that an INSERT adds is certain to be the one that the connection's
    /// last rowid names afterwards, as it is in a plain table that no trigger watches; empty elsewhere.
    std::string addedRowName;
};

/// Asks the database. `schema`, which may be empty, and `name` are without quotes. A missing table has no columns.
TableInfo ReadTableInfo(COdbcSession& session, std::string_view schema, std::string_view name);

}  // namespace korvan::adostandin
