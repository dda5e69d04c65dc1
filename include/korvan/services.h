// The services that the runtime lends to the driver. Each lives as long as the runtime is loaded.
#pragma once

#include <cstdint>

namespace korvan {

class IError;

/// Windows primary language numbers, which choose the language of messages.
inline constexpr uint32_t kLanguageChinese = 4;
inline constexpr uint32_t kLanguageEnglish = 9;
inline constexpr uint32_t kLanguageSpanish = 10;
inline constexpr uint32_t kLanguageFrench = 12;

/// The code of the runtime's own `Execution` export (calculation.h) that answers the service named by the argument.
///
/// The driver asks for services only while it attaches, and only through this code. When the attach record has no
/// option it asks for 7, then for 1, 5, 3, 4 and 8; it binds by asking for 9, 10, 12, 13, 21, 2, 18, 15, 20, 14 and
/// 17, in this order. It keeps only the answers of RuntimeService; a runtime may answer 0 to the others, and to any
/// other code. Without Text and Memory every request of the host fails with ErrorId::RuntimeServiceMissing.
inline constexpr uint32_t kExecutionGetService = 3053;

/// The services whose answers the driver keeps.
enum class RuntimeService : uint64_t {
    Language = 2,          ///< the language number
    Error = 9,             ///< IErrorService*
    Text = 12,             ///< ITextService*
    Memory = 13,           ///< IMemoryService*
    LanguageAddress = 18,  ///< const uint32_t*, which follows the runtime's changes of language; may be 0
};

using RuntimeExecutionFunction = uint64_t (*)(uint32_t code, uint64_t argument);

/// Writes at most `capacity` characters of a message and answers its whole length; 0 when the host has no text for it.
using MessageCallback = int32_t (*)(uint32_t number, char16_t* buffer, int32_t capacity);

/// Stands immediately before the content of a string that the two sides share.
///
/// Such a string is one pointer to its content: its bytes, followed by two zero bytes that `length` does not count.
/// A null pointer is the empty string. The content lies in a buffer of IMemoryService::nAllocate, 16 bytes after its
/// start, and the header takes those 16. The native form of an HT_STRING or HT_ANSI_STRING value is that pointer.
///
/// An operation that takes a `CHostString*` takes the address of such a pointer, which the host sets to null, or to a
/// content that it holds a reference to. The driver may write into that content when no one else holds it, or let go
/// of it; on return the pointer holds a content with one reference for the host, or null for an empty answer. The host
/// lets go of it by counting `count` down atomically: whoever takes it to 0 calls IMemoryService::Free on the content.
/// `CHostString` is the driver's name for that pointer; the library exports no member of it.
struct HostStringHeader {
    /// The flag by which the host marks the open upper end of a range of texts.
    static constexpr uint32_t kLargestText = 0x1;

    uint32_t flags;
    uint32_t count;     ///< holders on both sides; changed atomically
    uint32_t capacity;  ///< in bytes, without the two zero bytes that there is always room for
    uint32_t length;    ///< in bytes
};

/// Makes and frees shared strings. A string is named by the address of its content.
class IMemoryService {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    /// Called by the holder that dropped the last reference.
    virtual void Free(void* content) = 0;
    /// Makes an empty, terminated string with a count of 1. Answers 0 or an error number. `options` is 0.
    virtual int32_t nAllocate(void** content, uint32_t capacity, uint32_t options) = 0;
    /// Raises the capacity of an unshared string, which may move it. A failure leaves it as it was.
    virtual int32_t nEnlarge(void** content, uint32_t capacity, uint32_t options) = 0;

protected:
    ~IMemoryService() = default;
};

inline constexpr uint32_t kLocaleUserDefault = 1024;
inline constexpr uint32_t kLocaleFrench = 1036;

/// The differences that a comparison ignores and a mapping folds away.
enum class TextFold : uint32_t { Case = 1, Accents = 2 };
inline constexpr uint32_t kFoldCaseAndAccents = 3;

enum class CharacterMapping : uint32_t { Upper = 1 };

class ITextComparer {
public:
    /// Negative, 0 or positive as `a` sorts before, with or after `b`. `folds` are TextFold bits.
    virtual int32_t nCompareChars(uint32_t locale, uint32_t folds, char16_t a, char16_t b) = 0;

protected:
    ~ITextComparer() = default;
};

/// Compares and maps texts. A length of -1 means "up to the terminator"; `folds` are TextFold bits.
class ITextService {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    /// The Windows font character set.
    virtual uint32_t nGetCharset() = 0;
    /// The code page of 8-bit texts.
    virtual uint32_t nGetCodePage() = 0;
    virtual uint32_t nGetLocale() = 0;
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    /// Negative, 0 or positive as `a` sorts before, with or after `b`.
    virtual int32_t nCompare(uint32_t locale, uint32_t folds, const char16_t* a, int32_t lengthA, const char16_t* b,
                             int32_t lengthB) = 0;
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void Reserved10() {}
    virtual char16_t nMapChar(CharacterMapping mapping, char16_t character) = 0;
    virtual void Reserved12() {}
    /// Writes the folded text and a terminator, cut to `capacity`; answers the characters before the terminator.
    /// Texts that compare equal map alike.
    virtual int32_t nMapText(uint32_t locale, uint32_t folds, const char16_t* text, int32_t length, char16_t* out,
                             int32_t capacity) = 0;
    virtual void Reserved14() {}
    virtual void Reserved15() {}
    virtual void Reserved16() {}
    virtual void Reserved17() {}
    /// The comparer belongs to the service.
    virtual ITextComparer* pGetComparer() = 0;

protected:
    ~ITextService() = default;
};

/// The object behind a value of the host's delegate type.
class IDelegate {
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    virtual void Reserved2() {}
    virtual void Assign(const void* source) = 0;

protected:
    ~IDelegate() = default;
};

class IErrorService {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    /// Describes in `error` why a conversion between two host types answered `result`.
    virtual void FillError(IError* error, int32_t result, uint32_t sourceType, uint32_t targetType) = 0;
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    virtual void Reserved12() {}
    /// A new delegate with one reference for the caller.
    virtual IDelegate* pCreateDelegate() = 0;

protected:
    ~IErrorService() = default;
};

}  // namespace korvan
