// A driver object without a data source, for tests of the framework classes that use its factories.
#pragma once

#include "datamodel/tables/table.h"
#include "host/driver/driver.h"
#include "oledb/values/value_converter_oledb.h"
#include "sql/statement/sql_statement.h"
#include "support/fake_connection.h"

namespace korvan {

/// It is the process-wide driver for as long as it lives.
class CFakeDriver : public CDriver {
public:
    CFakeDriver() { gDriver = this; }
    ~CFakeDriver() override { gDriver = nullptr; }

    Ref<CConnection> pCreateConnection(std::u16string_view, IConnectionDescription&) override {
        return MakeRef<CFakeConnection>();
    }
    Ref<CValueConverter> pCreateValueConverter(CConnection* owner) override {
        return MakeRef<CValueConverterOledb>(owner);
    }
    Ref<CTable> pCreateTable(ITableDesc*, CConnection&) override { return nullptr; }
    Ref<CSqlStatement> pCreateStatement(CTable&) override { return nullptr; }
};

}  // namespace korvan
