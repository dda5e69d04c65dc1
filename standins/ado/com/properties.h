// The Properties collection of a field or column.
#pragma once

#include <string>
#include <vector>

#include "standins/ado/com/collection.h"

namespace korvan::adostandin {

class CProperty final : public CComObject<ado::Property> {
public:
    CProperty(std::string name, CVariant value, bool writable = false)
        : CComObject("Property"), name_(std::move(name)), value_(std::move(value)), writable_(writable) {}

    const std::string& name() const { return name_; }
    const CVariant& value() const { return value_; }

    HRESULT get_Value(VARIANT* value) override;
    /// The value is converted to the type that the property was made with.
    HRESULT put_Value(VARIANT value) override;

private:
    std::string name_;
    CVariant value_;
    bool writable_;
};

class CProperties final : public CCollection<ado::Properties, ado::Property> {
public:
    explicit CProperties(std::vector<ComPtr<CProperty>> items) : CCollection("Properties"), items_(std::move(items)) {}

private:
    size_t nGetCount() override { return items_.size(); }
    ComPtr<ado::Property> pGetItem(size_t position) override { return items_[position]; }
    std::string_view NameAt(size_t position) override { return items_[position]->name(); }

    std::vector<ComPtr<CProperty>> items_;
};

}  // namespace korvan::adostandin
