// A value as the runtime's functions receive it, and the forms in which it can be read.
#pragma once

#include <cstring>
#include <optional>
#include <string>

#include "foundation/calendar/calendar_date.h"
#include "korvan/host_type.h"
#include "standins/runtime/library/exact_number.h"

namespace korvan::runtime {

/// A reader answers nothing when the value has no such form. An empty or blank text is 0, and the empty date.
class COperand {
public:
    COperand(const void* area, uint32_t typeWord) : area_(area), type_(eHostType(typeWord & kTypeCodeMask)) {
        if (type_ == HT_STRING_A || type_ == HT_STRING_B) type_ = HT_STRING;
    }

    eHostType type() const { return type_; }
    bool bIsReal() const { return type_ == HT_REAL4 || type_ == HT_REAL8; }
    bool bIsNumber() const { return bIsNumberKind(type_) || type_ == HT_SCALAR8; }
    bool bIsMoment() const { return type_ == HT_DATETIME || bIsDateTextKind(type_) || bIsTimeTextKind(type_); }

    template <class T>
    T Load() const {
        T native;
        std::memcpy(static_cast<void*>(&native), area_, sizeof native);
        return native;
    }

    /// A real counts as its shortest decimal text.
    std::optional<ExactNumber> ReadExact() const;
    std::optional<double> ReadReal() const;

    /// A date-time is YYYYMMDDHHMMSSCCC, an identifier hexadecimal, and a buffer is taken as UTF-16.
    std::optional<std::u16string> ReadText() const;
    /// The same in the runtime's code page; a buffer is taken as it is.
    std::optional<std::string> ReadAnsiText() const;
    /// Whether the text of the value is its ASCII form, the same in either width and in the runtime's code page.
    bool bHasAsciiText() const;
    /// The form of a number, a moment or an identifier, which is that text when bHasAsciiText holds.
    std::optional<std::string> ReadAsciiForm() const;

    /// A text is digits, from the year down, perhaps with the usual separators. With `wantsTime` one that is too short
    /// for a date and a time is a time.
    std::optional<CCalendarDate> ReadMoment(bool wantsTime) const;

    /// The bytes that the value is stored as; a text without its terminator.
    std::optional<std::string> ReadBytes() const;
    /// Exactly `size` bytes, which a text gives in hexadecimal.
    std::optional<std::string> ReadIdentifier(size_t size) const;

private:
    std::optional<ExactNumber> ReadExactNative() const;

    const void* area_;
    eHostType type_;
};

}  // namespace korvan::runtime
