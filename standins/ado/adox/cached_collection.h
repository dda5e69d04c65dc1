// What ADOX's collections share: they are read from the data source on first use and then kept, since a caller fetches
// a collection anew for each of its items.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "standins/ado/backend/catalog_backend.h"
#include "standins/ado/com/collection.h"
#include "standins/ado/objects/connection.h"

namespace korvan::adostandin {

/// Throws when the connection is missing or closed, or its provider has no catalogue.
inline CCatalogBackend& CatalogOf(const ComPtr<CConnectionObject>& connection) {
    if (!connection) throw CProviderError(ado::adErrInvalidConnection);
    CCatalogBackend* catalog = connection->session().pGetCatalog();
    if (!catalog) throw CProviderError(ado::adErrFeatureNotAvailable);
    return *catalog;
}

/// A table of the data source. Without a connection, one that exists only as an object.
struct TableLink {
    ComPtr<CConnectionObject> connection;
    std::string name;

    bool bIsLive() const { return static_cast<bool>(connection); }
    CCatalogBackend& catalog() const { return CatalogOf(connection); }
};

/// `Object` implements `Item` and has a name().
template <class Interface, class Item, class Object>
class CCachedCollection : public CCollection<Interface, Item> {
public:
    using Items = std::vector<ComPtr<Object>>;

    Items& items() {
        if (!items_) items_ = link_.bIsLive() ? Load() : Items();
        return *items_;
    }

    /// From now on the items are those of the data source.
    void Bind(TableLink link) {
        link_ = std::move(link);
        this->SetErrorLog(link_.connection->errorLog());
        Forget();
    }

protected:
    using CCollection<Interface, Item>::CCollection;

    virtual Items Load() = 0;

    const TableLink& link() const { return link_; }
    bool bIsLoaded() const { return items_.has_value(); }
    void Forget() { items_.reset(); }

    /// The object that a caller hands to Append.
    static Object& AppendedObject(const VARIANT& item) {
        Object* object = pObjectOf<Object>(item);
        if (!object || object->name().empty()) throw CProviderError(ado::adErrInvalidArgument);
        return *object;
    }

private:
    size_t nGetCount() override { return items().size(); }
    ComPtr<Item> pGetItem(size_t position) override { return items()[position]; }
    std::string_view NameAt(size_t position) override { return items()[position]->name(); }

    TableLink link_;
    std::optional<Items> items_;
};

}  // namespace korvan::adostandin
