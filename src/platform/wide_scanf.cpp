// The reading half of "platform/wide_printf.h".
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "platform/format_directive.h"
#include "platform/wide_printf.h"

namespace korvan {
namespace {

constexpr size_t kMaxNumberLength = 400;

bool bIsSpace(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); }

class CScanner {
public:
    CScanner(std::u16string_view text, va_list arguments) : text_(text) { va_copy(arguments_, arguments); }
    ~CScanner() { va_end(arguments_); }

    int nScan(const char16_t* format) {
        while (*format) {
            if (!bMatchNext(format)) return stored_ == 0 && text_.empty() ? -1 : stored_;
        }
        return stored_;
    }

private:
    void SkipSpaces() {
        while (!text_.empty() && bIsSpace(text_.front())) text_.remove_prefix(1);
    }

    bool bMatch(char16_t unit) {
        if (!text_.starts_with(unit)) return false;
        text_.remove_prefix(1);
        return true;
    }

    bool bMatchNext(const char16_t*& format) {
        const char16_t unit = *format++;
        if (bIsSpace(unit)) {
            SkipSpaces();
            return true;
        }
        if (unit != u'%') return bMatch(unit);
        discard_ = *format == u'*';
        if (discard_) ++format;
        width_ = nReadFormatNumber(format);
        directive_ = ReadFormatDirective(format);
        if (directive_.conversion == u'c' || directive_.conversion == u'C') return bReadCharacters();
        SkipSpaces();
        return bReadField();
    }

    bool bReadField() {
        switch (directive_.conversion) {
            case u'%': return bMatch(u'%');
            case u'd':
            case u'i':
            case u'u': return bReadInteger(10);
            case u'o': return bReadInteger(8);
            case u'x':
            case u'X': return bReadInteger(16);
            case u'e':
            case u'f':
            case u'g': return bReadReal();
            case u's':
            case u'S': return bReadWord();
            default: return false;
        }
    }

    std::u16string_view Field() const { return width_ ? text_.substr(0, width_) : text_; }

    /// Where the field's value goes; null when it is discarded.
    template <class T>
    T* pTakeTarget() {
        if (discard_) return nullptr;
        ++stored_;
        return va_arg(arguments_, T*);
    }

    template <class T, class Value>
    void Store(Value value) {
        if (T* target = pTakeTarget<T>()) *target = static_cast<T>(value);
    }

    template <class Number, class Format>
    bool bReadNumber(Number& number, Format format) {
        const std::u16string_view field = Field().substr(0, kMaxNumberLength);
        char ascii[kMaxNumberLength];
        std::transform(field.begin(), field.end(), ascii, [](char16_t unit) { return unit < 0x80 ? char(unit) : '?'; });
        const bool negative = field.starts_with(u'-');
        const char* digits = negative || field.starts_with(u'+') ? ascii + 1 : ascii;
        const auto [end, failure] = std::from_chars(digits, ascii + field.size(), number, format);
        if (failure != std::errc()) return false;
        if (negative) number = -number;
        text_.remove_prefix(end - ascii);
        return true;
    }

    bool bReadInteger(int base) {
        uint64_t value = 0;
        if (!bReadNumber(value, base)) return false;
        switch (directive_.size) {
            case FormatSize::Short: Store<uint16_t>(value); break;
            case FormatSize::Bits64: Store<uint64_t>(value); break;
            default: Store<uint32_t>(value);
        }
        return true;
    }

    bool bReadReal() {
        double value = 0;
        if (!bReadNumber(value, std::chars_format::general)) return false;
        directive_.size == FormatSize::Long ? Store<double>(value) : Store<float>(value);
        return true;
    }

    bool bReadCharacters() { return bTakeText(std::max<size_t>(width_, 1), /*terminate=*/false); }

    bool bReadWord() {
        const std::u16string_view field = Field();
        return bTakeText(std::find_if(field.begin(), field.end(), bIsSpace) - field.begin(), /*terminate=*/true);
    }

    bool bTakeText(size_t length, bool terminate) {
        const std::u16string_view text = text_.substr(0, length);
        if (text.empty()) return false;
        const auto store = [&](auto* target) {
            if (!target) return;
            std::copy(text.begin(), text.end(), target);
            if (terminate) target[text.size()] = 0;
        };
        directive_.bIsNarrow() ? store(pTakeTarget<char>()) : store(pTakeTarget<char16_t>());
        text_.remove_prefix(text.size());
        return true;
    }

    std::u16string_view text_;
    va_list arguments_;
    int stored_ = 0;
    bool discard_ = false;
    size_t width_ = 0;
    FormatDirective directive_;
};

}  // namespace

int nScanWideV(const char16_t* text, const char16_t* format, va_list arguments) noexcept {
    return text && format ? CScanner(text, arguments).nScan(format) : -1;
}

int nScanWide(const char16_t* text, const char16_t* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    const int stored = nScanWideV(text, format, arguments);
    va_end(arguments);
    return stored;
}

}  // namespace korvan
