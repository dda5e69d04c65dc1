// The message and the state that belong to each error id.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/errors/error_id.h"
#include "foundation/errors/message_id.h"
#include "korvan/error.h"

namespace korvan {

struct ErrorDefinition {
    ErrorId id;
    MessageId message;
    ErrorLevel state;
};

/// What a module signs its errors with, and the errors that it knows.
struct CErrorModuleDesc {
    std::span<const ErrorDefinition> errors;
    uint32_t number;
    const char16_t* fileName;
    const char16_t* version;

    /// Null for an id that the module does not know.
    const ErrorDefinition* pFind(ErrorId id) const noexcept;
};

extern const CErrorModuleDesc gErrorModule;

/// The kind that a caught error is recorded with.
ErrorKind nErrorKindOf(ErrorId id) noexcept;

}  // namespace korvan
