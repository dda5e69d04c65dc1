// The catalogue of a session over ODBC.
#pragma once

#include "standins/ado/backend/catalog_backend.h"
#include "standins/ado/odbc/catalog_queries.h"

namespace korvan::adostandin {

class COdbcSession;

/// An index is named within its table. Where the database wants a name that is unique in the schema, it is stored with
/// a prefix, "kv1$", that is taken off again when it is read.
class COdbcCatalog final : public CCatalogBackend {
public:
    explicit COdbcCatalog(COdbcSession& session) : session_(session) {}

    bool bNamesIgnoreCase() const override { return product() == Product::Sqlite; }
    std::vector<TableEntry> Tables() override;
    std::vector<ColumnInfo> Columns(std::string_view table) override;
    std::vector<IndexInfo> Indexes(std::string_view table) override;
    std::vector<ForeignKeyInfo> ForeignKeys(std::string_view table) override;
    std::string Owner(std::string_view table) override;
    void CreateTable(std::string_view table, std::span<const ColumnInfo> columns) override;
    /// SQLite takes an auto-increment column only while the table is empty.
    void AddColumn(std::string_view table, const ColumnInfo& column) override;
    void AddIndex(std::string_view table, const IndexInfo& index) override;
    void DropTable(std::string_view table) override;

private:
    Product product() const;
    std::vector<CRow> Ask(std::string_view CatalogQueries::*query, std::string_view name);
    void Run(const std::string& sql);
    std::string Declare(const ColumnInfo& column, std::string_view beforeKey) const;
    void RebuildWithColumn(std::string_view table, const ColumnInfo& column);
    std::string FreeIndexName(const std::string& name);

    COdbcSession& session_;
};

}  // namespace korvan::adostandin
