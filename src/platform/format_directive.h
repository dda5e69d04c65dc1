// The parts of a % directive that the UTF-16 printf and scanf read alike.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace korvan {

enum class FormatSize { Default, Short, Long, Bits64 };

struct FormatDirective {
    FormatSize size = FormatSize::Default;
    /// 0 when the format ends too early.
    char16_t conversion = 0;

    /// Whether a character or a text is an 8-bit one.
    bool bIsNarrow() const {
        if (size == FormatSize::Default) return conversion == u'C' || conversion == u'S';
        return size == FormatSize::Short;
    }
};

/// Steps over a width or a precision; 0 when there is none.
inline int nReadFormatNumber(const char16_t*& format) {
    int64_t number = 0;
    while (*format >= u'0' && *format <= u'9') number = std::min<int64_t>(number * 10 + (*format++ - u'0'), INT32_MAX);
    return static_cast<int>(number);
}

/// Steps over a size prefix and the conversion letter.
inline FormatDirective ReadFormatDirective(const char16_t*& format) {
    static constexpr struct {
        std::u16string_view text;
        FormatSize size;
    } kPrefixes[] = {
        {u"I64", FormatSize::Bits64}, {u"I32", FormatSize::Default}, {u"I", FormatSize::Bits64},
        {u"ll", FormatSize::Bits64},  {u"z", FormatSize::Bits64},    {u"l", FormatSize::Long},
        {u"w", FormatSize::Long},     {u"L", FormatSize::Long},      {u"h", FormatSize::Short},
    };
    FormatDirective directive;
    for (const auto& prefix : kPrefixes) {
        if (std::mismatch(prefix.text.begin(), prefix.text.end(), format).first != prefix.text.end()) continue;
        format += prefix.text.size();
        directive.size = prefix.size;
        break;
    }
    if (*format) directive.conversion = *format++;
    return directive;
}

}  // namespace korvan
