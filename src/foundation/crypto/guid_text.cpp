/*
 * Makes version 4 identifiers from random bytes and writes identifiers as hexadecimal text, bare
 * or in braces.
 */
#include "foundation/crypto/guid_text.h"

#include <new>

#include "foundation/crypto/random_bytes.h"
#include "foundation/text/host_string.h"

namespace korvan {

void MakeRandomGuid(std::span<uint8_t, kGuidSize> guid) {
    constexpr size_t kVersionByte = 6, kVariantByte = 8;
    RandomBytes(guid);
    // The high half of byte 6 becomes 4, and the top two bits of byte 8 become 10: 0xAB turns into
    // 0x4B, 0xFF into 0xBF.
    guid[kVersionByte] = (guid[kVersionByte] & 0x0F) | 0x40;
    guid[kVariantByte] = (guid[kVariantByte] & 0x3F) | 0x80;
}

void GuidToText(std::span<const uint8_t, kGuidSize> guid, std::span<char16_t, kGuidTextLength + 1> text) {
    constexpr char16_t kDigits[] = u"0123456789abcdef";
    auto out = text.begin();
    for (size_t i = 0; i < guid.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) *out++ = u'-';
        *out++ = kDigits[guid[i] >> 4];
        *out++ = kDigits[guid[i] & 0x0F];
    }
    *out = 0;
}

void GuidToBracedString(std::span<const uint8_t, kGuidSize> guid, CHostString& text) {
    char16_t braced[kGuidTextLength + 2] = {u'{'};
    GuidToText(guid, std::span(braced).subspan<1>());
    // GuidToText left its terminator in this last place. The brace overwrites it, so the 38
    // characters are passed on by length.
    braced[kGuidTextLength + 1] = u'}';
    if (text.nAssign({braced, std::size(braced)}) != 0) throw std::bad_alloc();
}

}  // namespace korvan
