// Reading the properties and collections of ADOX objects. A failure is thrown as a _com_error, so these belong inside
// GuardAdo.
//
//     const CWideString name = ReadProperty(pGetItem<ado::_Key>(keys, position), &ado::_Key::get_Name);
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "foundation/text/wide_string.h"
#include "oledb/errors/ado_call.h"
#include "platform/ado/adox.h"

namespace korvan {

/// A text comes as a CWideString, an object as a ComPtr.
template <class Interface, class Owner, class Value>
auto ReadProperty(const ComPtr<Interface>& object, HRESULT (Owner::*getter)(Value*)) {
    const auto readInto = [&](Value* place) { CheckAdo(object, ((*object).*getter)(place)); };
    if constexpr (std::is_same_v<Value, BSTR>) {
        CBstr text;
        readInto(text.pReceive());
        return CWideString(text.view());
    } else if constexpr (std::is_pointer_v<Value>) {
        ComPtr<std::remove_pointer_t<Value>> part;
        readInto(part.pReceive());
        return part;
    } else {
        Value value{};
        readInto(&value);
        return value;
    }
}

template <class Collection>
uint32_t nCountItems(const ComPtr<Collection>& collection) {
    return static_cast<uint32_t>(ReadProperty(collection, &Collection::get_Count));
}

inline CVariant ItemIndex(uint32_t position) { return CVariant::FromInt32(static_cast<int32_t>(position)); }
inline CVariant ItemIndex(std::u16string_view name) { return CVariant::FromText(name); }

/// `index` is a position from 0 or a name.
template <class Item, class Collection, class Index>
ComPtr<Item> pGetItem(const ComPtr<Collection>& collection, const Index& index) {
    ComPtr<Item> item;
    CheckAdo(collection, collection->get_Item(ItemIndex(index), item.pReceive()));
    return item;
}

/// The provider's property that makes a column count by itself. Where there is none, it fails with item-not-found.
inline ComPtr<ado::Property> pGetAutoIncrementProperty(const ComPtr<ado::_Column>& column) {
    return pGetItem<ado::Property>(ReadProperty(column, &ado::_Column::get_Properties), u"AutoIncrement");
}

}  // namespace korvan
