// What the files of the Linux layer share to pass between its conventions and those of Windows.
#pragma once

#include <new>
#include <string>
#include <string_view>

#include "platform/win32.h"

#pragma GCC visibility push(hidden)

namespace korvan::native {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

/// The path in UTF-8, with forward slashes and without a long-path prefix.
std::string ToNativePath(std::u16string_view path);

bool bEqualNoCase(std::string_view a, std::string_view b) noexcept;

/// Sets the last error and answers what the call answers for a failure.
template <class Result = BOOL>
Result Fail(DWORD error, Result failure = {}) noexcept {
    SetLastError(error);
    return failure;
}

/// Runs the body of a call that must not throw: a shortage of memory becomes its failure.
template <class Result, class Body>
Result FailOnShortMemory(Result failure, Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return Fail(ERROR_NOT_ENOUGH_MEMORY, failure);
    }
}

}  // namespace korvan::native

#pragma GCC visibility pop
