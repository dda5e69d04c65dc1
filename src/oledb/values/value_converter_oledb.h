// The value converter in the form that exchanges its value with ADO, as a VARIANT.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/errors/message_args.h"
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

    bool bStoreVariantBytes(CErrorState* error);
    bool bStoreVariantDate(CErrorState* error);
    bool bStoreDecimalAsText(CErrorState* error);
    bool bStoreExactNumber(CErrorState* error);
    bool bRefuseVariant(uint32_t site, CErrorState* error) const;

    bool bBuildVariant(CErrorState* error);
    bool bVariantFromTypedValue(CErrorState* error);
    /// Whether the VARIANT that was built from `value` only comes near it where that will not do.
    bool bLosesDigits(const CTypedValue& value) const;
    bool bVariantFromAnsiText(CErrorState* error);
    bool bDecimalVariantFromText(std::u16string_view text, CErrorState* error);
    bool bDateVariantFromText(std::u16string_view text, CErrorState* error);

    // These record an error about the column, and answer false.
    bool bFailOnColumn(ErrorId id, const MessageArgs& args, uint32_t site, CErrorState* error) const;
    bool bFailConversion(std::u16string_view valueText, uint32_t site, CErrorState* error) const;
    bool bFailInRuntime(uint32_t code, eHostType from, uint32_t site, CErrorState* error) const;

    CVariant variant_;
    VariantShape shape_;
    /// Kept from row to row, so that reading a DECIMAL makes no new numeric object.
    CTypedValue exactNumber_;
};

}  // namespace korvan
