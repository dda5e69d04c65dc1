// Short ways to write the values that tests compare.
#pragma once

#include <span>
#include <string>

#include "standins/runtime/values.h"
#include "support/runtime_test.h"

namespace korvan {

using runtime::TextOf;
using runtime::ValueAs;

inline std::span<const std::byte> BytesOf(std::string_view text) { return std::as_bytes(std::span(text)); }

inline std::string StringOf(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline CTypedValue BytesAs(eHostType type, std::string_view bytes) { return {type, bytes.data(), bytes.size()}; }

}  // namespace korvan
