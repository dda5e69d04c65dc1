// The columns of a result, and where they come from.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standins/ado/odbc/handles.h"
#include "standins/ado/odbc/table_info.h"

namespace korvan::adostandin {

/// The one table whose rows a result shows.
struct BaseTable {
    std::string schema;
    std::string name;
    std::shared_ptr<const TableInfo> info;
    /// For each column of the result, its position in the table, if it has one.
    std::vector<std::optional<size_t>> positions;
};

struct ResultLayout {
    std::vector<ColumnInfo> columns;
    /// Absent when no column is writable.
    std::optional<BaseTable> base;
};

/// Describes the result of `sql`, which `statement` has just run.
ResultLayout DescribeResult(COdbcSession& session, const COdbcStatement& statement, std::string_view sql);

}  // namespace korvan::adostandin
