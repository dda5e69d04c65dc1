// The keys of the registry that the driver reads. An open key is a snapshot of its values.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/linux/native.h"

using namespace korvan::native;

// Names and data are in UTF-8, in the order read; a lookup takes the first match, so of two equal
// names the earlier counts.
struct RegistryKey {
    std::vector<std::pair<std::string, std::string>> values;
};

namespace {

constexpr std::string_view kDataSourcesKey = R"(Software\ODBC\ODBC.INI\ODBC Data Sources)";
constexpr std::string_view kDataAccessKey = R"(Software\Microsoft\DataAccess)";
constexpr char kDataAccessVersion[] = "6.3.9600.16384";

std::string EnvironmentOr(const char* variable, const std::string& fallback) {
    const char* value = std::getenv(variable);
    // A variable set to nothing counts as unset.
    return value && *value ? value : fallback;
}

std::string DataSourcesFileOf(HKEY root) {
    // ODBCINI names the file itself, ODBCSYSINI only the directory that holds it.
    if (root == HKEY_CURRENT_USER) return EnvironmentOr("ODBCINI", EnvironmentOr("HOME", "") + "/.odbc.ini");
    return EnvironmentOr("ODBCSYSINI", "/etc") + "/odbc.ini";
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    // For a text of blanks alone, both searches give npos: min turns the first into the whole
    // length, and npos + 1 is 0, so the result is empty.
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

/// Each section of odbc.ini is a data source, and its "Driver" entry is the value.
HKEY pReadDataSources(HKEY root) {
    std::ifstream file(DataSourcesFileOf(root));
    // RegOpenKeyExW reports null as ERROR_FILE_NOT_FOUND.
    if (!file) return nullptr;
    RegistryKey key;
    std::string section;
    for (std::string text; std::getline(file, text);) {
        const std::string_view line = Trimmed(text);
        const size_t equals = line.find('=');
        if (line.starts_with('[')) {
            // In [Sales] the closing bracket is at 6, so 5 characters are taken. With no closing
            // bracket the rest of the line is the name.
            section = Trimmed(line.substr(1, line.find(']') - 1));
        } else if (equals != line.npos && bEqualNoCase(Trimmed(line.substr(0, equals)), "Driver")) {
            key.values.emplace_back(section, Trimmed(line.substr(equals + 1)));
        }
    }
    // Moved to the heap only when complete, so an exception while reading leaks nothing.
    // RegCloseKey deletes it.
    return new RegistryKey(std::move(key));
}

HKEY pOpen(HKEY root, std::string_view path) {
    if (bEqualNoCase(path, kDataSourcesKey)) return pReadDataSources(root);
    if (root == HKEY_LOCAL_MACHINE && bEqualNoCase(path, kDataAccessKey)) {
        return new RegistryKey{{{"FullInstallVer", kDataAccessVersion}}};
    }
    return nullptr;
}

// The roots are fixed handles that point to no RegistryKey, so they must not be dereferenced or
// deleted.
bool bIsRoot(HKEY key) { return key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE; }

}  // namespace

LSTATUS RegOpenKeyExW(HKEY root, const char16_t* path, DWORD, DWORD, HKEY* key) noexcept {
    if (!bIsRoot(root) || !path || !key) return ERROR_INVALID_PARAMETER;
    *key = nullptr;
    return FailOnShortMemory(ERROR_NOT_ENOUGH_MEMORY, [&] {
        *key = pOpen(root, ToUtf8(path));
        return *key ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS RegQueryValueExW(HKEY key, const char16_t* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) noexcept {
    if (!key || bIsRoot(key)) return ERROR_INVALID_HANDLE;
    if (!size) return ERROR_INVALID_PARAMETER;
    return FailOnShortMemory(ERROR_NOT_ENOUGH_MEMORY, [&] {
        const std::string wanted = ToUtf8(name ? name : u"");
        const auto found = std::find_if(key->values.begin(), key->values.end(),
                                        [&](const auto& value) { return bEqualNoCase(value.first, wanted); });
        if (found == key->values.end()) return ERROR_FILE_NOT_FOUND;
        const std::u16string text = FromUtf8(found->second);
        // Sizes are in bytes and include the terminator: a text of 3 units needs 8. The caller's
        // capacity is read and the needed size stored in one step, so the size is known even when
        // the call ends in ERROR_MORE_DATA or data is null.
        const DWORD room = std::exchange(*size, (text.size() + 1) * sizeof(char16_t));
        if (type) *type = REG_SZ;
        if (data && room < *size) return ERROR_MORE_DATA;
        if (data) std::memcpy(data, text.c_str(), *size);
        return ERROR_SUCCESS;
    });
}

LSTATUS RegCloseKey(HKEY key) noexcept {
    if (!key) return ERROR_INVALID_HANDLE;
    if (!bIsRoot(key)) delete key;
    return ERROR_SUCCESS;
}
