/*
 * Converts text between UTF-16 and UTF-8 in one pass over a buffer of the largest size needed, and
 * builds on that to turn Windows paths into native ones; names are compared without regard to
 * ASCII case only.
 */
#include "platform/linux/native.h"

#include <algorithm>

namespace korvan::native {

std::string ToUtf8(std::u16string_view text) {
    // A unit takes at most three bytes, and a surrogate pair four for its two units.
    std::string bytes(text.size() * 3, '\0');
    if (text.empty()) return bytes;
    bytes.resize(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), text.size(), bytes.data(), bytes.size(), nullptr, nullptr));
    return bytes;
}

std::u16string FromUtf8(std::string_view text) {
    // No UTF-8 sequence yields more units than it has bytes.
    std::u16string units(text.size(), u'\0');
    if (text.empty()) return units;
    units.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), text.size(), units.data(), units.size()));
    return units;
}

std::string ToNativePath(std::u16string_view path) {
    constexpr std::u16string_view kLongPathPrefix = uR"(\\?\)";
    constexpr std::u16string_view kLongNetworkPrefix = uR"(\\?\UNC\)";
    // The network prefix is tested first, as it also begins with the shorter one. One backslash of
    // it stays: \\?\UNC\host\share becomes /host/share.
    if (path.starts_with(kLongNetworkPrefix)) {
        path.remove_prefix(kLongNetworkPrefix.size() - 1);
    } else if (path.starts_with(kLongPathPrefix)) {
        path.remove_prefix(kLongPathPrefix.size());
    }
    std::string native = ToUtf8(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool bEqualNoCase(std::string_view a, std::string_view b) noexcept {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace korvan::native
