// One SQL text while it is written or rewritten.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/text/text_buffer.h"

namespace korvan {

// In the place of a code page.
inline constexpr uint32_t kSqlTextUtf16 = 0xFFFFFFFE;
inline constexpr uint32_t kSqlTextNoCodePage = 0xFFFFFFFF;

/// The text is held either in UTF-16 or in a code page; the other form is made when it is asked for. Positions and
/// counts are those of the UTF-16 form in both modes. CConnection::NewTextBuffer makes one for a connection.
class CSqlTextBuffer {
public:
    CSqlTextBuffer() = default;
    /// `secondaryCodePage` is that of the host's 8-bit texts. It stands in for a `codePage` of kSqlTextNoCodePage.
    CSqlTextBuffer(uint32_t codePage, uint32_t secondaryCodePage)
        : codePage_(codePage), secondaryCodePage_(secondaryCodePage) {}

    uint32_t nGetCodePage() const { return codePage_; }
    bool bIsWide() const { return codePage_ == kSqlTextUtf16; }
    bool empty() const { return bIsWide() ? wide_.empty() : bytes_.empty(); }
    size_t size() const { return pGetWideText().size(); }

    /// Both forms are followed by a terminator, and stay valid until the text changes.
    std::u16string_view pGetWideText() const;
    std::string_view pGetCodePageText() const;

    /// 0 at and beyond the end.
    char16_t wCharAt(size_t position) const;
    bool bIsBlankAt(size_t position) const { return wCharAt(position) == u' '; }
    /// The searches answer a position or kNotFound.
    int nFindQuote(size_t from) const { return nFindQuoteWide(pGetWideText(), from); }
    /// The word ESCAPE, in upper case only.
    int nFindEscape(size_t from) const { return nFindTextWide(pGetWideText(), u"ESCAPE", from); }

    void AppendWideText(std::u16string_view text);
    /// By default the bytes are in the secondary code page.
    void AppendCodePageText(std::string_view bytes, uint32_t codePage = kSqlTextNoCodePage);
    void AppendInt(int32_t value, int width = kNoWidth);
    void AppendInt64(int64_t value);
    /// Appends another text.
    void CopySqlText(const CSqlTextBuffer& source);
    /// The same for a literal, with a blank in front where it would otherwise join what precedes it: "-" and "-5" would
    /// start a comment.
    void AppendLiteral(const CSqlTextBuffer& literal);
    void PrependWideText(std::u16string_view text);

    /// Replaces each `character` at or after `from`, but none that a replacement brought in. Character 0 is never
    /// found.
    void ReplaceCharWithText(char16_t character, std::u16string_view replacement, size_t from = 0);
    void Assign(std::u16string_view text);
    /// Replaces `count` characters from `position` on, which must not lie beyond the end.
    void Replace(size_t position, size_t count, std::u16string_view text);
    void Truncate(size_t position) { Delete(position, std::u16string_view::npos); }
    /// What lies beyond the end is ignored.
    void Delete(size_t position, size_t count);
    void Clear();

private:
    uint32_t nGetByteCodePage() const;
    template <class Change>
    void ChangeWideForm(Change change);

    uint32_t codePage_ = kSqlTextUtf16;
    uint32_t secondaryCodePage_ = 0;
    // The form that is not the primary one is up to date unless it is empty.
    mutable CByteTextBuffer bytes_;
    mutable CWideTextBuffer wide_;
};

}  // namespace korvan
