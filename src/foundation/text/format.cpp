#include "foundation/text/format.h"

#include <algorithm>

#include "foundation/text/code_pages.h"
#include "foundation/text/number_text.h"
#include "foundation/text/plain_text.h"

namespace korvan {
namespace {

constexpr int kNoPrecision = -1;

/// One conversion of a format, with the argument that it consumes.
struct Conversion {
    std::u16string flags;
    size_t width = 0;
    int precision = kNoPrecision;
    bool is64Bit = false;
    char16_t letter = 0;
    const CFormatArgument* argument = nullptr;

    bool bHasFlag(char16_t flag) const { return flags.find(flag) != flags.npos; }
    bool bIsOneOf(std::u16string_view letters) const { return letters.find(letter) != letters.npos; }
    bool bIsText() const { return bIsOneOf(u"sScC"); }
    bool bIsInteger() const { return bIsOneOf(u"diouxXp"); }
    bool bIsReal() const { return bIsOneOf(u"aAeEfFgG"); }

    template <class T>
    const T* pGetArgument() const {
        return argument ? std::get_if<T>(&argument->value()) : nullptr;
    }
};

/// Splits a format into plain text and conversions, and hands the arguments out in order.
class CFormatReader {
public:
    CFormatReader(std::u16string_view format, FormatArguments arguments) : rest_(format), arguments_(arguments) {}

    template <class OnText, class OnConversion>
    void Read(OnText onText, OnConversion onConversion) {
        while (!rest_.empty()) {
            if (bSkip(u"%%")) {
                onText(u"%");
            } else if (bSkip(u"%")) {
                onConversion(ReadConversion());
            } else {
                onText(Take(rest_.find(u'%')));
            }
        }
    }

private:
    std::u16string_view Take(size_t count) {
        const std::u16string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(taken.size());
        return taken;
    }
    std::u16string_view TakeAnyOf(std::u16string_view characters) { return Take(rest_.find_first_not_of(characters)); }
    bool bSkip(std::u16string_view text) { return rest_.starts_with(text) && !Take(text.size()).empty(); }

    const CFormatArgument* pNextArgument() {
        return used_ < arguments_.size() ? arguments_.begin() + used_++ : nullptr;
    }

    int64_t nReadCount() {
        if (!bSkip(u"*")) return nTextToInt(TakeAnyOf(u"0123456789"));
        const CFormatArgument* argument = pNextArgument();
        const auto* count = argument ? std::get_if<CFormatArgument::Integer>(&argument->value()) : nullptr;
        return count ? static_cast<int32_t>(count->bits) : 0;
    }

    Conversion ReadConversion() {
        Conversion conversion;
        conversion.flags = TakeAnyOf(u"-+0 #");
        const int64_t width = nReadCount();
        if (width < 0) conversion.flags += u'-';
        conversion.width = static_cast<size_t>(width < 0 ? -width : width);
        if (bSkip(u".")) conversion.precision = static_cast<int>(std::max<int64_t>(nReadCount(), kNoPrecision));
        conversion.is64Bit = bSkip(u"I64") || bSkip(u"ll") || bSkip(u"z");
        bSkip(u"I32");
        TakeAnyOf(u"lhFLN");
        if (!rest_.empty()) conversion.letter = Take(1).front();
        conversion.argument = pNextArgument();
        return conversion;
    }

    std::u16string_view rest_;
    FormatArguments arguments_;
    size_t used_ = 0;
};

/// The characters of a %s or %c, cut to the precision and not yet padded.
std::u16string TextOf(const Conversion& conversion) {
    if (conversion.bIsOneOf(u"cC")) {
        const auto* code = conversion.pGetArgument<CFormatArgument::Integer>();
        if (!code) return {};
        const bool isByte = conversion.letter == u'C';
        return {isByte ? wCp1252ToUnicode(static_cast<char>(code->bits)) : static_cast<char16_t>(code->bits)};
    }
    const size_t limit = conversion.precision == kNoPrecision ? std::u16string::npos : conversion.precision;
    if (const auto* wide = conversion.pGetArgument<std::u16string_view>())
        return std::u16string(wide->substr(0, limit));
    const auto* ansi = conversion.pGetArgument<std::string_view>();
    return ansi ? CodePageToWide(kCodePageWestern, ansi->substr(0, limit)) : std::u16string();
}

void AppendText(std::u16string& out, const Conversion& conversion) {
    const std::u16string text = TextOf(conversion);
    const size_t padding = conversion.width - std::min(conversion.width, text.size());
    if (conversion.bHasFlag(u'-')) {
        out.append(text).append(padding, u' ');
    } else {
        out.append(padding, conversion.bHasFlag(u'0') ? u'0' : u' ').append(text);
    }
}

template <class Number>
void AppendNumber(std::u16string& out, const Conversion& conversion, std::u16string_view sizePrefix, Number number) {
    std::u16string format = u"%" + conversion.flags + u"*.*";
    format.append(sizePrefix) += conversion.letter;
    const auto width = static_cast<int>(std::min<size_t>(conversion.width, INT32_MAX));
    out += FormatWide(format.c_str(), width, conversion.precision, number);
}

void AppendConversion(std::u16string& out, const Conversion& conversion) {
    const auto* integer = conversion.pGetArgument<CFormatArgument::Integer>();
    const auto* real = conversion.pGetArgument<double>();
    if (conversion.bIsText()) {
        AppendText(out, conversion);
    } else if (conversion.bIsReal() && real) {
        AppendNumber(out, conversion, u"", *real);
    } else if (conversion.letter == u'p' && integer) {
        AppendNumber(out, conversion, u"", reinterpret_cast<void*>(integer->bits));
    } else if (conversion.bIsInteger() && integer && (conversion.is64Bit || integer->is64Bit)) {
        AppendNumber(out, conversion, u"I64", integer->bits);
    } else if (conversion.bIsInteger() && integer) {
        AppendNumber(out, conversion, u"", static_cast<uint32_t>(integer->bits));
    }
}

size_t nLengthBound(const Conversion& conversion) {
    constexpr size_t kCharacterBound = 2, kRadixPrefix = 2, kIntegerBound = 32, kRealBound = 512;
    // The sign, 309 digits and the point of the largest double.
    constexpr size_t kRealWithoutDecimals = 311;

    if (conversion.letter == u'n') return 0;
    if (conversion.bIsOneOf(u"cC")) return std::max(conversion.width, kCharacterBound);
    if (conversion.bIsText()) return std::max({conversion.width, TextOf(conversion).size(), size_t{1}});
    const size_t precision = std::max(conversion.precision, 0);
    const size_t prefix = conversion.bHasFlag(u'#') ? kRadixPrefix : 0;
    if (conversion.bIsInteger()) return prefix + std::max(kIntegerBound, conversion.width + precision + 1);
    return prefix + std::max(kRealBound, std::max(conversion.width, kRealWithoutDecimals) + precision);
}

}  // namespace

std::u16string FormatTextV(std::u16string_view format, FormatArguments arguments) {
    std::u16string out;
    CFormatReader(format, arguments)
        .Read([&](std::u16string_view text) { out += text; },
              [&](const Conversion& conversion) { AppendConversion(out, conversion); });
    return out;
}

size_t nFormatLength(std::u16string_view format, FormatArguments arguments) {
    size_t length = 0;
    CFormatReader(format, arguments)
        .Read([&](std::u16string_view text) { length += 2 * text.size(); },
              [&](const Conversion& conversion) { length += nLengthBound(conversion); });
    return length;
}

int nFormatTextV(std::span<char16_t> out, std::u16string_view format, FormatArguments arguments) {
    const std::u16string text = FormatTextV(format, arguments);
    nCopyWideText(out, text);
    return text.size() < out.size() ? static_cast<int>(text.size()) : -1;
}

}  // namespace korvan
