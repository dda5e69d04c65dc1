/*
 * Builds a module error from a Failure, then throws it or records it in a state; the recording
 * functions answer false, so that a failing operation can return their result directly.
 */
#include "foundation/errors/raise.h"

namespace korvan {

void BeginError(CXError& error, const Failure& failure) noexcept {
    error.SetError(failure.id, failure.args);
    AddErrorTexts(error, failure.table, failure.item);
    error.SetItem(EIT_NATIVECODE, failure.id);
}

_CXErrorModule17 MakeError(const Failure& failure) noexcept {
    _CXErrorModule17 error;
    BeginError(error, failure);
    AddModulePosition(error, failure.position);
    return error;
}

void ThrowError(const Failure& failure) { throw MakeError(failure); }

bool bFail(CErrorState* state, const Failure& failure, IErrorContext* context, ErrorKind kind) noexcept {
    // Without a state the error is not even built.
    if (state) AddErrorCode(state, kind, MakeError(failure), context);
    return false;
}

bool bRecordError(CErrorState* state, const CXError& error, IErrorContext* context) noexcept {
    AddErrorCode(state, nErrorKindOf(error.nGetCode()), error, context);
    return false;
}

bool bFailOutOfMemory(CErrorState* state) noexcept {
    // Works on the state's own record, with no separate error to build and copy.
    if (state) state->error().SetOutOfMemory();
    return false;
}

}  // namespace korvan
