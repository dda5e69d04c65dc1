/*
 * Records failures in a CErrorState, hands them over to the host and edits them on the way. The
 * kind decides the path: while it is None, AddErrorCode copies the error into the state's own
 * record and lets the context add its texts; once it is set, later errors are attached below that
 * record. The prepend and add helpers for messages and lines therefore go through
 * pGetInnermostError, to describe the latest failure and not the first.
 */
#include "foundation/errors/error_state.h"

#include "foundation/errors/error_texts.h"
#include "foundation/text/wide_string.h"

namespace korvan {

const _CXErrorModule17& CErrorState::NoError() noexcept {
    static const _CXErrorModule17 none;
    return none;
}

// Needs an earlier AddRef, because count_ starts at 0: from 1 it drops to 0 and the object is
// gone, from 0 it would wrap around and free nothing.
void CErrorState::Release() {
    if (--count_ == 0) delete this;
}

const char16_t* CErrorState::pGetFullText() {
    // A text answered earlier dies here, as it does in Reset and the destructor. If memory runs
    // out below, fullText_ stays null and the plain message is answered instead.
    FreeErrorText(fullText_);
    WhileMemoryLasts([&] {
        bSetErrorText(fullText_, {error().GetFullText({ErrorText::AllSections, ErrorText::OmitMissing})});
    });
    return fullText_ ? fullText_ : error().pGetMessage();
}

void CErrorState::Reset() {
    if (error_) error_->Clear();
    kind_ = ErrorKind::None;
    FreeErrorText(fullText_);
}

void AddErrorCode(CErrorState* state, ErrorKind kind, const CXError& error, IErrorContext* context) noexcept {
    if (!state) return;
    if (state->bHasRecorded()) return state->error().AddSubErrorCopy(error);
    state->SetKind(kind);
    state->error().AssignFrom(error);
    // The context gets the state's own copy, since texts added to a copy elsewhere would not reach
    // the host.
    if (!state->bIsNoHandOver()) NotifyErrorSink(state->error(), context);
}

void AddRuntimeError(CErrorState* state, int32_t result, uint32_t sourceType, uint32_t targetType,
                     ErrorPosition position, IErrorContext* context, std::u16string_view table,
                     std::u16string_view item) noexcept {
    if (!state) return;
    _CXErrorModule17 error;
    error.SetRuntimeError(result, sourceType, targetType);
    if (!state->bIsNoHandOver()) {
        AddErrorTexts(error, table, item);
        AddModulePosition(error, position);
    }
    AddErrorCode(state, ErrorKind::General, error, context);
}

void NotifyErrorSink(CXError& error, IErrorContext* context) noexcept {
    try {
        if (context) context->AddConnectionInfo(error);
    } catch (...) {
        // A failure to describe a failure must not take its place.
    }
}

void TakeErrorState(CErrorState& target, CErrorState& source) noexcept {
    // Without this, a state taken from itself would end with kind None.
    if (&target == &source) return;
    target.SetKind(source.nGetCode());
    target.error().TakeFrom(source.error());
    source.SetKind(ErrorKind::None);
}

void HandOverErrorState(CErrorState& local, IErrorState** out) {
    if (!out) return;
    // Allocates before anything is moved or released, so that bad_alloc leaves `local` and `*out`
    // as they were.
    Ref<CErrorState> state = MakeRef<CErrorState>();
    TakeErrorState(*state, local);
    if (*out) (*out)->Release();
    *out = state.pDetach();
}

void AddErrorTextsToState(CErrorState* state, std::u16string_view table, std::u16string_view item) noexcept {
    if (state) AddErrorTexts(state->error(), table, item);
}

void SetErrorStateTwo(CErrorState* state) noexcept {
    if (state) state->error().SetState(ErrorLevel::Recoverable);
}

CXError* pGetInnermostError(CErrorState* state) noexcept {
    if (!state) return nullptr;
    CXError& error = state->error();
    // Looks one level deep: with three sub-errors it answers index 2, with none the recorded error
    // itself.
    return error.nGetSubErrorCount() > 0 ? error.pGetSubError(error.nGetSubErrorCount() - 1) : &error;
}

void PrependErrorMessage(CErrorState* state, MessageId id, const MessageArgs& args) noexcept {
    if (state) pGetInnermostError(state)->PrependMessage(id, args);
}

void AddErrorMessage(CErrorState* state, MessageId id, const MessageArgs& args) noexcept {
    if (state) pGetInnermostError(state)->AddInfoMessage(id, args);
}

void PrependErrorInfo(CErrorState* state, std::u16string_view text) noexcept {
    if (state) pGetInnermostError(state)->PrependInfo(text);
}

void AddErrorLine(CErrorState* state, std::u16string_view text) noexcept {
    if (state) pGetInnermostError(state)->AddInfo(text);
}

ErrorId nGetInnermostErrorCode(CErrorState* state) noexcept {
    return state ? pGetInnermostError(state)->nGetCode() : ErrorId::None;
}

const char16_t* pGetInnermostErrorMessage(CErrorState* state) noexcept {
    return state ? pGetInnermostError(state)->pGetMessage() : u"";
}

int32_t nGetBaseCode(CErrorState* state) noexcept {
    return state ? pGetInnermostError(state)->nGetItemNumber(EIT_BASECODE) : 0;
}

int32_t nGetAdoCode(CErrorState* state) noexcept {
    return state ? pGetInnermostError(state)->nGetItemNumber(EIT_ADOCODE) : 0;
}

}  // namespace korvan
