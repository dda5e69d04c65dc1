// The families of host types. When a provider refuses bound parameters, one family after the other is written as
// literals instead.
#pragma once

#include <cstdint>

#include "korvan/flags.h"
#include "korvan/host_type.h"

namespace korvan {

class CValueConverter;

enum class LiteralFamily : uint32_t {
    Integer = 1,
    Real = 2,
    Text = 4,
    DateTime = 8,
    Binary = 16,
    Boolean = 32,
    Decimal = 64,  ///< currency and numerics
};

using LiteralFamilies = Flags<LiteralFamily>;

inline constexpr LiteralFamilies kAllLiteralFamilies{~uint32_t{0}};

/// The family of a type; none for a type that has none.
LiteralFamilies nTypeFlagMask(eHostType type);

/// Whether `value` is of one of the `families`, or, when there are any, of none at all. An empty text always is a
/// literal.
bool bWriteParameterAsLiteral(const CValueConverter& value, LiteralFamilies families);

}  // namespace korvan
