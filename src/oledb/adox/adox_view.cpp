#include "oledb/adox/adox_view.h"

#include "oledb/adox/adox_members.h"

namespace korvan {

std::u16string_view CAdoxView::GetName() {
    const auto read = [&] { return ReadProperty(view_, &ado::View::get_Name); };
    const auto describe = [] { return AdoFailure{ErrorId::PropertyRead, {ErrorSource::AdoxView, 1}}; };
    if (name_.empty()) name_ = GuardAdo(pGetCatalogConnection(), read, describe);
    return name_;
}

}  // namespace korvan
