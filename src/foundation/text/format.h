// printf-style formatting of UTF-16 text with counted and typed arguments, and scanf-style reading.
//
// A format takes the usual flags, width, precision (`*` included) and size prefixes (I64, ll, l, h, z). An argument
// knows its own type, so %s and %S both take any text, and a conversion that has no argument of its kind writes
// nothing. Numbers are written and read as in the "C" locale.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/wide_printf.h"

namespace korvan {

/// One value to format. A text is borrowed: 8-bit text is Windows-1252, and a null pointer prints as "(null)".
class CFormatArgument {
public:
    struct Integer {
        uint64_t bits;  ///< Sign-extended when the type is signed.
        bool is64Bit;
    };
    using Value = std::variant<Integer, double, std::u16string_view, std::string_view>;

    template <class T>
    requires std::integral<T> || std::is_enum_v<T> CFormatArgument(T number)
        : value_(Integer{static_cast<uint64_t>(number), sizeof(T) == sizeof(uint64_t)}) {}
    CFormatArgument(double number) : value_(number) {}
    CFormatArgument(const void* pointer) : CFormatArgument(reinterpret_cast<uintptr_t>(pointer)) {}
    CFormatArgument(const char16_t* text) : value_(std::u16string_view(text ? text : u"(null)")) {}
    CFormatArgument(const char* text) : value_(std::string_view(text ? text : "(null)")) {}
    template <std::convertible_to<std::u16string_view> T>
    requires std::is_class_v<T> CFormatArgument(const T& text) : value_(std::u16string_view(text)) {}
    template <std::convertible_to<std::string_view> T>
    requires std::is_class_v<T> CFormatArgument(const T& text) : value_(std::string_view(text)) {}

    const Value& value() const { return value_; }

private:
    Value value_;
};

using FormatArguments = std::initializer_list<CFormatArgument>;

/// The formatted text. ConstructFormattedString and the string classes' own operations are the everyday forms.
std::u16string FormatTextV(std::u16string_view format, FormatArguments arguments);

/// An upper bound of the formatted length, in characters.
size_t nFormatLength(std::u16string_view format, FormatArguments arguments);

/// Formats into `out` and terminates. Answers the characters written, or -1 when the text had to be cut.
int nFormatTextV(std::span<char16_t> out, std::u16string_view format, FormatArguments arguments);

template <class... Args>
int nFormatText(std::span<char16_t> out, std::u16string_view format, const Args&... arguments) {
    return nFormatTextV(out, format, {CFormatArgument(arguments)...});
}

/// Reads a zero-terminated text by the rules of nScanWide.
template <class... Targets>
int nScanText(const char16_t* text, const char16_t* format, Targets*... targets) {
    return nScanWide(text, format, targets...);
}

}  // namespace korvan
