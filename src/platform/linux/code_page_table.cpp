#include "platform/linux/code_page_table.h"

#include <iconv.h>

#include <cerrno>
#include <iterator>
#include <mutex>
#include <new>

#include "platform/win32.h"

namespace korvan::native {
namespace {

constexpr uint16_t kUnmapped = CodePageTable::kUnmapped;

class CIconv {
public:
    CIconv(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;
    ~CIconv() {
        if (bIsOpen()) iconv_close(descriptor_);
    }

    bool bIsOpen() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    /// Converts one character of one or two bytes; both sides are big-endian numbers. errno is EINVAL for half a one.
    uint16_t nConvert(uint16_t character, size_t size) {
        char bytes[] = {char(character >> 8), char(character)};
        uint8_t result[2];
        char* in = std::end(bytes) - size;
        char* out = reinterpret_cast<char*>(result);
        size_t room = sizeof result;
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        errno = 0;
        if (iconv(descriptor_, &in, &size, &out, &room) != 0) return kUnmapped;
        // Some code pages hold a letter back, in case an accent follows.
        iconv(descriptor_, nullptr, nullptr, &out, &room);
        if (room == sizeof result) return kUnmapped;
        return room == 0 ? result[0] << 8 | result[1] : result[0];
    }

private:
    iconv_t descriptor_;
};

void MapBothWays(CodePageTable& table, uint16_t code, char16_t unit) {
    table.unitOfCode[code] = unit;
    table.codeOfUnit[unit] = code;
}

void FillSymbolPage(CodePageTable& table) {
    constexpr char16_t kSymbolArea = 0xF000;
    for (uint16_t byte = 0; byte <= 0xFF; ++byte) MapBothWays(table, byte, byte < u' ' ? byte : kSymbolArea + byte);
}

bool bFillFromIconv(CodePageTable& table, const char* name) {
    CIconv decoder("UTF-16BE", name), encoder(name, "UTF-16BE");
    if (!decoder.bIsOpen() || !encoder.bIsOpen()) return false;
    const auto map = [&](uint16_t code, char16_t unit) {
        if (unit == kUnmapped) return;
        // Of several codes for one character, iconv knows the preferred one.
        const bool repeated = table.codeOfUnit[unit] != kUnmapped;
        MapBothWays(table, code, unit);
        if (repeated) table.codeOfUnit[unit] = encoder.nConvert(unit, 2);
    };
    for (uint16_t byte = 0; byte <= 0xFF; ++byte) {
        const char16_t unit = byte < 0x80 ? byte : decoder.nConvert(byte, 1);
        table.isLeadByte[byte] = unit == kUnmapped && errno == EINVAL;
        if (table.isLeadByte[byte]) {
            for (int code = byte << 8; code >> 8 == byte; ++code) map(code, decoder.nConvert(code, 2));
        } else {
            // Windows fills the gaps below 0xA0 with the control characters of the same number.
            map(byte, unit == kUnmapped && byte < 0xA0 ? byte : unit);
        }
    }
    return true;
}

const CodePageTable* pBuildTable(const char* iconvName) {
    auto* table = new (std::nothrow) CodePageTable{};
    if (!table) return nullptr;
    table->unitOfCode.fill(kUnmapped);
    table->codeOfUnit.fill(kUnmapped);
    if (!iconvName) {
        FillSymbolPage(*table);
    } else if (!bFillFromIconv(*table, iconvName)) {
        delete table;
        return nullptr;
    }
    return table;
}

struct KnownPage {
    uint32_t number;
    const char* iconvName;
    std::once_flag built;
    const CodePageTable* table;
};

constexpr uint32_t kSystemCodePage = 1252;

KnownPage gPages[] = {
    {1252, "CP1252"}, {1250, "CP1250"}, {1251, "CP1251"}, {1253, "CP1253"},     {1254, "CP1254"}, {1255, "CP1255"},
    {1256, "CP1256"}, {1257, "CP1257"}, {1258, "CP1258"}, {874, "CP874"},       {932, "CP932"},   {936, "CP936"},
    {949, "CP949"},   {950, "CP950"},   {1361, "CP1361"}, {CP_SYMBOL, nullptr},
};

}  // namespace

const CodePageTable* pFindCodePage(uint32_t codePage) noexcept {
    if (codePage == CP_ACP) codePage = kSystemCodePage;
    for (KnownPage& page : gPages) {
        if (page.number != codePage) continue;
        std::call_once(page.built, [&] { page.table = pBuildTable(page.iconvName); });
        return page.table;
    }
    return nullptr;
}

}  // namespace korvan::native
