// The description of a table, read from its data source: the columns from an empty recordset, and the keys from the
// ADOX catalog or from Oracle's own views.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "datamodel/descriptions/table_desc.h"

namespace korvan {

class CAdoColumnInfo;
class CAdoRecordset;
class CAdoxTable;
class CConnectionOledb;

class CTableDescOledb final : public CTableDesc {
public:
    using CTableDesc::CTableDesc;

    /// Keys that cannot be read are recorded as an error, but are no failure.
    bool bDescribeFromSource(DescribeScope scope, CErrorState* error) override;

    /// Finds out whether the table exists, and gives its columns to `description` unless that is null. A missing table
    /// is no failure, but the provider's error stays recorded.
    static bool bDescribeTable(bool& exists, CTableDescOledb* description, std::u16string_view name,
                               CConnection& connection, CErrorState* error);

private:
    /// An index as the data source reports it.
    struct SourceIndex {
        uint32_t number = 0;
        CWideString name;
        KeyFlag role = KeyFlag::Duplicates;
        std::vector<CWideString> columns;
    };

    static bool bDescribeThroughCatalog(bool& exists, CTableDescOledb* description, std::u16string_view name,
                                        CConnectionOledb& connection, CErrorState* error);
    void SetBothNames(std::u16string_view name);
    void bDescribeFromRecordset(CAdoRecordset& recordset, std::u16string_view name);
    void DescribeColumnsFromFields(CAdoRecordset& recordset);
    void DescribeColumnsFromAdox(CAdoxTable& table);
    void AddColumnFromAdo(CAdoColumnInfo& source);

    // The keys (table_desc_oledb_keys.cpp).

    bool bDescribeKeys(bool withColumns, CErrorState* error);
    bool bDescribeFromCatalog(bool withColumns, CErrorState* error);
    void DescribeAdoxIndexes(CAdoxTable& table);
    void MarkAutoIncrementKeys(CAdoxTable& table);
    bool bDescribeOracleIndexes(CErrorState* error);
    bool bReadOracleIndexes(std::vector<SourceIndex>& indexes, std::u16string_view sql, CErrorState* error);
    bool AddOracleIndex(const SourceIndex& index, CErrorState* error);
    /// These two raise, at `site`, for a column that the description does not have.
    void MarkSingleColumnIndex(const SourceIndex& index, uint32_t site);
    void AddCompositeIndex(const SourceIndex& index, uint32_t site);
    CColumnDesc& IndexedColumn(const SourceIndex& index, std::u16string_view name, uint32_t site);
};

}  // namespace korvan
