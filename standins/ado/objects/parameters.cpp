#include "standins/ado/objects/parameters.h"

#include <algorithm>

#include "standins/ado/objects/variants.h"

namespace korvan::adostandin {

using namespace ado;

bool CParameterObject::bNeedsSize() const {
    return type_ == adBinary || type_ == adChar || type_ == adWChar || (type_ >= adVarChar && type_ <= adLongVarBinary);
}

bool CParameterObject::bIsDefined() const { return type_ != adEmpty && (size_ != 0 || !bNeedsSize()); }

Value CParameterObject::ToBoundValue() const {
    if (KindOf(type_) == ValueKind::Text && !bNeedsSize() && type_ != adBSTR && type_ != adGUID && type_ != adVariant) {
        throw CProviderError(kDbBadType, "A parameter has a type that cannot be bound.", "HY004");
    }
    Value value = ToValue(value_, type_);
    const size_t length = value.kind == ValueKind::Text ? nCountCharacters(value.data) : value.data.size();
    if (bNeedsSize() && size_ > 0 && std::cmp_greater(length, size_)) throw CProviderError(adErrDataConversion);
    return value;
}

HRESULT CParameterObject::get_Value(VARIANT* value) {
    return Get("get_Value", value, [&] { return value_; });
}

HRESULT CParameterObject::put_Value(VARIANT value) {
    const auto put = [&] { value_ = CVariant(value); };
    return Call("put_Value", put, value);
}

HRESULT CParameterObject::get_Type(DataTypeEnum* type) {
    return Get("get_Type", type, [&] { return type_; });
}

HRESULT CParameterObject::put_Precision(BYTE precision) {
    // A decimal is sent with all its digits.
    const auto ignore = [] {};
    return Call("put_Precision", ignore, precision);
}

std::vector<Value> CParametersObject::BoundValues() const {
    std::vector<Value> values;
    values.reserve(items_.size());
    for (const ComPtr<CParameterObject>& item : items_) values.push_back(item->ToBoundValue());
    return values;
}

HRESULT CParametersObject::Append(IDispatch* parameter) {
    return Call("Append", [&] {
        const ComPtr<CParameterObject> item = pObjectOf<CParameterObject>(parameter);
        if (!item) throw CProviderError(adErrInvalidArgument);
        if (!item->bIsDefined()) throw CProviderError(adErrInvalidParamInfo);
        if (std::find(items_.begin(), items_.end(), item) != items_.end())
            throw CProviderError(adErrObjectInCollection);
        items_.push_back(item);
    });
}

}  // namespace korvan::adostandin
