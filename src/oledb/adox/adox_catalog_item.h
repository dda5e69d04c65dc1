// What a table and a view of a catalog have in common. Operations that ask ADOX raise module errors.
#pragma once

#include <string_view>

#include "oledb/adox/adox_catalog.h"

namespace korvan {

class CAdoxCatalogItem : public CKVUnknown {
public:
    /// Asked for once; the text lasts as long as this object.
    virtual std::u16string_view GetName() = 0;
    /// The provider's word for it, such as "TABLE".
    virtual CWideString GetTypeText() = 0;
    virtual CWideString GetOwnerName() = 0;

    CAdoConnection* pGetCatalogConnection() const { return catalog_->pGetAdoConnection(); }

protected:
    explicit CAdoxCatalogItem(CAdoxCatalog& catalog) : catalog_(&catalog) {}

    Ref<CAdoxCatalog> catalog_;
    CWideString name_;
};

inline bool bIsPlainTable(CAdoxCatalogItem& item) { return bEqualsAsciiNoCase(item.GetTypeText(), u"TABLE"); }
inline bool bIsSystemTable(CAdoxCatalogItem& item) { return bEqualsAsciiNoCase(item.GetTypeText(), u"SYSTEM TABLE"); }

}  // namespace korvan
