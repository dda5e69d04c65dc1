#include "foundation/runtime_services.h"

#include "foundation/module_info.h"

namespace korvan {
namespace {

constexpr uint32_t nLanguageOfLetter(char16_t letter) {
    switch (letter) {
        case u'A': return kLanguageEnglish;
        case u'C': return kLanguageChinese;
        case u'E': return kLanguageSpanish;
        default: return kLanguageFrench;
    }
}

}  // namespace

constinit uint32_t gLanguage = nLanguageOfLetter(kBuildVersion[2]);

}  // namespace korvan
