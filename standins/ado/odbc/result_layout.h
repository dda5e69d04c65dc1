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

/// A layout that holds again for the same text, under the same schema stamp, where the driver describes the columns
/// as it did and none of them needed the driver's further attributes, which may follow the values. A driver that
/// describes a prepared statement once describes it as it did for every execution of that statement, so it is not
/// asked; a schema that another has changed is then seen by the stamp alone, which drops the statement with its layout.
struct KnownLayout {
    std::string sql;
    uint64_t schemaStamp = 0;
    std::vector<COdbcStatement::Description> described;
    std::shared_ptr<const ResultLayout> layout;
};

/// Describes the result of `sql`, which `statement` has just run, but for the last `hidden` columns. `known` is what
/// the statement's last result was described by; it is shared if it still holds, and replaced otherwise.
std::shared_ptr<const ResultLayout> DescribeResult(COdbcSession& session, const COdbcStatement& statement,
                                                   std::string_view sql, std::optional<KnownLayout>& known,
                                                   size_t hidden = 0);

}  // namespace korvan::adostandin
