// A failure of the driver as a C++ exception.
#pragma once

#include <stdexcept>
#include <string>

#include "korvan/error.h"

namespace korvan::runtime {

/// `what` is the error's full text in UTF-8.
class DriverError : public std::runtime_error {
public:
    /// Takes over the host's reference. Null stands for a failure that came without an error state.
    explicit DriverError(IErrorState* state);

    uint32_t code = 0;
    ErrorKind kind = ErrorKind::None;
    ErrorLevel level = ErrorLevel::Clear;
    std::u16string message;
    std::u16string table;
    std::u16string item;
};

/// Runs `call(IErrorState**)` and answers what it answers. When that is 0 or null, throws a DriverError.
template <class Call>
auto Checked(Call&& call) {
    IErrorState* state = nullptr;
    const auto result = call(&state);
    if (!result) throw DriverError(state);
    if (state) state->Release();
    return result;
}

}  // namespace korvan::runtime
