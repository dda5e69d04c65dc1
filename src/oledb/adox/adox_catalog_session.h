// A catalog for one operation of a connection or table, which records its failures instead of raising them.
#pragma once

#include <string_view>

#include "oledb/adox/adox_catalog.h"

namespace korvan {

class CConnectionOledb;
class CErrorState;
class ITableDesc;

class CAdoxCatalogSession final : public CAdoxCatalog {
public:
    /// `connection` must outlive this object.
    bool bAttach(CConnectionOledb& connection, bool createIfMissing, CErrorState* error);
    /// Leaves the connection open on the new database, and the catalog not attached.
    bool bCreateDatabase(CConnectionOledb& connection, CErrorState* error);

    /// Creates the table under its physical name, with all columns nullable and an index for each key. A failure leaves
    /// no new table, and never touches one that was there. An index that fails fails the creation when it is unique,
    /// or when the database can take the creation back; any other is left out.
    bool bCreateTable(ITableDesc& description, CErrorState* error);
    /// A missing table records no error.
    DropResult nDropTable(std::u16string_view name, CErrorState* error);
    bool bTableExists(bool& exists, std::u16string_view name, CErrorState* error);

private:
    bool bTakeConnection(CConnectionOledb& connection, CErrorState* error);
    void AddColumns(ITableDesc& description, CAdoxTable& table);
    void AddIndexes(ITableDesc& description, CAdoxTable& table);

    CConnectionOledb* owner_ = nullptr;
};

}  // namespace korvan
