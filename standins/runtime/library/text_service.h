// The runtime's text service. It knows case and accents of the Latin, Greek and Cyrillic alphabets, and orders folded
// texts by their code units in every locale.
#pragma once

#include <cstdint>

#include "korvan/services.h"

namespace korvan::runtime {

class CTextService final : public ITextService, public ITextComparer {
public:
    static constexpr uint32_t kDefaultCodePage = 1252;
    static constexpr uint32_t kDefaultCharset = 0;

    void SetCodePage(uint32_t codePage, uint32_t charset) {
        codePage_ = codePage;
        charset_ = charset;
    }

    uint32_t nGetCharset() override { return charset_; }
    uint32_t nGetCodePage() override { return codePage_; }
    uint32_t nGetLocale() override { return kLocaleUserDefault; }
    int32_t nCompare(uint32_t locale, uint32_t folds, const char16_t* a, int32_t lengthA, const char16_t* b,
                     int32_t lengthB) override;
    char16_t nMapChar(CharacterMapping mapping, char16_t character) override;
    int32_t nMapText(uint32_t locale, uint32_t folds, const char16_t* text, int32_t length, char16_t* out,
                     int32_t capacity) override;
    ITextComparer* pGetComparer() override { return this; }

    int32_t nCompareChars(uint32_t locale, uint32_t folds, char16_t a, char16_t b) override;

private:
    uint32_t codePage_ = kDefaultCodePage;
    uint32_t charset_ = kDefaultCharset;
};

}  // namespace korvan::runtime
