// The input parameters of a command.
#pragma once

#include <vector>

#include "platform/ado/ado.h"
#include "standins/ado/backend/value.h"
#include "standins/ado/com/collection.h"

namespace korvan::adostandin {

class CParameterObject final : public CComObject<ado::_Parameter> {
public:
    CParameterObject(ado::DataTypeEnum type, int64_t size, const VARIANT& value)
        : CComObject("Parameter"), type_(type), size_(size), value_(value) {}

    /// It has a type, and a size if the type has none of its own.
    bool bIsDefined() const;
    /// Throws for a type that cannot be bound, and a value that does not fit the type or the size.
    Value ToBoundValue() const;

    HRESULT get_Value(VARIANT* value) override;
    HRESULT put_Value(VARIANT value) override;
    HRESULT get_Type(ado::DataTypeEnum* type) override;
    HRESULT put_Precision(BYTE precision) override;

private:
    bool bNeedsSize() const;

    ado::DataTypeEnum type_;
    int64_t size_;
    CVariant value_;
};

class CParametersObject final : public CCollection<ado::Parameters, ado::_Parameter> {
public:
    CParametersObject() : CCollection("Parameters") {}

    std::vector<Value> BoundValues() const;

    HRESULT Append(IDispatch* parameter) override;

private:
    size_t nGetCount() override { return items_.size(); }
    ComPtr<ado::_Parameter> pGetItem(size_t position) override { return items_[position]; }

    std::vector<ComPtr<CParameterObject>> items_;
};

}  // namespace korvan::adostandin
