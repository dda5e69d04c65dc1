// An error's life, its messages and its sub-errors. The items are in error_item.cpp, the full text in error_report.cpp.
#include "foundation/errors/error.h"

#include <utility>

#include "foundation/errors/error_table.h"
#include "foundation/errors/error_texts.h"
#include "foundation/errors/messages.h"
#include "foundation/module_info.h"
#include "foundation/runtime_services.h"
#include "foundation/text/wide_string.h"
#include "platform/win32.h"

namespace korvan {
namespace {

// The texts that an error owns. FreeTexts and CopyFrom both go through this list: a text pointer
// of ErrorFields missing here would not be freed, and after a copy two errors would point to the
// same text.
constexpr char16_t* ErrorFields::*kTextFields[] = {
    &ErrorFields::message,       &ErrorFields::info,       &ErrorFields::contextText, &ErrorFields::moduleFile,
    &ErrorFields::moduleVersion, &ErrorFields::systemText, &ErrorFields::contextName, &ErrorFields::contextDetail,
};

/// Frees the texts that are set. Written out field by field, since an error that holds none is made and destroyed on
/// every host call.
void FreeTexts(ErrorFields& fields) noexcept {
    [&]<size_t... field>(std::index_sequence<field...>) {
        ((fields.*kTextFields[field] ? FreeErrorText(fields.*kTextFields[field]) : void()), ...);
    }
    (std::make_index_sequence<std::size(kTextFields)>());
}

/// The filled message; or false, and in its place the line that says why there is none.
bool bGetMessageOrComplaint(MessageId id, const MessageArgs& args, CWideString& text) {
    const auto number = static_cast<uint32_t>(id);
    CWideString format;
    if (!bLookupMessage(id, format)) {
        text.Format(u"##(CXError)-Ressource <%u> non chargée##", number);
        return false;
    }
    if (nFormatMessageText(format, text, args) > 0) return true;
    text.Format(u"##(CXError)-Ressource <%u> vide. LastError = <%u>##", number, static_cast<uint32_t>(GetLastError()));
    return false;
}

}  // namespace

// CopyFrom does not carry the module number over, so the copy has number 0, and an EIT_DATAACCESS
// item comes along only from a source that has 0 too.
CXError::CXError(const CXError& source) noexcept : IError(), CKVUnknown(), moduleNumber_(0) { CopyFrom(source); }

CXError& CXError::operator=(const CXError& source) noexcept {
    CopyFrom(source);
    return *this;
}

// The members free themselves; what they point to is freed here.
CXError::~CXError() {
    FreeTexts(*this);
    if (!items_.empty()) ClearItems();
}

void CXError::Init(uint32_t moduleNumber) noexcept {
    Clear();
    moduleNumber_ = moduleNumber;
}

// Keeps moduleNumber_. The texts are freed before the fields are reset, because the reset loses
// the pointers to them.
void CXError::Clear() noexcept {
    FreeTexts(*this);
    static_cast<ErrorFields&>(*this) = {};
    messageIds_.clear();
    ClearItems();
    subErrors_.clear();
}

void CXError::SetState(ErrorLevel newState) noexcept {
    // Only the change to Clear wipes the error; an error already in that state keeps what it
    // holds.
    if (newState == ErrorLevel::Clear && state != newState) Clear();
    state = newState;
}

void CXError::SetError(ErrorId id, const MessageArgs& args) noexcept {
    // An argument may be one of this error's own texts, so those are freed last.
    CXError raised(moduleNumber_);
    raised.AddError(id, args);
    // The old content moves into `raised` and is freed with it. Swap leaves the module number
    // alone, and both have the same one.
    Swap(raised);
}

void CXError::AddError(ErrorId id, const MessageArgs& args) noexcept {
    // Forced, so that the details name the module whose table is searched, even when an earlier
    // message has set them.
    SetModuleInfo(true);
    const ErrorDefinition* definition = gErrorModule.pFind(id);
    if (!definition) {
        // An unknown id makes the error fatal but leaves `code` as it was; the info line carries
        // the number instead.
        SetState(ErrorLevel::Fatal);
        AddInfoFormat(u"##(CXError)-Pas de definition d'erreur dans gstErrorDef pour l'identifiant <%u>##",
                      static_cast<uint32_t>(id));
        return;
    }
    code = static_cast<uint32_t>(id);
    PrependMessage(definition->message, args);
    SetState(definition->state);
}

void CXError::SetOutOfMemory() noexcept {
    Clear();
    PrependMessage(MessageId::OutOfMemory);
    SetSystemError(ERROR_OUTOFMEMORY);
}

void CXError::SetRuntimeError(int32_t result, uint32_t sourceType, uint32_t targetType) noexcept {
    if (gErrorService) gErrorService->FillError(this, result, sourceType, targetType);
}

void CXError::SetModuleInfo(bool force) noexcept {
    if (moduleFile && !force) return;
    bSetErrorText(moduleFile, {gErrorModule.fileName});
    bSetErrorText(moduleVersion, {gErrorModule.version});
}

void CXError::AddMessage(MessageId id, const MessageArgs& args, bool inFront) noexcept {
    SetModuleInfo(false);
    // An exception that left this noexcept method would end the process, so the steps that
    // allocate run inside WhileMemoryLasts.
    WhileMemoryLasts([&] {
        // The id is recorded even when its text cannot be had; the complaint then goes to the info
        // and `message` stays as it was.
        messageIds_.insert(inFront ? messageIds_.begin() : messageIds_.end(), id);
        CWideString text;
        if (!bGetMessageOrComplaint(id, args, text)) return AddInfo(text);
        inFront ? PrependLine(message, text) : AppendLine(message, text);
    });
}

void CXError::PrependMessage(MessageId id, const MessageArgs& args) noexcept { AddMessage(id, args, true); }

void CXError::AppendMessage(MessageId id, const MessageArgs& args) noexcept { AddMessage(id, args, false); }

void CXError::AppendMessageText(std::u16string_view text) noexcept { AppendLine(message, text); }

void CXError::AddInfo(std::u16string_view text) noexcept { AppendLine(info, text); }

void CXError::PrependInfo(std::u16string_view text) noexcept { PrependLine(info, text); }

void CXError::AddInfoFormatV(std::u16string_view format, FormatArguments arguments) noexcept {
    WhileMemoryLasts([&] { AddInfo(FormatTextV(format, arguments)); });
}

void CXError::AddInfoMessage(MessageId id, const MessageArgs& args) noexcept {
    if (id == MessageId::None) return;
    WhileMemoryLasts([&] {
        CWideString text;
        // The result is not needed: `text` holds the message or the complaint, and either belongs
        // in the info.
        bGetMessageOrComplaint(id, args, text);
        AddInfo(text);
    });
}

void CXError::SetSystemError(uint32_t errorCode) noexcept {
    constexpr DWORD kFlags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM;
    char16_t* text = nullptr;
    if (errorCode != 0) {
        // Windows allocates the text and stores its address through the cast pointer, hence the
        // LocalFree below. Inserts are ignored, as there are no arguments for them. If the call
        // fails, `text` stays null, which LocalFree accepts, and the code is still recorded.
        FormatMessageW(kFlags, nullptr, errorCode, LANG_USER_DEFAULT, reinterpret_cast<char16_t*>(&text), 0, nullptr);
    }
    SetSystemErrorText(TextView(text));
    // Set after the text, because SetSystemErrorText puts the code back to 0.
    systemCode = errorCode;
    LocalFree(text);
}

void CXError::SetSystemErrorText(std::u16string_view text) noexcept {
    systemCode = 0;
    // An empty text, or one that cannot be stored, removes the old one, which would not belong to
    // the new state.
    if (text.empty() || !bSetErrorText(systemText, {text})) FreeErrorText(systemText);
}

void CXError::SetSystemErrorFormatV(std::u16string_view format, FormatArguments arguments) noexcept {
    WhileMemoryLasts([&] { SetSystemErrorText(FormatTextV(format, arguments)); });
}

void CXError::SetSystemErrorMessage(MessageId id, const MessageArgs& args) noexcept {
    WhileMemoryLasts([&] {
        CWideString text;
        bGetMessageOrComplaint(id, args, text);
        SetSystemErrorText(text);
    });
}

// Takes ownership. Only the first sub-error in the list can pass its message up: after A and then
// B, the message gains the text of A alone.
void CXError::Nest(std::unique_ptr<CXError> error, bool leaveMessage) {
    subErrors_.push_back(std::move(error));
    if (!leaveMessage && subErrors_.size() == 1) AppendMessageText(subErrors_.front()->pGetMessage());
}

void CXError::NestCopy(const CXError& source, bool leaveMessage) noexcept {
    WhileMemoryLasts([&] {
        // Made with this error's module number and not by the copy constructor, whose 0 could cost
        // the copy its EIT_DATAACCESS item.
        auto copy = std::make_unique<CXError>(moduleNumber_);
        copy->CopyFrom(source);
        Nest(std::move(copy), leaveMessage);
    });
}

void CXError::AddSubErrorCopy(const CXError& source) noexcept { NestCopy(source, false); }

// Taking empties the caller's error but does not destroy the object. The cast is unchecked, so
// `source` must be a CXError.
void CXError::AddSubError(IError* source, Bool32 take, Bool32 leaveMessage) {
    auto& error = *static_cast<CXError*>(source);
    if (!take) return NestCopy(error, leaveMessage);
    WhileMemoryLasts([&] {
        auto taken = std::make_unique<CXError>(moduleNumber_);
        taken->TakeFrom(error);
        Nest(std::move(taken), leaveMessage);
    });
}

void CXError::FreeSubErrors() { subErrors_.clear(); }

CXError* CXError::pGetSubError(size_t index) const noexcept {
    return index < subErrors_.size() ? subErrors_[index].get() : nullptr;
}

void CXError::Swap(CXError& other) noexcept {
    std::swap(static_cast<ErrorFields&>(*this), static_cast<ErrorFields&>(other));
    messageIds_.swap(other.messageIds_);
    items_.swap(other.items_);
    subErrors_.swap(other.subErrors_);
}

// An EIT_DATAACCESS item passes only between errors of the same module number, from 3 to 3 but not
// from 3 to 5; other items pass freely.
bool CXError::bSharesItem(const ErrorItem& item, const CXError& source) const noexcept {
    return item.id != EIT_DATAACCESS || moduleNumber_ == source.moduleNumber_;
}

void CXError::CopyFrom(const CXError& source) noexcept {
    if (&source == this) return;
    // The source may be one of this error's sub-errors, so the copy is finished before anything is freed.
    CXError copy(moduleNumber_);
    static_cast<ErrorFields&>(copy) = source;
    for (auto field : kTextFields) {
        // The assignment above copied the source's pointers. They are dropped before the texts are
        // duplicated, so `copy` cannot free what the source owns.
        copy.*field = nullptr;
        copy.DupText(&(copy.*field), source.*field);
    }
    WhileMemoryLasts([&] { copy.messageIds_ = source.messageIds_; });
    for (const ErrorItem& item : source.items_) {
        if (bSharesItem(item, source)) copy.CopyItem(item);
    }
    // The copied message already contains what a sub-error passed up, so nothing is appended
    // again. Each copy brings its own sub-errors in turn.
    for (const auto& subError : source.subErrors_) copy.NestCopy(*subError, true);
    Swap(copy);
}

void CXError::AssignFrom(const IError* source) { CopyFrom(*static_cast<const CXError*>(source)); }

void CXError::TakeFrom(CXError& source) noexcept {
    if (&source == this) return;
    CXError taken(moduleNumber_);
    taken.Swap(source);
    // Swap moved the items unchecked, so one that may not pass is taken out afterwards, its value
    // freed before the entry is erased. `source` is empty by now but still has its own module
    // number for the comparison.
    if (size_t position = 0;
        taken.bFindItem(EIT_DATAACCESS, position) && !bSharesItem(taken.items_[position], source)) {
        FreeItemValue(taken.items_[position]);
        taken.items_.erase(taken.items_.begin() + position);
    }
    Swap(taken);
}

_CXErrorModule17 _CXErrorModule17::ConstructWithMessage(ErrorPosition position, ErrorId id,
                                                        const MessageArgs& args) noexcept {
    _CXErrorModule17 error;
    error.AddError(id, args);
    // Added last, so in the info it follows the complaint about an unknown id, if there is one.
    AddModulePosition(error, position);
    return error;
}

void AddErrorTexts(CXError& error, std::u16string_view table, std::u16string_view item) noexcept {
    // Without a table the item name is not recorded either.
    if (table.empty()) return;
    error.SetItem(EIT_LOGICALTABLENAME, table);
    if (!item.empty()) error.SetItem(EIT_ITEMNAME, item);
}

void AddModulePosition(CXError& error, ErrorPosition position) noexcept {
    error.AddInfoFormat(u"IE%s=%u.%u\r\nModule=<%s>\r\nVersion=<%s>", kModuleIdentifier,
                        static_cast<uint32_t>(position.source), position.site, kModuleIdentifier, kModuleVersion);
}

}  // namespace korvan
