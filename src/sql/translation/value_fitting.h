// Giving a value of a host query the type of the column that it is compared with or stored in.
#pragma once

#include <cstddef>

#include "korvan/typed_value.h"
#include "sql/connection/connection.h"

namespace korvan {

struct FitTarget {
    ColumnTypes types;
    /// Not 0 when a time is compared as a text of that many digits.
    size_t timeDigits = 0;
};

enum class FitResult {
    Fitted,
    /// The value keeps a type of its own, since it would mean something else in the column's: 1.5 for an integer.
    KeepsOwnType,
    Failed,
};

FitResult FitParameterToColumn(CTypedValue& value, const FitTarget& target, CConnection& connection,
                               CErrorState* error);

}  // namespace korvan
