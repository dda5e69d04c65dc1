// What all collections share: Count, and Item by position or by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ado/interface.h"
#include "standins/ado/backend/text.h"
#include "standins/ado/com/object.h"

namespace korvan::adostandin {

template <class Interface, class Item>
class CCollection : public CComObject<Interface, ado::_Collection> {
public:
    HRESULT get_Count(LONG* count) override {
        return this->Get("get_Count", count, [&] { return nGetCount(); });
    }

    HRESULT get_Item(VARIANT index, Item** item) override {
        return this->Get(
            "get_Item", item, [&] { return pGetItem(nFind(index)); }, index);
    }

protected:
    using CComObject<Interface, ado::_Collection>::CComObject;

    virtual size_t nGetCount() = 0;
    virtual ComPtr<Item> pGetItem(size_t position) = 0;
    virtual std::string_view NameAt(size_t) { return {}; }

    /// The position that `index` stands for. A name in the very case wins over one in another. Throws item-not-found.
    size_t nFind(const VARIANT& index) {
        const std::optional<size_t> position = index.vt == VT_BSTR ? FindName(ToUtf8(index.bstrVal)) : Position(index);
        if (!position) throw CProviderError(ado::adErrItemNotFound);
        return *position;
    }

private:
    std::optional<size_t> FindName(std::string_view name) {
        std::optional<size_t> alike;
        for (size_t i = 0, count = nGetCount(); i < count; ++i) {
            const std::string_view candidate = NameAt(i);
            if (candidate == name) return i;
            if (!alike && bEqualsNoCase(candidate, name)) alike = i;
        }
        return alike;
    }

    std::optional<size_t> Position(VARIANT index) {
        VARIANT number = index;
        if (index.vt != VT_I4) {
            VariantInit(&number);
            if (FAILED(VariantChangeType(&number, &index, 0, VT_I4))) return std::nullopt;
        }
        if (number.lVal < 0 || static_cast<size_t>(number.lVal) >= nGetCount()) return std::nullopt;
        return number.lVal;
    }
};

}  // namespace korvan::adostandin
