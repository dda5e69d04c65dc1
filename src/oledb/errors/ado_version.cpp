// What an error says about the installed data access components.
#include "foundation/errors/error_texts.h"
#include "oledb/connection/registry_text.h"
#include "oledb/driver_oledb.h"
#include "oledb/errors/provider_errors.h"

namespace korvan {

namespace {

constexpr std::u16string_view kNotInstalled = u"0";
constexpr double kOldestVersion = 2.6;
constexpr size_t kMaxVersionBytes = 100;

/// Nothing when the registry does not know the components at all.
std::optional<CWideString> ReadAdoVersion() {
    const RegistryText entry =
        ReadRegistryText(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\DataAccess", u"FullInstallVer", kMaxVersionBytes);
    if (!entry.keyExists) return {};
    return entry.value.value_or(kNotInstalled);
}

CWideString InstalledVersion() {
    if (!gDriver) return ReadAdoVersion().value_or(u"");
    std::optional<CWideString>& kept = static_cast<CDriverOledb*>(gDriver)->GetAdoVersion();
    if (!kept) kept = ReadAdoVersion();
    return kept.value_or(u"");
}

/// The second number is a fraction: "2.53.6200" is a service pack of 2.5.
bool bIsTooOld(const CWideString& version) {
    double number = 0;
    nScanText(version.pGetText(), u"%lf", &number);
    return number < kOldestVersion;
}

}  // namespace

void CheckAdoVersion(CXError& error) noexcept {
    WhileMemoryLasts([&] {
        const CWideString version = InstalledVersion();
        if (version == kNotInstalled) {
            error.PrependMessage(MessageId::DataAccessMissing);
        } else if (bIsTooOld(version)) {
            error.PrependMessage(MessageId::DataAccessTooOld, {version});
        }
        error.AddInfoMessage(MessageId::DataAccessVersion, {version});
    });
}

}  // namespace korvan
