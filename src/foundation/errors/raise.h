// The ways in which an operation fails: it records an error and answers false, or throws one to a caller that does.
//
//     if (!column) return bFail(error, {ErrorId::UnknownColumn, {ErrorSource::TableDesc, 2}, {table, name}, table,
//     name}); return CatchErrors(error, connection, [&] { recordset.MoveNext(); });
#pragma once

#include <string_view>
#include <type_traits>

#include "foundation/errors/error.h"
#include "foundation/errors/error_state.h"
#include "foundation/errors/error_table.h"

namespace korvan {

/// All that a place says about the error it raises. The texts are borrowed.
struct Failure {
    ErrorId id;
    ErrorPosition position;
    MessageArgs args = {};
    std::u16string_view table = {};
    std::u16string_view item = {};
};

/// Sets `error` to the id and its message, with the names and EIT_NATIVECODE. For a place that has more to add before
/// the position line.
void BeginError(CXError& error, const Failure& failure) noexcept;

/// BeginError and the position line.
_CXErrorModule17 MakeError(const Failure& failure) noexcept;

[[noreturn]] void ThrowError(const Failure& failure);

/// Records the failure when there is a state. Always answers false.
bool bFail(CErrorState* state, const Failure& failure, IErrorContext* context = nullptr,
           ErrorKind kind = ErrorKind::General) noexcept;

/// Records `error` with the kind that its id has. Always answers false.
bool bRecordError(CErrorState* state, const CXError& error, IErrorContext* context = nullptr) noexcept;

/// Makes the state's error the out-of-memory error. Always answers false.
bool bFailOutOfMemory(CErrorState* state) noexcept;

/// Answers what `body` answers, or true when that is nothing. A module error that it throws is recorded, and the answer
/// is then false, null or empty. Other exceptions pass.
template <class Body>
auto CatchErrors(CErrorState* state, IErrorContext* context, Body&& body) {
    constexpr bool kAnswers = !std::is_void_v<decltype(body())>;
    using Result = std::conditional_t<kAnswers, std::decay_t<decltype(body())>, bool>;
    try {
        if constexpr (kAnswers) {
            return Result(body());
        } else {
            body();
            return true;
        }
    } catch (const _CXErrorModule17& error) {
        bRecordError(state, error, context);
        return Result{};
    }
}

}  // namespace korvan
