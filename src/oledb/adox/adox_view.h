// A view of a catalog.
#pragma once

#include "oledb/adox/adox_catalog_item.h"

namespace korvan {

class CAdoxView final : public CAdoxCatalogItem {
public:
    CAdoxView(CAdoxCatalog& catalog, ComPtr<ado::View> view) : CAdoxCatalogItem(catalog), view_(std::move(view)) {}

    std::u16string_view GetName() override;
    CWideString GetTypeText() override { return u"VIEW"; }
    CWideString GetOwnerName() override { return catalog_->GetObjectOwner(ado::adPermObjView, GetName()); }

private:
    ComPtr<ado::View> view_;
};

}  // namespace korvan
