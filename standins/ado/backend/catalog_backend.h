// What ADOX needs of a provider: to describe, create and drop tables. Names are without quotes, and every operation
// fails by throwing a CProviderError.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "standins/ado/backend/backend.h"

namespace korvan::adostandin {

inline constexpr const char* kPlainTableType = "TABLE";
inline constexpr const char* kViewType = "VIEW";

struct TableEntry {
    std::string name;
    /// "TABLE", "SYSTEM TABLE" or "VIEW".
    std::string type;
};

struct IndexInfo {
    std::string name;
    std::vector<std::string> columns;
    bool unique = false;
    bool primary = false;
};

struct ForeignKeyInfo {
    std::string name;
    std::vector<std::string> columns;
    std::string relatedTable;
    /// One for each of `columns`.
    std::vector<std::string> relatedColumns;
    ado::RuleEnum updateRule = ado::adRINone;
    ado::RuleEnum deleteRule = ado::adRINone;
};

class CCatalogBackend {
public:
    virtual ~CCatalogBackend() = default;

    /// Whether two table names that differ in case alone name the same table.
    virtual bool bNamesIgnoreCase() const = 0;

    /// The views are among them.
    virtual std::vector<TableEntry> Tables() = 0;
    virtual std::vector<ColumnInfo> Columns(std::string_view table) = 0;
    /// The primary index comes first.
    virtual std::vector<IndexInfo> Indexes(std::string_view table) = 0;
    virtual std::vector<ForeignKeyInfo> ForeignKeys(std::string_view table) = 0;
    virtual std::string Owner(std::string_view table) = 0;

    // A column that cannot have its type is refused with kDbBadType, one that cannot have its size with
    // kDbBadPrecision.
    virtual void CreateTable(std::string_view table, std::span<const ColumnInfo> columns) = 0;
    virtual void AddColumn(std::string_view table, const ColumnInfo& column) = 0;
    virtual void AddIndex(std::string_view table, const IndexInfo& index) = 0;
    virtual void DropTable(std::string_view table) = 0;
};

}  // namespace korvan::adostandin
