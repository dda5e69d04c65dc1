// Writing a value of a wanted type into a result area.
#pragma once

#include <cstdint>

#include "korvan/host_type.h"
#include "standins/runtime/library/exact_number.h"

namespace korvan::runtime {

/// An integer type takes the whole part, a currency the nearest millionth. Answers kValueOutOfRange, and writes
/// nothing, when that does not fit. A numeric is a new object.
uint32_t nWriteExact(const ExactNumber& number, eHostType type, void* result);

uint32_t nWriteReal(double number, eHostType type, void* result);

}  // namespace korvan::runtime
