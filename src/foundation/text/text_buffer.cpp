#include "foundation/text/text_buffer.h"

#include "foundation/text/code_pages.h"
#include "foundation/text/number_text.h"

namespace korvan {

void AppendWideAsCodePage(CByteTextBuffer& buffer, std::u16string_view text, uint32_t codePage) {
    buffer += WideToCodePage(codePage, text);
}

void AppendCodePageAsUtf8(CByteTextBuffer& buffer, std::string_view bytes, uint32_t codePage) {
    if (codePage == kCodePageUtf8) {
        buffer += bytes;
    } else {
        AppendWideAsCodePage(buffer, CodePageToWide(codePage, bytes), kCodePageUtf8);
    }
}

void AppendCodePageAsWide(CWideTextBuffer& buffer, std::string_view bytes, uint32_t codePage) {
    buffer += CodePageToWide(codePage, bytes);
}

template <class Char>
void AppendInt64(std::basic_string<Char>& buffer, int64_t value) {
    Char digits[kInt64TextSize];
    buffer += pInt64ToText(value, digits);
}

template <class Char>
void AppendInt(std::basic_string<Char>& buffer, int32_t value, int width) {
    if (width < 0 || value < 1) return AppendInt64(buffer, value);
    std::basic_string<Char> digits;
    AppendInt64(digits, value);
    PadLeftZeros(digits, width);
    buffer.append(digits, 0, width);
}

template void AppendInt64(CByteTextBuffer&, int64_t);
template void AppendInt64(CWideTextBuffer&, int64_t);
template void AppendInt(CByteTextBuffer&, int32_t, int);
template void AppendInt(CWideTextBuffer&, int32_t, int);

void AppendBitsWide(CWideTextBuffer& buffer, uint8_t byte) {
    for (int bit = 7; bit >= 0; --bit) buffer += (byte >> bit & 1) ? u'1' : u'0';
}

}  // namespace korvan
