// The record in which a failure travels from the operation that met it to the host.
//
// The first error recorded wins; later ones become its sub-errors. The functions below take the state as operations
// receive it: it may be null, and then they do nothing or answer "none". No recording throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/errors/error.h"
#include "foundation/errors/error_texts.h"
#include "korvan/error.h"

namespace korvan {

/// What an error is recorded on behalf of: a connection, which knows what helps to understand it.
class IErrorContext {
public:
    /// Adds diagnostic texts to the first error of an error state. An exception only ends that.
    virtual void AddConnectionInfo(CXError& error) = 0;

protected:
    ~IErrorContext() = default;
};

/// Allocates nothing until something is recorded, so every host call can have one on its stack. The error record
/// itself is built on first use: most calls end without ever touching it.
class CErrorState final : public IErrorState {
public:
    // Not defaulted: GCC would then clear the storage of the record that is not built.
    CErrorState() noexcept {}
    CErrorState(const CErrorState&) = delete;
    CErrorState& operator=(const CErrorState&) = delete;
    ~CErrorState() {
        if (fullText_) FreeErrorText(fullText_);
    }

    _CXErrorModule17& error() noexcept { return error_ ? *error_ : error_.emplace(); }
    /// A state that has recorded nothing answers an empty error.
    const _CXErrorModule17& error() const noexcept { return error_ ? *error_ : NoError(); }

    bool bHasRecorded() const noexcept { return kind_ != ErrorKind::None; }
    /// Whether a failure should be raised in full, rather than be put in front of the error that is already here.
    bool bWantsFullErrors() const noexcept { return error().bIsClear(); }
    /// Refines the recorded kind, which nGetCode answers.
    void SetKind(ErrorKind kind) noexcept { kind_ = kind; }

    /// A state that will not reach the host spares its recordings the work of the context.
    void SetNoHandOver(bool noHandOver) noexcept { noHandOver_ = noHandOver; }
    bool bIsNoHandOver() const noexcept { return noHandOver_; }

    /// Only for a state on the heap.
    void AddRef() noexcept { ++count_; }

    // IErrorState.

    int32_t nGetInterfaceVersion() override { return 1; }
    int32_t nGetInterfaceKind() override { return 1; }
    void Release() override;
    const char16_t* pGetFullText() override;
    uint32_t nGetErrorCode() override { return error_ && !error_->bIsClear() ? error_->code : 0; }
    ErrorKind nGetCode() override { return kind_; }
    const char16_t* pGetTableName() override { return error_ ? error_->pGetItemText(EIT_LOGICALTABLENAME) : nullptr; }
    const char16_t* pGetItemName() override { return error_ ? error_->pGetItemText(EIT_ITEMNAME) : nullptr; }
    IError* pGetHeldValue() override { return &error(); }
    ErrorLevel nGetErrorState() override { return error_ ? error_->nGetState() : ErrorLevel::Clear; }
    void Destroy() override { delete this; }
    void Reset() override;

private:
    static const _CXErrorModule17& NoError() noexcept;

    uint32_t count_ = 0;
    ErrorKind kind_ = ErrorKind::None;
    std::optional<_CXErrorModule17> error_;
    char16_t* fullText_ = nullptr;
    bool noHandOver_ = false;
};

/// Records a copy of `error`. `kind` and `context` count only for the first recording.
void AddErrorCode(CErrorState* state, ErrorKind kind, const CXError& error, IErrorContext* context = nullptr) noexcept;

/// Records the runtime's description of a conversion between two host types that answered `result`.
void AddRuntimeError(CErrorState* state, int32_t result, uint32_t sourceType, uint32_t targetType,
                     ErrorPosition position, IErrorContext* context = nullptr, std::u16string_view table = {},
                     std::u16string_view item = {}) noexcept;

void NotifyErrorSink(CXError& error, IErrorContext* context) noexcept;

/// Moves kind and error, and leaves `source` empty.
void TakeErrorState(CErrorState& target, CErrorState& source) noexcept;

/// Moves `local` into a new error state for the host, in place of the one that `*out` held. A null `out` is ignored.
/// Throws std::bad_alloc, with nothing changed.
void HandOverErrorState(CErrorState& local, IErrorState** out);

// On the recorded error.

void AddErrorTextsToState(CErrorState* state, std::u16string_view table, std::u16string_view item = {}) noexcept;
/// Marks the error as recoverable.
void SetErrorStateTwo(CErrorState* state) noexcept;

// On the error recorded last.

CXError* pGetInnermostError(CErrorState* state) noexcept;
void PrependErrorMessage(CErrorState* state, MessageId id, const MessageArgs& args = {}) noexcept;
/// Adds the message to the error's information.
void AddErrorMessage(CErrorState* state, MessageId id, const MessageArgs& args = {}) noexcept;
void PrependErrorInfo(CErrorState* state, std::u16string_view text) noexcept;
void AddErrorLine(CErrorState* state, std::u16string_view text) noexcept;
ErrorId nGetInnermostErrorCode(CErrorState* state) noexcept;
const char16_t* pGetInnermostErrorMessage(CErrorState* state) noexcept;
/// The database's own error number.
int32_t nGetBaseCode(CErrorState* state) noexcept;
/// The HRESULT of the failed call.
int32_t nGetAdoCode(CErrorState* state) noexcept;

}  // namespace korvan
