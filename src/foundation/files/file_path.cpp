#include "foundation/files/file_path.h"

#include <algorithm>

#include "platform/win32.h"

namespace korvan {
namespace {

// The longest paths that the system takes without the prefix. A directory leaves room for an 8.3 name.
constexpr size_t kMaxPlainFileLength = MAX_PATH - 1;
constexpr size_t kMaxPlainDirectoryLength = 247;

constexpr std::u16string_view kLongPathPrefix = uR"(\\?\)";
constexpr std::u16string_view kDevicePrefix = uR"(\\.\)";
constexpr std::u16string_view kNetworkPrefix = uR"(\\)";

}  // namespace

void CFilePath::Clear() noexcept {
    inline_[0] = 0;
    long_.clear();
}

void CFilePath::SetRawText(std::u16string_view text) {
    if (text.size() > kMaxInlineLength) {
        long_.assign(text);
        inline_[0] = 0;
        return;
    }
    std::char_traits<char16_t>::move(inline_, text.data(), text.size());
    inline_[text.size()] = 0;
    long_.clear();
}

char16_t* CFilePath::Reserve(size_t length, bool directory) {
    if (long_.empty()) {
        if (length <= (directory ? kMaxPlainDirectoryLength : kMaxInlineLength)) {
            inline_[length] = 0;
            return inline_;
        }
        long_ = inline_;
        inline_[0] = 0;
    }
    long_.resize(length);
    return long_.data();
}

void CFilePath::SetLength(size_t length) noexcept {
    if (length < long_.size()) long_.resize(length);
    inline_[std::min(length, kMaxInlineLength)] = 0;
}

void CFilePath::SetFullPath(std::u16string_view text, bool directory) {
    CFilePath source;
    source.SetRawText(text);
    Clear();

    const size_t maxPlainLength = directory ? kMaxPlainDirectoryLength : kMaxPlainFileLength;
    size_t room = 0, length = maxPlainLength;
    // When the room is too small, the answer is the room needed.
    while (length > room) {
        room = length;
        length = GetFullPathNameW(source.pGetText(), room + 1, Reserve(room, directory), nullptr);
    }
    SetLength(length);
    if (length > maxPlainLength && !bHasLongPathPrefix()) nAddLongPathPrefix();
}

bool CFilePath::bSetPath(std::u16string_view text) {
    if (text.empty()) return false;
    CFilePath full;
    full.SetFullPath(text, /*directory=*/false);
    const bool found = !full.view().empty();
    SetRawText(found ? full.view() : text);
    return found;
}

bool CFilePath::bHasLongPathPrefix() const noexcept { return view().starts_with(kLongPathPrefix); }

void CFilePath::nAddLongPathPrefix() {
    std::u16string path(view());
    if (path.starts_with(kDevicePrefix)) {
        path.erase(0, kDevicePrefix.size());
    } else if (path.starts_with(kNetworkPrefix)) {
        path.replace(0, kNetworkPrefix.size(), uR"(UNC\)");
    }
    SetRawText(path.insert(0, kLongPathPrefix));
}

}  // namespace korvan
