#include "platform/wide_printf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/format_directive.h"
#include "platform/win32.h"

namespace korvan {
namespace {

constexpr UINT kWindows1252 = 1252;
constexpr int kDefaultRealPrecision = 6;
constexpr int kMaxRealPrecision = 512;
constexpr int kMaxRealLength = kMaxRealPrecision + 320;

char16_t Widen(char16_t unit) { return unit; }

char16_t Widen(char byte) {
    char16_t unit = static_cast<uint8_t>(byte);
    if (unit >= 0x80) MultiByteToWideChar(kWindows1252, 0, &byte, 1, &unit, 1);
    return unit;
}

void MakeUpper(char* begin, char* end) {
    std::transform(begin, end, begin, [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
}

std::chars_format RealFormatOf(char16_t lowerCaseConversion) {
    switch (lowerCaseConversion) {
        case u'e': return std::chars_format::scientific;
        case u'f': return std::chars_format::fixed;
        default: return std::chars_format::general;
    }
}

/// Stores what fits of the text, and counts all of it.
class CPrinter {
public:
    CPrinter(char16_t* out, size_t room, va_list arguments) : out_(out), room_(room) { va_copy(arguments_, arguments); }
    ~CPrinter() { va_end(arguments_); }

    size_t nPrint(const char16_t* format) {
        while (*format) {
            const char16_t unit = *format++;
            if (unit != u'%') {
                Put(unit);
                continue;
            }
            ReadLayout(format);
            directive_ = ReadFormatDirective(format);
            Convert();
        }
        return length_;
    }

private:
    struct Layout {
        bool left = false, zeros = false, plus = false, blank = false, alternate = false;
        size_t width = 0;
        int precision = -1;
    };

    void Put(char16_t unit) {
        if (length_ < room_) out_[length_] = unit;
        ++length_;
    }

    void Repeat(char16_t unit, size_t count) {
        if (length_ < room_) std::fill_n(out_ + length_, std::min(count, room_ - length_), unit);
        length_ += count;
    }

    bool bReadFlag(char16_t unit) {
        switch (unit) {
            case u'-': return layout_.left = true;
            case u'0': return layout_.zeros = true;
            case u'+': return layout_.plus = true;
            case u' ': return layout_.blank = true;
            case u'#': return layout_.alternate = true;
            default: return false;
        }
    }

    int nReadCount(const char16_t*& format) {
        if (*format != u'*') return nReadFormatNumber(format);
        ++format;
        return va_arg(arguments_, int);
    }

    void ReadLayout(const char16_t*& format) {
        layout_ = {};
        while (bReadFlag(*format)) ++format;
        const int64_t width = nReadCount(format);
        layout_.left |= width < 0;
        layout_.width = std::abs(width);
        if (*format == u'.') layout_.precision = nReadCount(++format);
    }

    void Convert() {
        switch (directive_.conversion) {
            case 0: return;
            case u'd':
            case u'i': return PrintSigned();
            case u'u': return PrintInteger(nTakeUnsigned(), 10, "");
            case u'o': return PrintRadix(8, "0");
            case u'x': return PrintRadix(16, "0x");
            case u'X': return PrintRadix(16, "0X");
            case u'p': return PrintPointer();
            case u'e':
            case u'E':
            case u'f':
            case u'F':
            case u'g':
            case u'G': return PrintReal(va_arg(arguments_, double));
            case u'c':
            case u'C': return directive_.bIsNarrow() ? PrintCharacter<char>() : PrintCharacter<char16_t>();
            case u's':
            case u'S': return directive_.bIsNarrow() ? PrintText("(null)") : PrintText(u"(null)");
            case u'n': return static_cast<void>(va_arg(arguments_, void*));
            default: return Put(directive_.conversion);
        }
    }

    template <class Char>
    void PrintField(std::string_view prefix, size_t zeros, std::basic_string_view<Char> body) {
        const size_t padding = layout_.width - std::min(layout_.width, prefix.size() + zeros + body.size());
        if (!layout_.left && !layout_.zeros) Repeat(u' ', padding);
        for (char c : prefix) Put(c);
        Repeat(u'0', !layout_.left && layout_.zeros ? zeros + padding : zeros);
        for (Char c : body) Put(Widen(c));
        if (layout_.left) Repeat(u' ', padding);
    }

    std::string_view SignOf(bool negative) const {
        if (negative) return "-";
        return layout_.plus ? "+" : layout_.blank ? " " : "";
    }

    uint64_t nTakeUnsigned() {
        if (directive_.size == FormatSize::Bits64) return va_arg(arguments_, uint64_t);
        const uint32_t value = va_arg(arguments_, uint32_t);
        return directive_.size == FormatSize::Short ? static_cast<uint16_t>(value) : value;
    }

    void PrintSigned() {
        int64_t value = static_cast<int64_t>(nTakeUnsigned());
        if (directive_.size != FormatSize::Bits64) value = static_cast<int32_t>(value);
        if (directive_.size == FormatSize::Short) value = static_cast<int16_t>(value);
        PrintInteger(value < 0 ? 0 - static_cast<uint64_t>(value) : value, 10, SignOf(value < 0));
    }

    void PrintRadix(int base, std::string_view alternatePrefix) {
        const uint64_t value = nTakeUnsigned();
        PrintInteger(value, base, layout_.alternate && value ? alternatePrefix : "");
    }

    void PrintPointer() {
        directive_.conversion = u'X';
        layout_.precision = 2 * sizeof(void*);
        PrintInteger(reinterpret_cast<uintptr_t>(va_arg(arguments_, void*)), 16, "");
    }

    void PrintInteger(uint64_t magnitude, int base, std::string_view prefix) {
        char digits[24];
        char* end =
            magnitude || layout_.precision ? std::to_chars(digits, std::end(digits), magnitude, base).ptr : digits;
        if (directive_.conversion == u'X') MakeUpper(digits, end);
        if (layout_.precision >= 0) layout_.zeros = false;
        PrintField<char>(prefix, std::max<ptrdiff_t>(layout_.precision - (end - digits), 0), {digits, end});
    }

    void PrintReal(double value) {
        const bool upperCase = directive_.conversion < u'a';
        const auto format = RealFormatOf(upperCase ? directive_.conversion - u'A' + u'a' : directive_.conversion);
        const int precision =
            layout_.precision < 0 ? kDefaultRealPrecision : std::min(layout_.precision, kMaxRealPrecision);
        char digits[kMaxRealLength];
        char* end = std::to_chars(digits, std::end(digits), std::fabs(value), format, precision).ptr;
        if (upperCase) MakeUpper(digits, end);
        if (!std::isfinite(value)) layout_.zeros = false;
        PrintField<char>(SignOf(std::signbit(value)), 0, {digits, end});
    }

    template <class Char>
    void PrintCharacter() {
        const Char character = static_cast<Char>(va_arg(arguments_, int));
        PrintField<Char>("", 0, {&character, 1});
    }

    /// With a precision the text needs no terminator.
    template <class Char>
    void PrintText(const Char* forNull) {
        const Char* text = va_arg(arguments_, const Char*);
        if (!text) text = forNull;
        const size_t limit = layout_.precision < 0 ? SIZE_MAX : layout_.precision;
        size_t length = 0;
        while (length < limit && text[length]) ++length;
        PrintField<Char>("", 0, {text, length});
    }

    char16_t* out_;
    size_t room_;
    size_t length_ = 0;
    va_list arguments_;
    Layout layout_;
    FormatDirective directive_;
};

}  // namespace

size_t nFormatWideV(char16_t* out, size_t capacity, const char16_t* format, va_list arguments) noexcept {
    const size_t room = capacity ? capacity - 1 : 0;
    const size_t length = CPrinter(out, room, arguments).nPrint(format ? format : u"");
    if (capacity) out[std::min(length, room)] = 0;
    return length;
}

size_t nFormatWide(char16_t* out, size_t capacity, const char16_t* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    const size_t length = nFormatWideV(out, capacity, format, arguments);
    va_end(arguments);
    return length;
}

std::u16string FormatWideV(const char16_t* format, va_list arguments) {
    char16_t attempt[256];
    const size_t length = nFormatWideV(attempt, std::size(attempt), format, arguments);
    if (length < std::size(attempt)) return {attempt, length};
    std::u16string text(length, u'\0');
    nFormatWideV(text.data(), length + 1, format, arguments);
    return text;
}

std::u16string FormatWide(const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::u16string text = FormatWideV(format, arguments);
    va_end(arguments);
    return text;
}

}  // namespace korvan
