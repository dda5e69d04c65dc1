#include "foundation/text/code_pages.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/win32.h"
#include "platform/windows_version.h"

namespace korvan {
namespace {

constexpr struct {
    uint32_t charset, codePage;
} kCharsetPages[] = {
    {0, 1252},   {2, 42},     {10, 1200},   {128, 932},   {129, 949},     {130, 1361},    {134, 936},  {136, 950},
    {161, 1253}, {162, 1254}, {163, 1258},  {177, 1255},  {178, 1256},    {186, 1257},    {204, 1251}, {222, 874},
    {238, 1250}, {255, 1252}, {1200, 1200}, {1201, 1201}, {12000, 12000}, {65001, 65001},
};

/// Windows-1252 from 0x80 to 0x9F; everywhere else a byte is its own code point.
constexpr char16_t kCp1252Extras[] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr uint8_t kFirstNonAscii = 0x80;
constexpr char32_t kHighSurrogates = 0xD800, kLowSurrogates = 0xDC00, kSurrogateCount = 0x400, kFirstPaired = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF, kReplacementCharacter = 0xFFFD;

bool bIsAscii(char byte) { return static_cast<uint8_t>(byte) < kFirstNonAscii; }
bool bIsUtf16(uint32_t codePage) { return codePage == kCodePageUtf16 || codePage == kCodePageUtf16BigEndian; }
bool bHasWideUnits(uint32_t codePage) { return bIsUtf16(codePage) || codePage == kCodePageUtf32; }

int nCapacityOf(size_t size) { return static_cast<int>(std::min<size_t>(size, INT_MAX)); }

size_t nWindowsToBytes(uint32_t codePage, std::u16string_view text, std::span<char> out) {
    if (text.empty() || text.size() > INT_MAX) return 0;
    return WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(),
                               nCapacityOf(out.size()), nullptr, nullptr);
}

size_t nWindowsToWide(uint32_t codePage, uint32_t flags, std::string_view bytes, std::span<char16_t> out) {
    if (bytes.empty() || bytes.size() > INT_MAX) return 0;
    return MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                               nCapacityOf(out.size()));
}

/// Measures with `convert`, then converts into a text of that size.
template <class Unit, class Convert>
std::basic_string<Unit> ConvertWhole(Convert convert) {
    std::basic_string<Unit> text(convert(std::span<Unit>()), Unit());
    if (!text.empty()) text.resize(convert(std::span<Unit>(text)));
    return text;
}

/// The whole units in `bytes`, which need not be aligned.
template <class Unit>
std::basic_string<Unit> UnitsOf(std::string_view bytes) {
    std::basic_string<Unit> units(bytes.size() / sizeof(Unit), Unit());
    bytes.copy(reinterpret_cast<char*>(units.data()), units.size() * sizeof(Unit));
    return units;
}

/// Copies the whole units that fit, and answers their bytes.
template <class Unit>
size_t nCopyAsBytes(const std::basic_string<Unit>& units, std::span<char> out) {
    if (out.empty()) return units.size() * sizeof(Unit);
    const size_t size = std::min(units.size(), out.size() / sizeof(Unit)) * sizeof(Unit);
    std::memcpy(out.data(), units.data(), size);
    return size;
}

std::u16string InByteOrder(uint32_t codePage, std::u16string units) {
    for (char16_t& unit : units) unit = wUtf16ByteOrder(codePage, unit);
    return units;
}

size_t nWideToUtf16Bytes(uint32_t codePage, std::u16string_view text, std::span<char> out) {
    return nCopyAsBytes(InByteOrder(codePage, std::u16string(text)), out);
}

size_t nWideToUtf32Bytes(std::u16string_view text, std::span<char> out) {
    return nCopyAsBytes(ConvertWhole<char32_t>([&](std::span<char32_t> units) { return nUtf16ToUtf32(text, units); }),
                        out);
}

size_t nUtf16BytesToWide(uint32_t codePage, std::string_view bytes, std::span<char16_t> out) {
    if (out.empty()) return bytes.size() / sizeof(char16_t);
    return InByteOrder(codePage, UnitsOf<char16_t>(bytes)).copy(out.data(), out.size());
}

size_t nZeroRest(std::span<char> out, size_t written) {
    std::fill(out.begin() + written, out.end(), '\0');
    return written;
}

size_t nCopyUtf8(std::string_view utf8, std::span<char> out) {
    if (out.empty()) return utf8.size();
    const auto continuesCharacter = [&](size_t i) { return i < utf8.size() && (utf8[i] & 0xC0) == 0x80; };
    size_t size = std::min(utf8.size(), out.size() - 1);
    while (size > 0 && continuesCharacter(size)) --size;
    return nZeroRest(out, utf8.copy(out.data(), size));
}

/// Copies the ASCII of a UTF-8 text and passes each run of other bytes through `convertRun`, which answers 0 for a run
/// that it cannot convert or that does not fit. Only in UTF-8 is such a run always made of whole characters.
template <class ConvertRun>
size_t nConvertUtf8Runs(std::string_view utf8, std::span<char> out, ConvertRun convertRun) {
    const bool measuring = out.empty();
    size_t written = 0;
    while (!utf8.empty() && (measuring || written < out.size())) {
        const bool isAscii = bIsAscii(utf8.front());
        const auto end = std::find_if(utf8.begin(), utf8.end(), [&](char byte) { return bIsAscii(byte) != isAscii; });
        const std::string_view run(utf8.begin(), end);
        const std::span<char> room = measuring ? out : out.subspan(written);
        const size_t size = !isAscii    ? convertRun(run, room)
                            : measuring ? run.size()
                                        : run.copy(room.data(), room.size());
        if (size == 0) return 0;
        written += size;
        utf8.remove_prefix(run.size());
    }
    return measuring ? written : nZeroRest(out, written);
}

}  // namespace

uint32_t nCodePageOfCharset(uint32_t charset) {
    for (const auto& row : kCharsetPages) {
        if (row.charset == charset) return row.codePage;
    }
    return kCodePageSystem;
}

size_t nWideToCodePage(uint32_t codePage, std::u16string_view text, std::span<char> out) {
    if (bIsUtf16(codePage)) return nWideToUtf16Bytes(codePage, text, out);
    if (codePage == kCodePageUtf32) return nWideToUtf32Bytes(text, out);
    return nWindowsToBytes(codePage, text, out);
}

size_t nCodePageToWide(uint32_t codePage, std::string_view bytes, std::span<char16_t> out) {
    if (bIsUtf16(codePage)) return nUtf16BytesToWide(codePage, bytes, out);
    if (codePage == kCodePageUtf32) return nUtf32ToUtf16(UnitsOf<char32_t>(bytes), out);
    if (codePage == kCodePageWestern && (out.empty() || out.size() >= bytes.size())) return nCp1252ToWide(bytes, out);
    return nWindowsToWide(codePage, 0, bytes, out);
}

std::string WideToCodePage(uint32_t codePage, std::u16string_view text) {
    return ConvertWhole<char>([&](std::span<char> out) { return nWideToCodePage(codePage, text, out); });
}

std::u16string CodePageToWide(uint32_t codePage, std::string_view bytes) {
    return ConvertWhole<char16_t>([&](std::span<char16_t> out) { return nCodePageToWide(codePage, bytes, out); });
}

bool bWideToMultiByteAlloc(std::u16string_view text, uint32_t codePage, std::string& out) {
    out = ConvertWhole<char>([&](std::span<char> room) { return nWindowsToBytes(codePage, text, room); });
    return text.empty() || !out.empty();
}

bool bMultiByteToWideAlloc(std::string_view bytes, uint32_t codePage, std::u16string& out, uint32_t flags) {
    out =
        ConvertWhole<char16_t>([&](std::span<char16_t> room) { return nWindowsToWide(codePage, flags, bytes, room); });
    return bytes.empty() || !out.empty();
}

size_t nUtf8ToCodePage(uint32_t codePage, std::string_view utf8, std::span<char> out) {
    if (codePage == kCodePageUtf8) return nCopyUtf8(utf8, out);
    const auto convert = [&](std::string_view run, std::span<char> room) {
        return nWideToCodePage(codePage, CodePageToWide(kCodePageUtf8, run), room);
    };
    if (!bHasWideUnits(codePage)) return nConvertUtf8Runs(utf8, out, convert);
    const size_t size = convert(utf8, out);
    return out.empty() ? size : nZeroRest(out, size);
}

size_t nCodePageToUtf8(uint32_t codePage, std::string_view bytes, std::span<char> out) {
    if (codePage == kCodePageUtf8) return nCopyUtf8(bytes, out);
    // The second byte of a double-byte character may look like ASCII, so any other text is converted whole.
    std::string converted;
    if (bHasWideUnits(codePage) || !std::all_of(bytes.begin(), bytes.end(), bIsAscii)) {
        converted = WideToCodePage(kCodePageUtf8, CodePageToWide(codePage, bytes));
        bytes = converted;
    }
    return nConvertUtf8Runs(bytes, out, [](std::string_view run, std::span<char> room) {
        if (room.empty()) return run.size();
        return run.size() <= room.size() ? run.copy(room.data(), run.size()) : 0;
    });
}

size_t nUtf16ToUtf32(std::u16string_view text, std::span<char32_t> out) {
    const auto isIn = [&](size_t i, char32_t first) { return i < text.size() && text[i] - first < kSurrogateCount; };
    size_t written = 0;
    for (size_t i = 0; i < text.size() && (out.empty() || written < out.size()); ++i, ++written) {
        char32_t point = text[i];
        if (isIn(i, kHighSurrogates) && isIn(i + 1, kLowSurrogates)) {
            point = (point - kHighSurrogates) * kSurrogateCount + (text[++i] - kLowSurrogates) + kFirstPaired;
        }
        if (!out.empty()) out[written] = point;
    }
    return written;
}

size_t nUtf32ToUtf16(std::u32string_view text, std::span<char16_t> out) {
    size_t written = 0;
    for (char32_t point : text) {
        if (point > kLastCodePoint) point = kReplacementCharacter;
        const size_t units = point < kFirstPaired ? 1 : 2;
        if (!out.empty()) {
            if (written + units > out.size()) break;
            if (units == 1) {
                out[written] = static_cast<char16_t>(point);
            } else {
                out[written] = static_cast<char16_t>(kHighSurrogates + (point - kFirstPaired) / kSurrogateCount);
                out[written + 1] = static_cast<char16_t>(kLowSurrogates + point % kSurrogateCount);
            }
        }
        written += units;
    }
    return written;
}

char16_t wAnsiCharToWide(char byte, char16_t fallback, uint32_t codePage) {
    char16_t unit = 0;
    return nWindowsToWide(codePage, 0, {&byte, 1}, {&unit, 1}) != 0 ? unit : fallback;
}

char nWideCharToAnsi(char16_t unit, char fallback, uint32_t codePage) {
    char byte = 0;
    return nWindowsToBytes(codePage, {&unit, 1}, {&byte, 1}) != 0 ? byte : fallback;
}

char16_t wCp1252ToUnicode(char byte) {
    const auto code = static_cast<uint8_t>(byte);
    const size_t extra = code - kFirstNonAscii;
    return extra < std::size(kCp1252Extras) ? kCp1252Extras[extra] : code;
}

size_t nCp1252ToWide(std::string_view bytes, std::span<char16_t> out) {
    if (out.empty()) return bytes.size();
    bytes = bytes.substr(0, out.size());
    std::transform(bytes.begin(), bytes.end(), out.begin(), wCp1252ToUnicode);
    return bytes.size();
}

bool bFitsCodePage(std::u16string_view text, uint32_t codePage) {
    if (text.empty() || bHasWideUnits(codePage)) return true;
    if (text.size() > INT_MAX) return false;
    // Where Windows cannot be asked, the way there and back tells.
    static const bool kCanAsk = bIsWindowsXpOrLater();
    if (!kCanAsk || codePage == kCodePageUtf8 || codePage == CP_SYMBOL) {
        return CodePageToWide(codePage, WideToCodePage(codePage, text)) == text;
    }
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, &usedDefault);
    return size != 0 && !usedDefault;
}

}  // namespace korvan
