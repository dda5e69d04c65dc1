// The result of a statement run over ODBC, and the writing of its rows back to their table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "standins/ado/backend/row_arena.h"
#include "standins/ado/odbc/result_layout.h"
#include "standins/ado/odbc/row_reader.h"

namespace korvan::adostandin {

/// A row is found again by a unique key, or else by all its values. The statement that writes it also counts the rows
/// that match, and does nothing unless there is just one.
class COdbcResult final : public CResult {
public:
    /// `statement` has just run `sql`, with `added` columns behind its own that hold the digits that `exact` names.
    COdbcResult(COdbcSession& session, CStatementLease statement, std::string_view sql, const ExactColumns& exact = {},
                size_t added = 0);

    CRow Fetch() override { return reader_ ? reader_->Fetch(&arena_) : CRow(); }
    CRow Insert(std::span<const FieldChange> changes) override;
    CRow Update(const CRow& row, std::span<const FieldChange> changes) override;
    void Delete(const CRow& row) override;

private:
    struct Sql {
        std::string text;
        std::vector<ValueView> parameters;
    };

    const BaseTable& base() const;
    const std::string& TableName() const;
    /// The INSERT that writes the columns of `changes`, with a marker for each.
    const std::string& InsertSql(std::span<const FieldChange> changes) const;
    /// The statements that read and remove the row that the last INSERT added, found by `rowName`.
    struct AddedRowSql {
        std::string select;
        std::string remove;
    };
    const AddedRowSql& AddedRow(const std::string& rowName) const;
    const std::string& ColumnName(size_t column) const;
    /// What to select for a row with the columns of this result.
    const std::string& ColumnList() const;
    /// The same, and behind it the exact digits of its doubles, which the reader is told of.
    struct ReadListing {
        std::string text;
        ExactColumns exact;
    };
    const ReadListing& ReadList() const;
    ValueView StoredForm(ValueView value) const;

    /// The columns of the first unique key that the row shows in full; none if there is no such key.
    std::vector<size_t> KeyOf(const CRow& row) const;
    /// The condition that the row meets. Without a key, the columns of `ignored` are left out.
    Sql ConditionFor(const CRow& row, std::span<const FieldChange> ignored = {}) const;
    void AppendWhereOnly(const CRow& row, Sql& sql) const;

    /// The row that `sql` answers; no row if it answers none or several.
    CRow QueryOneRow(const Sql& sql);
    /// Inside a transaction only, so that a row that cannot be read back can be undone.
    CRow InsertAndReadBack(std::string_view insert, std::span<const ValueView> parameters, const std::string& rowName);
    CRow UpdateAndReadBack(const Sql& update, const CRow& row, std::span<const FieldChange> changes);

    COdbcSession& session_;
    std::shared_ptr<const ResultLayout> layout_;
    CRowArena arena_;
    std::optional<CRowReader> reader_;
    // The quoted names and the texts made of them, made when first written, as each write of a row needs them again.
    // They rest on the layout alone, which stays as it is for the life of the result, so they end with it.
    mutable std::string tableName_;
    mutable std::vector<std::string> columnNames_;
    mutable std::string columnList_;
    mutable std::optional<ReadListing> readList_;
    mutable std::optional<AddedRowSql> addedRow_;
    /// The INSERT last made, and the columns that it writes, in order: another choice of columns replaces it.
    struct Insertion {
        std::vector<size_t> columns;
        std::string sql;
    };
    mutable std::optional<Insertion> lastInsert_;
};

}  // namespace korvan::adostandin
