// The catalogue of the scriptable provider: a list of tables that a test fills, and that ADOX reads and changes.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "standins/ado/backend/catalog_backend.h"

namespace korvan::adostandin {

struct ScriptedTable {
    std::string name;
    std::vector<ColumnInfo> columns;
    std::vector<std::vector<Value>> rows;
    std::vector<IndexInfo> indexes;
    std::vector<ForeignKeyInfo> foreignKeys;
    std::string type = kPlainTableType;
    std::string owner;
};

class CScriptedCatalog : public CCatalogBackend {
public:
    std::deque<ScriptedTable> tables;
    /// Columns of these types cannot be created.
    std::vector<ado::DataTypeEnum> refusedTypes;

    /// Null when there is none.
    ScriptedTable* pFindTable(std::string_view name);
    /// Throws kDbNoTable when there is none.
    ScriptedTable& table(std::string_view name);

private:
    bool bNamesIgnoreCase() const override { return true; }
    std::vector<TableEntry> Tables() override;
    std::vector<ColumnInfo> Columns(std::string_view name) override { return table(name).columns; }
    std::vector<IndexInfo> Indexes(std::string_view name) override { return table(name).indexes; }
    std::vector<ForeignKeyInfo> ForeignKeys(std::string_view name) override { return table(name).foreignKeys; }
    std::string Owner(std::string_view name) override { return table(name).owner; }
    void CreateTable(std::string_view name, std::span<const ColumnInfo> columns) override;
    void AddColumn(std::string_view name, const ColumnInfo& column) override;
    void AddIndex(std::string_view name, const IndexInfo& index) override { table(name).indexes.push_back(index); }
    void DropTable(std::string_view name) override;

    void RequireType(const ColumnInfo& column) const;
};

}  // namespace korvan::adostandin
