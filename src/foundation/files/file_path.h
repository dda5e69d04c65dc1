// A path that can be made full, and long. One of ordinary length needs no allocation.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvan {

class CFilePath {
public:
    const char16_t* pGetText() const noexcept { return long_.empty() ? inline_ : long_.c_str(); }
    std::u16string_view view() const noexcept { return pGetText(); }

    void Clear() noexcept;
    /// Stores the text as it is. Like every text given here, it may be the path's own.
    void SetRawText(std::u16string_view text);

    /// Makes room for `length` characters and a terminator, and answers where they go. Text beyond that is cut.
    char16_t* Reserve(size_t length, bool directory);
    void SetLength(size_t length) noexcept;

    /// Stores the full form of `text`, with the long-path prefix where the system needs it. Empty when there is none.
    void SetFullPath(std::u16string_view text, bool directory);
    /// Makes the path that is held full.
    void Resolve(bool directory) { SetFullPath(view(), directory); }
    /// The full path of a file. A text that has none is stored as it is, and the answer is false.
    bool bSetPath(std::u16string_view text);

    bool bHasLongPathPrefix() const noexcept;
    /// C:\a becomes \\?\C:\a, and \\server\a becomes \\?\UNC\server\a.
    void nAddLongPathPrefix();

private:
    static constexpr size_t kMaxInlineLength = 260;

    char16_t inline_[kMaxInlineLength + 1] = {};
    /// When it is not empty, it holds the path instead.
    std::u16string long_;
};

}  // namespace korvan
