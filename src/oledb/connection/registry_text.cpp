/*
 * Reads one registry value into a buffer of fixed size and tells a missing key from a missing
 * value.
 */
#include "oledb/connection/registry_text.h"

#include <string>

namespace korvan {

RegistryText ReadRegistryText(HKEY root, const char16_t* path, const char16_t* name, size_t maxBytes) {
    std::u16string buffer(maxBytes / sizeof(char16_t), u'\0');
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    auto size = static_cast<DWORD>(buffer.size() * sizeof(char16_t));
    const LSTATUS status = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size);
    RegCloseKey(key);
    // A value too long for the buffer ends here as well, with ERROR_MORE_DATA: the key exists, but
    // no text is returned.
    if (status != ERROR_SUCCESS) return {.keyExists = true};
    return {.keyExists = true, .value = CWideString(buffer.data(), buffer.size())};
}

}  // namespace korvan
