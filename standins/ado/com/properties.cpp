#include "standins/ado/com/properties.h"

namespace korvan::adostandin {

HRESULT CProperty::get_Value(VARIANT* value) {
    return Get("get_Value", value, [&] { return value_; });
}

HRESULT CProperty::put_Value(VARIANT value) {
    const auto put = [&] {
        if (!writable_) throw CProviderError(ado::adErrFeatureNotAvailable);
        CVariant converted;
        if (FAILED(VariantChangeType(&converted, &value, 0, value_.vt))) throw CProviderError(ado::adErrDataConversion);
        value_ = std::move(converted);
    };
    return Call("put_Value", put, value);
}

}  // namespace korvan::adostandin
