// The table in the form that is created and dropped through the ADOX catalog, with SQL as the other road.
#pragma once

#include "datamodel/tables/table.h"

namespace korvan {

class CConnectionOledb;

class CTableOledb final : public CTable {
public:
    CTableOledb(ITableDesc* description, CConnection& connection) : CTable(description, connection) {}

    bool bCountRecords(int64_t& count, CountOptions countOptions, ReadOptions options, CErrorState* error) override;

private:
    bool bOpenTable(bool dropFirst, bool create, CErrorState* error) override;
    bool bIsMissingTableError(CErrorState& error) override;
    bool BuildIndexName(CSqlItem& key, CWideString& name, CErrorState* error) override;
    Ref<CRecordPosition> pCreatePosition() const override;
    Ref<CIndexedView> pCreateIndexedView() const override;

    CConnectionOledb& connection() const;
    bool bIsOracleConnection() const;
    bool bCanUseCatalog() const;
    bool bCreateThroughCatalog(bool dropFirst, bool create, CErrorState* error);
    bool bCreateThroughSql(bool dropFirst, bool create, CErrorState* error);
    /// Opens the table, once the catalog shows it.
    bool bWaitForCreatedTable(CErrorState* error);
    /// Drops a table that was just created and cannot be opened.
    void UndoCreation(bool throughCatalog, CErrorState* error);
};

}  // namespace korvan
