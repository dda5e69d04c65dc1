#include "standins/runtime/library/operand.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/crypto/guid_text.h"
#include "foundation/numbers/currency.h"
#include "foundation/text/code_pages.h"
#include "foundation/text/host_string.h"
#include "foundation/text/number_text.h"
#include "foundation/text/plain_text.h"
#include "foundation/text/runtime_text.h"
#include "standins/runtime/library/numeric_object.h"

namespace korvan::runtime {
namespace {

constexpr size_t kDateDigits = CCalendarDate::kDateDigits;
constexpr size_t kTimeDigits = CCalendarDate::kTimeDigits;

template <class Char>
std::string BytesOfText(const void* text, size_t limit = SIZE_MAX) {
    const auto view = TextView(static_cast<const Char*>(text), limit);
    return {reinterpret_cast<const char*>(view.data()), view.size() * sizeof(Char)};
}

template <class Real>
std::string ShortestText(Real number) {
    char text[32];
    return {text, std::to_chars(text, std::end(text), number).ptr};
}

/// Below this a double is spaced closer than a hundredth, so one that is a whole number of hundredths has no shorter
/// decimal form than those digits.
constexpr double kCentsExactBelow = 1e13;
constexpr int64_t kCentsInUnit = 100;

/// The digits of a nonzero number of hundredths, without the zeros that end them.
size_t nSignificantDigits(uint64_t cents) {
    while (cents % 10 == 0) cents /= 10;
    char digits[24];
    return std::to_chars(digits, std::end(digits), cents).ptr - digits;
}

/// The shortest form of the prices and counts that make up most reals, written directly; nothing for any other real,
/// and for one whose scientific form is the shorter.
std::optional<std::string> ShortTextOfCents(double number) {
    const double scaled = number * kCentsInUnit;
    if (!(std::fabs(number) < kCentsExactBelow) || scaled != std::trunc(scaled)) return std::nullopt;
    const auto cents = static_cast<int64_t>(scaled);
    if (cents == 0 || static_cast<double>(cents) / kCentsInUnit != number) return std::nullopt;

    const uint64_t magnitude = cents < 0 ? -cents : cents;
    char text[32];
    char* end = text;
    if (cents < 0) *end++ = '-';
    end = std::to_chars(end, std::end(text), magnitude / kCentsInUnit).ptr;
    if (const uint64_t fraction = magnitude % kCentsInUnit; fraction != 0) {
        *end++ = '.';
        *end++ = static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) *end++ = static_cast<char>('0' + fraction % 10);
    }
    // The scientific form has one digit before its point and a two-digit exponent: "1.25e+13", "5e-02".
    const size_t digits = nSignificantDigits(magnitude);
    const size_t scientific = (cents < 0) + digits + (digits > 1) + 4;
    if (static_cast<size_t>(end - text) > scientific) return std::nullopt;
    return std::string(text, end);
}

std::string ShortestText(double number) {
    if (auto text = ShortTextOfCents(number)) return std::move(*text);
    return ShortestText<double>(number);
}

std::string Narrow(std::u16string_view ascii) { return {ascii.begin(), ascii.end()}; }

std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text.erase(0, text.find_first_not_of(' '));
}

std::string Without(std::string text, std::string_view separators) {
    std::erase_if(text, [&](char c) { return separators.find(c) != separators.npos; });
    return text;
}

std::string DigitsOfMoment(const CCalendarDate& moment) {
    if (moment == CCalendarDate{}) return {};
    char16_t digits[kDateDigits + kTimeDigits + 1];
    moment.FormatDate(digits);
    moment.FormatTime(std::span(digits).subspan(kDateDigits));
    return Narrow(digits);
}

bool bReadDate(std::string_view digits, CCalendarDate& moment) {
    if (digits.find_first_not_of('0') == digits.npos) return true;
    const int32_t day = nParseDigitsA(digits, 6, 2, false);
    return moment.bSetYear(nParseDigitsA(digits, 0, 4, false)) &&
           moment.bSetMonth(nParseDigitsA(digits, 4, 2, false)) && moment.bSetDay(day) &&
           static_cast<int32_t>(moment.nGetDay()) == day;
}

bool bReadTime(std::string_view digits, CCalendarDate& moment) {
    return moment.bSetHour(nParseDigitsA(digits, 0, 2, true)) && moment.bSetMinute(nParseDigitsA(digits, 2, 2, true)) &&
           moment.bSetSecond(nParseDigitsA(digits, 4, 2, true)) &&
           moment.bSetMillisecond(nParseDigitsA(digits, 6, 3, true));
}

}  // namespace

std::optional<ExactNumber> COperand::ReadExactNative() const {
    switch (type_) {
        case HT_BOOLEAN: return ExactNumber{Load<uint32_t>() != 0};
        case HT_UINT1: return ExactNumber{Load<uint8_t>()};
        case HT_UINT2: return ExactNumber{Load<uint16_t>()};
        case HT_UINT4: return ExactNumber{Load<uint32_t>()};
        case HT_INT8_PLAIN:
        case HT_UINT8: return ExactNumber{Load<uint64_t>()};
        case HT_INT1: return ExactNumber{Load<int8_t>()};
        case HT_INT2: return ExactNumber{Load<int16_t>()};
        case HT_INT4: return ExactNumber{Load<int32_t>()};
        case HT_SCALAR8:
        case HT_INT8: return ExactNumber{Load<int64_t>()};
        case HT_NUMERIC: return static_cast<CNumeric*>(Load<INumeric*>())->number();
        case HT_CURRENCY: {
            ExactNumber amount{Load<CCurrency>().bIsNegative() ? -1 : 0, CCurrency::kDecimals};
            std::memcpy(&amount.units, area_, sizeof(CCurrency));
            return amount;
        }
        default: return std::nullopt;
    }
}

std::optional<ExactNumber> COperand::ReadExact() const {
    if (const auto number = ReadExactNative()) return number;
    const auto text = ReadAnsiText();
    if (!text) return std::nullopt;
    const std::string number = Trimmed(*text);
    return number.empty() ? ExactNumber{} : ExactNumber::FromText(number);
}

std::optional<double> COperand::ReadReal() const {
    if (type_ == HT_REAL4) return Load<float>();
    if (type_ == HT_REAL8) return Load<double>();
    const auto read = ReadAnsiText();
    if (!read) return std::nullopt;
    std::string text = Trimmed(*read);
    if (text.empty()) return 0.0;
    std::replace(text.begin(), text.end(), ',', '.');
    double number = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data() + text.starts_with('+'), end, number);
    return result.ec == std::errc{} && result.ptr == end && std::isfinite(number) ? std::optional(number)
                                                                                  : std::nullopt;
}

std::optional<std::string> COperand::ReadAsciiForm() const {
    switch (type_) {
        case HT_REAL4: return ShortestText(Load<float>());
        case HT_REAL8: return ShortestText(Load<double>());
        case HT_DATETIME: return DigitsOfMoment(Load<CCalendarDate>());
        case HT_CURRENCY: {
            char16_t text[CCurrency::kTextSize];
            return Narrow(Load<CCurrency>().pToText(text));
        }
        case HT_GUID: {
            char16_t text[kGuidTextLength + 1];
            GuidToText(Load<std::array<uint8_t, kGuidSize>>(), text);
            return Narrow(text);
        }
        case HT_BLOCK32: {
            std::u16string text;
            for (const std::string bytes = *ReadBytes(); uint8_t byte : bytes) text += FormatTextV(u"%02x", {byte});
            return Narrow(text);
        }
        default: {
            const auto number = ReadExactNative();
            return number ? std::optional(number->ToText()) : std::nullopt;
        }
    }
}

std::optional<std::string> COperand::ReadAnsiText() const {
    if (bIsWideTextKind(type_)) return WideToCodePage(nGetRuntimeCodePage(), *ReadText());
    return bIsAnsiTextKind(type_) || type_ == HT_BUFFER || type_ == HT_DATA_REF ? ReadBytes() : ReadAsciiForm();
}

bool COperand::bHasAsciiText() const {
    const bool isText = bIsWideTextKind(type_) || bIsAnsiTextKind(type_) || type_ == HT_BUFFER || type_ == HT_DATA_REF;
    const uint32_t codePage = nGetRuntimeCodePage();
    // The form of a number, a moment or an identifier is ASCII, which these code pages keep as it is.
    return !isText && (codePage == kCodePageWestern || codePage == kCodePageUtf8);
}

std::optional<std::u16string> COperand::ReadText() const {
    if (bHasAsciiText()) {
        const auto ascii = ReadAsciiForm();
        return ascii ? std::optional<std::u16string>(std::in_place, ascii->begin(), ascii->end()) : std::nullopt;
    }
    const bool isWide = bIsWideTextKind(type_) || type_ == HT_BUFFER || type_ == HT_DATA_REF;
    const auto bytes = isWide ? ReadBytes() : ReadAnsiText();
    if (!bytes) return std::nullopt;
    if (!isWide) return CodePageToWide(nGetRuntimeCodePage(), *bytes);
    std::u16string text((bytes->size() + 1) / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), bytes->data(), bytes->size());
    return text;
}

std::optional<CCalendarDate> COperand::ReadMoment(bool wantsTime) const {
    if (type_ == HT_DATETIME) return Load<CCalendarDate>();
    const auto text = ReadAnsiText();
    if (!text) return std::nullopt;
    const std::string digits = Without(*text, " -/:.T");
    if (!std::all_of(digits.begin(), digits.end(), bIsDigit)) return std::nullopt;

    const bool isTime = bIsTimeTextKind(type_) || (wantsTime && !bIsMoment() && digits.size() <= kTimeDigits);
    const size_t timeStart = isTime ? 0 : std::min(kDateDigits, digits.size());
    CCalendarDate moment;
    const bool exists = bReadDate(digits.substr(0, timeStart), moment) && bReadTime(digits.substr(timeStart), moment);
    return exists ? std::optional(moment) : std::nullopt;
}

std::optional<std::string> COperand::ReadBytes() const {
    const auto native = [&](size_t size) { return std::string(static_cast<const char*>(area_), size); };
    switch (type_) {
        case HT_STRING:
        case HT_ANSI_STRING:
        case HT_BUFFER:
        case HT_BLOCK32: return std::string(CHostString::Share(Load<void*>()).bytes());
        case HT_ANSI_PTR: return BytesOfText<char>(Load<void*>());
        case HT_WSTRING_PTR: return BytesOfText<char16_t>(Load<void*>());
        case HT_CHAR: return BytesOfText<char>(area_, 1);
        case HT_WCHAR: return BytesOfText<char16_t>(area_, 1);
        case HT_DATE:
        case HT_TIME: return BytesOfText<char>(area_, kTimeDigits);
        case HT_DATE_W:
        case HT_TIME_W: return BytesOfText<char16_t>(area_, kTimeDigits);
        case HT_DATA_REF: {
            const auto [data, length] = Load<std::pair<const char*, uint64_t>>();
            return std::string(data, length);
        }
        case HT_NUMERIC: {
            std::string record(kNumericRecordSize, '\0');
            Load<INumeric*>()->WriteRecord(record.data());
            return record;
        }
        case HT_UINT1:
        case HT_INT1: return native(1);
        case HT_UINT2:
        case HT_INT2: return native(2);
        case HT_BOOLEAN:
        case HT_UINT4:
        case HT_INT4:
        case HT_REAL4: return native(4);
        case HT_UINT8:
        case HT_INT8:
        case HT_INT8_PLAIN:
        case HT_SCALAR8:
        case HT_REAL8:
        case HT_DATETIME: return native(8);
        case HT_CURRENCY: return native(sizeof(CCurrency));
        case HT_GUID: return native(kGuidSize);
        default: return std::nullopt;
    }
}

std::optional<std::string> COperand::ReadIdentifier(size_t size) const {
    if (!bIsTextKind(type_)) {
        const auto bytes = ReadBytes();
        return bytes && bytes->size() == size ? bytes : std::nullopt;
    }
    const std::string hex = Without(ReadAnsiText().value_or(""), " -{}");
    std::string bytes(size, '\0');
    if (hex.empty()) return bytes;
    if (hex.size() != 2 * size) return std::nullopt;
    for (size_t i = 0; i < size; ++i) {
        const char* pair = &hex[2 * i];
        uint8_t byte = 0;
        if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2) return std::nullopt;
        bytes[i] = static_cast<char>(byte);
    }
    return bytes;
}

}  // namespace korvan::runtime
