#include "foundation/text/path_parts.h"

#include <algorithm>

#include "foundation/text/plain_text.h"

namespace korvan {
namespace {

constexpr std::u16string_view kSeparators = u"\\/";

std::u16string_view FileNameOf(std::u16string_view path) { return path.substr(nFindLastPathSeparator(path) + 1); }

}  // namespace

size_t nGetPathRootLength(std::u16string_view path) {
    if (path.size() < 2) return 0;
    if (path[1] == u':') return 2;
    if (!bIsPathSeparator(path[0]) || path[1] != path[0]) return 0;
    const size_t afterServer = path.find_first_of(kSeparators, 2);
    if (afterServer == path.npos) return 0;
    return std::min(path.find_first_of(kSeparators, afterServer + 1), path.size());
}

int nFindLastPathSeparator(std::u16string_view path) {
    const size_t position = path.find_last_of(kSeparators);
    return position == path.npos ? kNotFound : static_cast<int>(position);
}

std::u16string_view GetPathDirectory(std::u16string_view path) {
    if (path.size() > kMaxSplitPathLength) return {};
    return path.substr(0, nFindLastPathSeparator(path) + 1);
}

size_t nGetPathNameLength(std::u16string_view path) {
    const std::u16string_view name = FileNameOf(path);
    return std::min(name.rfind(u'.'), name.size());
}

std::u16string_view GetPathExtension(std::u16string_view path) {
    if (path.size() > kMaxSplitPathLength) return {};
    return FileNameOf(path).substr(nGetPathNameLength(path));
}

}  // namespace korvan
