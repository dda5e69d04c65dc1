// Fetches the rows of an executed statement.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "standins/ado/backend/backend.h"
#include "standins/ado/odbc/product.h"
#include "standins/ado/odbc/sqlite_reals.h"
#include "standins/ado/odbc/statement_pool.h"

namespace korvan::adostandin {

/// Nearly everything is fetched as text, so that no driver rounds a number or moves a time. A value that does not fit
/// its column's type, as SQLite allows, keeps the kind that it has.
class CRowReader {
public:
    /// `columns` must outlive the reader. The statement's columns behind `columns` hold the exact digits of the doubles
    /// of those that `exact` names (see sqlite_reals.h).
    CRowReader(CStatementLease statement, std::span<const ColumnInfo> columns, Product product,
               const ExactColumns& exact = {});

    /// The next row. At the end there is none, and the statement is given back.
    CRow Fetch(CRowArena* arena = nullptr);

private:
    struct Slot {
        ValueKind kind;
        SQLSMALLINT cType;
        /// Long values are not bound, but read piece by piece.
        bool bound;
        /// The statement's column that holds its exact digits.
        std::optional<size_t> exact;
        std::string whole;
    };

    ValueView Read(size_t column);
    /// The value with the exact double of its digits in the column behind, if it has them.
    ValueView WithExactReal(size_t column, ValueView value);
    ValueView ReadDecimal(size_t column, std::string_view text);

    std::span<const ColumnInfo> columns_;
    Product product_;
    std::vector<Slot> slots_;
    std::vector<ValueView> values_;
    CStatementLease statement_;
    /// The statement's, while the reader has it.
    std::span<COdbcStatement::BoundColumn> bound_;
};

}  // namespace korvan::adostandin
