// The parts of a file path. Backslash and slash both separate; the views answered are parts of the path given.
#pragma once

#include <cstddef>
#include <string_view>

namespace korvan {

/// A longer path has neither a directory nor an extension.
inline constexpr size_t kMaxSplitPathLength = 260;

constexpr bool bIsPathSeparator(char16_t character) { return character == u'\\' || character == u'/'; }

/// 2 for a drive; for a UNC path the length of `\\server\share`; else 0.
size_t nGetPathRootLength(std::u16string_view path);

/// Position of the last separator, or kNotFound.
int nFindLastPathSeparator(std::u16string_view path);

/// Up to and including the last separator.
std::u16string_view GetPathDirectory(std::u16string_view path);

/// The length of the file name without its directory and its extension.
size_t nGetPathNameLength(std::u16string_view path);

/// From the last point of the file name on, the point included.
std::u16string_view GetPathExtension(std::u16string_view path);

}  // namespace korvan
