// The door to a data source's schema: its tables and views, and the creation of the database itself.
//
// Operations raise module errors. The tables and views that a catalog hands out hold it, so make it with MakeRef.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/errors/error_id.h"
#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"
#include "korvan/item_type.h"
#include "platform/ado/adox.h"

namespace korvan {

class CAdoConnection;
class CAdoxTable;
class CAdoxView;
struct AdoFailure;

enum class DropResult : uint32_t { Dropped = 0, NoSuchTable = 1, NotSupported = 2, Failed = 3 };

class CAdoxCatalog : public CKVUnknown {
public:
    CAdoxCatalog();
    ~CAdoxCatalog() override;

    void SetConnection(CAdoConnection* connection);
    CAdoConnection* pGetAdoConnection() const { return connection_.get(); }
    /// Empty without a connection.
    std::u16string_view pszGetDataSource() const;
    /// Null until the catalog is attached.
    const ComPtr<ado::_Catalog>& GetInterface() const { return catalog_; }

    void OpenOnConnection(CAdoConnection& connection, bool createIfMissing);

    // These three need a connection.

    /// Connects and attaches.
    void Open(bool createIfMissing);
    /// Creates the database that the connection describes, and connects to it.
    void CreateDatabase();
    /// Connects when need be. After a failure the catalog is not attached.
    void Attach();

    /// Providers count their views and system tables among the tables.
    uint32_t nGetTableCount();
    Ref<CAdoxTable> pGetTableAt(uint32_t position);
    Ref<CAdoxTable> pGetTable(std::u16string_view name);
    bool bTableExists(std::u16string_view name, bool raiseIfMissing);
    uint32_t nGetViewCount();
    Ref<CAdoxView> pGetViewAt(uint32_t position);
    CWideString GetObjectOwner(ado::ObjectTypeEnum type, std::u16string_view name);

    /// Creates `table` in the data source. The name and type of its one column are for the error, which is
    /// ErrorId::ColumnTypeRefused when another data type may do.
    void AppendTable(CAdoxTable& table, std::u16string_view columnName, eItemType itemType);
    /// Answers Dropped or NoSuchTable.
    DropResult nDeleteTable(std::u16string_view name);

private:
    AdoFailure FailureAt(uint32_t site, ErrorId id = ErrorId::PropertyRead) const;
    template <class Body>
    auto Guard(uint32_t site, Body&& body, ErrorId id = ErrorId::PropertyRead);
    ComPtr<ado::_Catalog> pCreateCatalogObject(uint32_t site, ErrorId id) const;
    ComPtr<ado::Tables> pGetTables() const;
    ComPtr<ado::Views> pGetViews() const;

    Ref<CAdoConnection> connection_;
    ComPtr<ado::_Catalog> catalog_;
};

}  // namespace korvan
