// The error object: an id with its message, and everything that was gathered about the failure on its way to the host.
//
// Nothing that builds or copies an error throws. What cannot be allocated is left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/errors/error_id.h"
#include "foundation/errors/error_item.h"
#include "foundation/errors/message_args.h"
#include "foundation/errors/message_id.h"
#include "foundation/ref_counted.h"
#include "foundation/text/format.h"
#include "korvan/error.h"
#include "korvan/exports.h"
#include "korvan/flags.h"

namespace korvan {

class CWideString;

/// The sections of an error's full text, and how they are laid out.
enum class ErrorText : uint32_t {
    Module = 0x1,
    Context = 0x2,
    State = 0x4,
    Code = 0x8,
    ExtraCode = 0x10,
    SystemCode = 0x20,
    SystemText = 0x40,
    Message = 0x80,
    Info = 0x100,
    Items = 0x200,
    SubErrors = 0x800,
    AllSections = 0xFFF,
    Short = 0x10000000,  ///< no empty lines, no heading over the items, and not the bulky items
    NoMessageHeading = 0x40000000,
    OmitMissing = 0x80000000,  ///< no lines that say that a part is missing
};

class CXError : public IError, public CKVUnknown {
public:
    CXError() noexcept = default;
    explicit CXError(uint32_t moduleNumber) noexcept : moduleNumber_(moduleNumber) {}
    /// A deep copy that belongs to no module.
    CXError(const CXError& source) noexcept;
    CXError& operator=(const CXError& source) noexcept;
    ~CXError() override;

    // Clearing.

    void Init(uint32_t moduleNumber) noexcept;
    void SetModuleNumber(uint32_t moduleNumber) noexcept { moduleNumber_ = moduleNumber; }
    /// Empties everything but the module number.
    void Clear() noexcept;
    void ClearAll() noexcept { Init(0); }
    /// A change to ErrorLevel::Clear clears the whole error.
    void SetState(ErrorLevel newState) noexcept;

    // Raising.

    void SetError(ErrorId id, const MessageArgs& args = {}) noexcept;
    /// Takes the id and its state, and puts its message in front of what was gathered so far.
    void AddError(ErrorId id, const MessageArgs& args = {}) noexcept;
    /// Sets only the message and the system error: state and code stay clear.
    void SetOutOfMemory() noexcept;
    /// Lets the runtime describe why a conversion between two host types answered `result`.
    void SetRuntimeError(int32_t result, uint32_t sourceType, uint32_t targetType) noexcept;
    /// Signs the error with this module's file name and version; without `force`, only when it is unsigned.
    void SetModuleInfo(bool force) noexcept;

    // Message and information, both made of lines. An empty text adds none.

    void PrependMessage(MessageId id, const MessageArgs& args = {}) noexcept;
    void AppendMessage(MessageId id, const MessageArgs& args = {}) noexcept;
    void AppendMessageText(std::u16string_view text) noexcept;
    void AddInfo(std::u16string_view text) noexcept;
    void PrependInfo(std::u16string_view text) noexcept;
    template <class... Args>
    void AddInfoFormat(std::u16string_view format, const Args&... arguments) noexcept {
        AddInfoFormatV(format, {CFormatArgument(arguments)...});
    }
    void AddInfoFormatV(std::u16string_view format, FormatArguments arguments) noexcept;
    /// MessageId::None adds nothing.
    void AddInfoMessage(MessageId id, const MessageArgs& args = {}) noexcept;

    // The system error. The forms that take a text set the code to 0.

    /// Takes a Windows error or an HRESULT, and the system's text for it.
    void SetSystemError(uint32_t errorCode) noexcept;
    void SetSystemErrorText(std::u16string_view text) noexcept;
    template <class... Args>
    void SetSystemErrorFormat(std::u16string_view format, const Args&... arguments) noexcept {
        SetSystemErrorFormatV(format, {CFormatArgument(arguments)...});
    }
    void SetSystemErrorFormatV(std::u16string_view format, FormatArguments arguments) noexcept;
    void SetSystemErrorMessage(MessageId id, const MessageArgs& args = {}) noexcept;

    // Reading. The texts are never null.

    ErrorId nGetCode() const noexcept { return ErrorId{code}; }
    ErrorLevel nGetState() const noexcept { return state; }
    bool bIsClear() const noexcept { return state == ErrorLevel::Clear; }
    uint32_t nGetModuleNumber() const noexcept { return moduleNumber_; }
    uint32_t nGetSystemError() const noexcept { return systemCode; }
    const char16_t* pGetMessage() const noexcept { return message ? message : u""; }
    const char16_t* pGetInfo() const noexcept { return info ? info : u""; }
    const char16_t* pGetSystemErrorText() const noexcept { return systemText ? systemText : u""; }
    /// The number of each message, in the order of the lines.
    const std::vector<MessageId>& GetMessageIds() const noexcept { return messageIds_; }

    // Items. An item that exists keeps its place. A null pointer, or a value of another kind than the item's, is
    // ignored.

    void SetItem(eErrorInfoItem id, std::u16string_view text) noexcept;
    void SetItem(eErrorInfoItem id, const char16_t* text) noexcept;
    template <class Number>
    requires(std::is_integral_v<Number> || std::is_enum_v<Number>) void SetItem(eErrorInfoItem id,
                                                                                Number number) noexcept {
        SetNumberItem(id, static_cast<int64_t>(number));
    }
    void SetItem(eErrorInfoItem id, CKVUnknown* object) noexcept;
    void SetItem(eErrorInfoItem id, IErrorHandlerObject* object) noexcept;
    void SetItem(eErrorInfoItem id, void* pointer) noexcept;
    void ClearItems() noexcept;

    size_t nGetItemCount() const noexcept { return items_.size(); }
    /// EIT_NONE outside the list.
    ErrorItem GetItemAt(size_t position) const noexcept;
    bool bFindItem(eErrorInfoItem id, size_t& position) const noexcept;
    bool bGetItem(eErrorInfoItem id, ErrorItem& item) const noexcept;
    /// Null when absent.
    const char16_t* pGetItemText(eErrorInfoItem id) const noexcept;
    /// A 32-bit item with its sign, so that it compares with an HRESULT; 0 when absent.
    int32_t nGetItemNumber(eErrorInfoItem id) const noexcept;

    // Sub-errors.

    void AddSubErrorCopy(const CXError& source) noexcept;
    size_t nGetSubErrorCount() const noexcept { return subErrors_.size(); }
    /// Null outside the list.
    CXError* pGetSubError(size_t index) const noexcept;

    // The whole error. EIT_DATAACCESS passes only between errors of one module.

    void CopyFrom(const CXError& source) noexcept;
    void AssignFrom(const CXError& source) noexcept { CopyFrom(source); }
    /// Leaves `source` clear. It must not hold this error as a sub-error.
    void TakeFrom(CXError& source) noexcept;
    /// Appends the chosen sections to `text`.
    void BuildFullText(CWideString& text, Flags<ErrorText> flags) const;
    CWideString GetFullText(Flags<ErrorText> flags) const;

    // IError.

    void Destroy() override { delete this; }
    uint32_t Release() override { return CKVUnknown::Release(); }
    char16_t* DupText(char16_t** field, const char16_t* text) override;
    char16_t* ResizeText(char16_t** field, uint32_t length) override;
    char16_t* SetText(char16_t** field, const char16_t* text) override;
    char16_t* AppendText(char16_t** field, const char16_t* text) override;
    void FreeText(char16_t** field) override;
    void AddSubError(IError* source, Bool32 take, Bool32 leaveMessage) override;
    void FreeSubErrors() override;
    void AssignFrom(const IError* source) override;

private:
    void SetNumberItem(eErrorInfoItem id, int64_t number) noexcept;
    /// Files an item whose value this error already owns, in place of the one of the same number.
    void StoreItem(ErrorItem item) noexcept;
    void CopyItem(const ErrorItem& item) noexcept;
    void FreeItemValue(ErrorItem& item) noexcept;
    bool bSharesItem(const ErrorItem& item, const CXError& source) const noexcept;
    void AddMessage(MessageId id, const MessageArgs& args, bool inFront) noexcept;
    void Swap(CXError& other) noexcept;
    void NestCopy(const CXError& source, bool leaveMessage) noexcept;
    void Nest(std::unique_ptr<CXError> error, bool leaveMessage);

    uint32_t moduleNumber_ = kModuleNumber;
    std::vector<MessageId> messageIds_;
    std::vector<ErrorItem> items_;
    std::vector<std::unique_ptr<CXError>> subErrors_;
};

/// The class that this module throws and catches. "foundation/errors/raise.h" has the usual ways to make one.
class _CXErrorModule17 : public CXError {
public:
    _CXErrorModule17() noexcept = default;
    _CXErrorModule17(const _CXErrorModule17& source) noexcept : CXError() { CopyFrom(source); }
    _CXErrorModule17(_CXErrorModule17&& source) noexcept : CXError() { TakeFrom(source); }
    explicit _CXErrorModule17(const CXError& source) noexcept { CopyFrom(source); }
    _CXErrorModule17& operator=(const _CXErrorModule17&) noexcept = default;

    /// An error with only its message and its position line.
    static _CXErrorModule17 ConstructWithMessage(ErrorPosition position, ErrorId id,
                                                 const MessageArgs& args = {}) noexcept;
};

/// Names the table, and the item unless it is empty. Without a table name nothing is added.
void AddErrorTexts(CXError& error, std::u16string_view table, std::u16string_view item = {}) noexcept;

/// Adds the position line to the error's information.
void AddModulePosition(CXError& error, ErrorPosition position) noexcept;

}  // namespace korvan
