// The value converter in the form that exchanges its value with ADO, as a VARIANT.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/values/value_converter.h"
#include "host/values/variant_conversion.h"

namespace korvan {

/// To read a column: bPrepareValue, fill pGetVariant (or, for a long binary column, the held value), nFinishValue.
/// To write one: bEnsureValue, then use pGetVariant.
class CValueConverterOledb final : public CValueConverter {
public:
    /// `owner` is a CConnectionOledb.
    explicit CValueConverterOledb(CConnection* owner) : CValueConverter(owner) {}

    CVariant* pGetVariant() { return &variant_; }
    /// The size and the precision to give the VARIANT as a parameter.
    const VariantShape& GetVariantShape() const { return shape_; }

    bool bVariantToHost(CErrorState* error) override;
    bool bHostToVariant(CErrorState* error) override;
    bool bMarkPrepared() override { return true; }
    bool bBindHostData() override { return true; }

private:
    bool bFetch(CErrorState* error) override;

    CVariant variant_;
    VariantShape shape_;
};

}  // namespace korvan
