// The driver object in the form that makes the OLE DB classes, and answers the questions that need a provider.
#pragma once

#include <optional>
#include <string_view>

#include "host/driver/driver.h"

namespace korvan {

class CDriverOledb final : public CDriver {
public:
    CDriverOledb() = default;

    Ref<CConnection> pCreateConnection(std::u16string_view name, IConnectionDescription& description) override;
    Ref<CSqlConnection> pCreateSqlConnection() override;
    Ref<CValueConverter> pCreateValueConverter(CConnection* owner) override;
    Ref<CTableDesc> pCreateTableDesc(CConnection* connection) override;
    Ref<CTable> pCreateTable(ITableDesc* description, CConnection& connection) override;
    Ref<CSqlStatement> pCreateStatement(CTable& table) override;
    Ref<CRecordItem> pCreateItem(IColumnDesc& column) override;
    Ref<CSqlQuery> pCreateQuery(CConnection& connection) override;

    Bool32 bListProviders(CTypedValue* list, IErrorState** out) override;
    bool bTableExists(bool& exists, std::u16string_view tableName, CConnection& connection,
                      CErrorState* error) override;
    bool bGetTableStructureText(CConnection& connection, std::u16string_view tableName, ITableDesc* table,
                                CTypedValue& text, CatalogueOptions options, CErrorState* error) override;

    /// The installed version of the data access components, once CheckAdoVersion has been able to read it.
    std::optional<CWideString>& GetAdoVersion() { return adoVersion_; }

private:
    ~CDriverOledb() override = default;

    std::optional<CWideString> adoVersion_;
};

}  // namespace korvan
