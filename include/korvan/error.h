// How a failure reaches the host: the error state that an operation hands over, and the error inside it.
#pragma once

#include <cstdint>

#include "korvan/error_ids.h"
#include "korvan/interface.h"

namespace korvan {

/// What sort of failure an error state holds.
enum class ErrorKind : int32_t {
    None = -1,
    General = 0,
    Locked = 1,    ///< the table or record is in use elsewhere
    Conflict = 2,  ///< the data source refused a write for a reason of its own
    Duplicate = 3,
    Integrity = 4,
    NotSupported = 7,
    RequiredValue = 8,
    RecordLost = 9,  ///< the current record can no longer be found
    TableMissing = 11,
};

/// The state of an error. The runtime has further ones of its own.
enum class ErrorLevel : uint32_t {
    Clear = 1,
    Recoverable = 2,  ///< the host's program may handle it and go on
    Fatal = 3,
};

inline constexpr uint16_t kNoContextLine = 65535;

/// The fields of an error that the runtime reads and fills. A text is null when absent, and is changed only through
/// the text operations of IError, since it lives on the heap of the error's module.
struct ErrorFields {
    ErrorLevel state = ErrorLevel::Clear;
    uint32_t code = 0;
    char16_t* message = nullptr;
    char16_t* info = nullptr;
    char16_t* contextText = nullptr;
    char16_t* moduleFile = nullptr;
    char16_t* moduleVersion = nullptr;
    uint8_t contextNumber = 0;
    uint32_t runtimeNumber = 0;
    uint32_t systemCode = 0;
    char16_t* systemText = nullptr;
    char16_t* contextName = nullptr;
    uint16_t contextLine = 0;
    uint16_t runtimeShortNumber = 0;
    char16_t* contextDetail = nullptr;
    uint32_t extraCode = 0;
};

/// The text operations answer the field's new text, which is null when memory ran out.
class IError : public ErrorFields {
public:
    virtual void Destroy() = 0;
    virtual uint32_t Release() = 0;
    /// Stores a copy of `text` in an empty field.
    virtual char16_t* DupText(char16_t** field, const char16_t* text) = 0;
    /// Makes room for `length` characters and a terminator, keeping what fits.
    virtual char16_t* ResizeText(char16_t** field, uint32_t length) = 0;
    virtual char16_t* SetText(char16_t** field, const char16_t* text) = 0;
    virtual char16_t* AppendText(char16_t** field, const char16_t* text) = 0;
    virtual void FreeText(char16_t** field) = 0;
    /// Nests a copy of `source`, or with `take` its content. Unless `leaveMessage` is set, the message of the first
    /// sub-error is appended to this error's. Here and in AssignFrom, `source` is an error that the driver made.
    virtual void AddSubError(IError* source, Bool32 take, Bool32 leaveMessage) = 0;
    virtual void FreeSubErrors() = 0;
    virtual void AssignFrom(const IError* source) = 0;

protected:
    ~IError() = default;
};

/// An operation that fails stores one of these in its `IErrorState**` parameter, releasing the one that was there.
/// The host owns one reference.
class IErrorState : public IVersioned {
public:
    virtual void Release() = 0;
    /// Valid until the next call or Reset.
    virtual const char16_t* pGetFullText() = 0;
    /// The error id, one of ErrorId (error_ids.h); 0 when the error is clear.
    virtual uint32_t nGetErrorCode() = 0;
    virtual ErrorKind nGetCode() = 0;
    /// Null when the error names no table.
    virtual const char16_t* pGetTableName() = 0;
    /// Null when the error names no item.
    virtual const char16_t* pGetItemName() = 0;
    /// The error itself, never null. It belongs to the state and lives until its Reset or last Release; the host reads
    /// it and may copy it, but neither destroys nor releases it.
    virtual IError* pGetHeldValue() = 0;
    virtual ErrorLevel nGetErrorState() = 0;
    virtual void Reserved13() {}
    virtual void Reserved14() {}
    virtual void Reserved15() {}
    virtual void Reserved16() {}
    virtual void Reserved17() {}
    virtual void Destroy() = 0;
    virtual void Reset() = 0;

protected:
    ~IErrorState() = default;
};

}  // namespace korvan
