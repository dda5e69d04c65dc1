// FormatMessageW, and the texts of the system errors that this layer can give.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/com.h"
#include "platform/linux/native.h"
#include "platform/wide_printf.h"

using namespace korvan;
using namespace korvan::native;

namespace {

// The HRESULT codes here are negative as LONG and the Win32 codes are not, which FindSystemMessage
// relies on to tell them apart. A Win32 code also covers its HRESULT form, so E_OUTOFMEMORY and
// E_INVALIDARG need no entries: they are found through ERROR_OUTOFMEMORY and
// ERROR_INVALID_PARAMETER.
constexpr struct {
    LONG code;
    const char16_t* text;
} kSystemMessages[] = {
    {ERROR_SUCCESS, u"Success."},
    {ERROR_FILE_NOT_FOUND, u"The file was not found."},
    {ERROR_PATH_NOT_FOUND, u"The path was not found."},
    {ERROR_TOO_MANY_OPEN_FILES, u"Too many files are open."},
    {ERROR_ACCESS_DENIED, u"Access is denied."},
    {ERROR_INVALID_HANDLE, u"The handle is not valid."},
    {ERROR_NOT_ENOUGH_MEMORY, u"There is not enough memory."},
    {ERROR_OUTOFMEMORY, u"Out of memory."},
    {ERROR_WRITE_PROTECT, u"The disk is write-protected."},
    {ERROR_GEN_FAILURE, u"The device failed."},
    {ERROR_SHARING_VIOLATION, u"The file is in use."},
    {ERROR_LOCK_VIOLATION, u"A part of the file is locked."},
    {ERROR_NOT_SUPPORTED, u"The request is not supported."},
    {ERROR_FILE_EXISTS, u"The file exists."},
    {ERROR_INVALID_PARAMETER, u"A parameter is not valid."},
    {ERROR_DISK_FULL, u"The disk is full."},
    {ERROR_INSUFFICIENT_BUFFER, u"The buffer is too small."},
    {ERROR_INVALID_NAME, u"The name is not valid."},
    {ERROR_MOD_NOT_FOUND, u"The module was not found."},
    {ERROR_PROC_NOT_FOUND, u"The procedure was not found."},
    {ERROR_NEGATIVE_SEEK, u"The position lies before the start of the file."},
    {ERROR_NOT_LOCKED, u"That part of the file is not locked."},
    {ERROR_ALREADY_EXISTS, u"The file already exists."},
    {ERROR_FILENAME_EXCED_RANGE, u"The file name is too long."},
    {ERROR_MORE_DATA, u"More data is available."},
    {ERROR_NO_UNICODE_TRANSLATION, u"The code page has no such character."},
    {E_NOTIMPL, u"Not implemented."},
    {E_NOINTERFACE, u"The interface is not supported."},
    {E_POINTER, u"Invalid pointer."},
    {E_ABORT, u"The operation was aborted."},
    {E_FAIL, u"Unspecified error."},
    {E_UNEXPECTED, u"Unexpected failure."},
    {RPC_E_CHANGED_MODE, u"The thread's apartment is already set."},
    {DISP_E_PARAMNOTFOUND, u"The parameter was not found."},
    {DISP_E_TYPEMISMATCH, u"Type mismatch."},
    {DISP_E_BADVARTYPE, u"The variable type is not valid."},
    {DISP_E_OVERFLOW, u"The value is out of range."},
    {DISP_E_BADINDEX, u"The index is not valid."},
    {DISP_E_ARRAYISLOCKED, u"The array is locked."},
    {CLASS_E_NOAGGREGATION, u"The class does not support aggregation."},
    {REGDB_E_CLASSNOTREG, u"The class is not registered."},
    {CO_E_NOTINITIALIZED, u"CoInitialize has not been called."},
};

std::optional<std::u16string> FindSystemMessage(DWORD id) {
    for (const auto& message : kSystemMessages) {
        // ERROR_ACCESS_DENIED is 5, so it answers to 5 and to 0x80070005. The test for a positive
        // code keeps an HRESULT from being converted a second time, and leaves success to the
        // plain comparison.
        if (message.code == LONG(id) || (message.code > 0 && HRESULT_FROM_WIN32(message.code) == HRESULT(id))) {
            return std::u16string(message.text) + u"\r\n";
        }
    }
    return std::nullopt;
}

/// Expands one message. Nothing comes of a malformed one.
class CExpansion {
public:
    CExpansion(const char16_t* source, bool ignoreInserts, const DWORD_PTR* arguments)
        : source_(source), ignoreInserts_(ignoreInserts), arguments_(arguments) {}

    std::optional<std::u16string> Run() {
        while (const char16_t unit = *source_++) {
            if (unit == u'%') {
                // %0 ends the message at once, whatever follows. Caught here, it also keeps
                // bExpandInsert from seeing an insert number that starts with 0.
                if (*source_ == u'0') break;
                if (!bExpandEscape()) return std::nullopt;
            } else if (unit == u'\r' || unit == u'\n') {
                // A pair counts as one line break, so \r\n, a lone \r and a lone \n each give one
                // \r\n.
                if (unit == u'\r' && *source_ == u'\n') ++source_;
                text_ += u"\r\n";
            } else {
                text_ += unit;
            }
        }
        return std::move(text_);
    }

private:
    static bool bIsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

    bool bExpandEscape() {
        // With inserts ignored, a digit goes to the default case below, which keeps %1 as it is.
        if (bIsDigit(*source_) && !ignoreInserts_) return bExpandInsert();
        switch (const char16_t unit = *source_++) {
            // The text ended right after a %. source_ is now past the terminator, so Run must stop
            // and read no further.
            case 0: return false;
            case u'n': text_ += u"\r\n"; break;
            case u'r': text_ += u'\r'; break;
            case u't': text_ += u'\t'; break;
            default:
                // %! gives ! when inserts are expanded, but stays %! when they are ignored.
                if (ignoreInserts_) text_ += u'%';
                text_ += unit;
        }
        return true;
    }

    bool bExpandInsert() {
        // Takes one or two digits: %12 is insert 12, and %123 is insert 12 with a 3 after it. The
        // number is at least 1, so the subtraction below cannot go under the start of the array.
        size_t number = *source_++ - u'0';
        if (bIsDigit(*source_)) number = number * 10 + (*source_++ - u'0');
        std::u16string format = u"%s";
        if (*source_ == u'!') {
            const std::u16string_view rest = source_ + 1;
            const size_t length = rest.find(u'!');
            if (length == rest.npos) return false;
            // Puts the text between the exclamation marks in place of the s: %1!08x! gives %08x.
            format.replace(1, 1, rest.substr(0, length));
            source_ += length + 2;
        }
        // An asterisk in the format takes one more argument.
        DWORD_PTR values[3] = {};
        // %1!*.*s! has two asterisks and so takes three values: arguments 1 and 2 as width and
        // precision, 3 as the string.
        const size_t count = 1 + std::count(format.begin(), format.end(), u'*');
        // A second % would start another conversion, for which no argument has been counted.
        if (!arguments_ || count > std::size(values) || format.find(u'%', 1) != format.npos) return false;
        // Inserts are numbered from 1. The array's length is unknown here, so the caller must
        // supply each argument that the message names.
        std::copy_n(arguments_ + number - 1, count, values);
        text_ += FormatWide(format.c_str(), values[0], values[1], values[2]);
        return true;
    }

    const char16_t* source_;
    bool ignoreInserts_;
    const DWORD_PTR* arguments_;
    std::u16string text_;
};

DWORD Deliver(const std::u16string& text, bool allocate, char16_t* buffer, DWORD size) {
    if (text.empty()) return 0;
    char16_t* out = buffer;
    if (allocate) {
        out = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
        if (!out) return Fail(ERROR_NOT_ENOUGH_MEMORY);
        // With allocate set, buffer is really the address of the caller's pointer, and size goes
        // unused. The block comes from malloc because LocalFree hands it to free.
        std::memcpy(buffer, &out, sizeof out);
    } else if (text.size() >= size) {
        // The terminator needs room too: 5 units do not fit in a size of 5.
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    out[text.copy(out, text.size())] = 0;
    return text.size();
}

}  // namespace

DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD, char16_t* buffer, DWORD size,
                     const DWORD_PTR* arguments) noexcept {
    const bool allocate = flags & FORMAT_MESSAGE_ALLOCATE_BUFFER;
    const bool fromString = flags & FORMAT_MESSAGE_FROM_STRING;
    if (!buffer || (fromString && !source)) return Fail(ERROR_INVALID_PARAMETER);
    // A call that fails later, or yields no text, thus leaves a null pointer, not a stale one.
    if (allocate) std::memset(buffer, 0, sizeof(void*));
    return FailOnShortMemory<DWORD>(0, [&]() -> DWORD {
        const bool ignoreInserts = flags & FORMAT_MESSAGE_IGNORE_INSERTS;
        const auto text = fromString ? CExpansion(static_cast<const char16_t*>(source), ignoreInserts, arguments).Run()
                                     : FindSystemMessage(messageId);
        if (!text) return Fail(fromString ? ERROR_INVALID_PARAMETER : ERROR_MR_MID_NOT_FOUND);
        return Deliver(*text, allocate, buffer, size);
    });
}

void* LocalFree(void* memory) noexcept {
    std::free(memory);
    return nullptr;
}
