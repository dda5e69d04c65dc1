// The ADO data types that a new column is offered to a provider with, the best first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "korvan/descriptions.h"
#include "platform/ado/constants.h"

namespace korvan {

class CAdoTypeCandidates {
public:
    /// Raises for a type that no data type stands for. The names are for that error.
    void FillForItemType(eItemType type, std::u16string_view table, std::u16string_view column);

    size_t size() const { return types_.size(); }
    /// adEmpty beyond the last.
    ado::DataTypeEnum nGetAt(size_t n) const { return n < size() ? types_[n] : ado::adEmpty; }

private:
    std::span<const ado::DataTypeEnum> types_;
};

struct DecimalShape {
    int32_t precision = 0;
    /// Absent where the provider's default stands.
    std::optional<uint8_t> scale = {};
};

/// The digits of the column when it is created as adDecimal or adNumeric.
DecimalShape DecimalShapeOf(IColumnDesc& item);

}  // namespace korvan
