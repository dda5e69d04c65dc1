/*
 * Holds one SQL text in a primary form, UTF-16 or code page bytes, and converts it to the other on
 * request. Appends go straight to the primary form, while edits inside the text pass through
 * ChangeWideForm and work in UTF-16. A change empties the other form, which is how the readers
 * know to make it anew.
 */
#include "sql/query/sql_text_buffer.h"

#include <utility>

#include "foundation/text/code_pages.h"
#include "sql/dialects/identifiers.h"

namespace korvan {
namespace {

/// Room for most statements, which then grow in place.
constexpr size_t kUsualStatementLength = 256;

}  // namespace

// The code page of `bytes_` in either mode, whether they are the text itself or only made from it.
uint32_t CSqlTextBuffer::nGetByteCodePage() const {
    return bIsWide() || codePage_ == kSqlTextNoCodePage ? secondaryCodePage_ : codePage_;
}

std::u16string_view CSqlTextBuffer::pGetWideText() const {
    if (!bIsWide() && wide_.empty()) AppendCodePageAsWide(wide_, bytes_, nGetByteCodePage());
    return wide_;
}

std::string_view CSqlTextBuffer::pGetCodePageText() const {
    if (bIsWide() && bytes_.empty()) AppendWideAsCodePage(bytes_, wide_, nGetByteCodePage());
    return bytes_;
}

char16_t CSqlTextBuffer::wCharAt(size_t position) const {
    const std::u16string_view text = pGetWideText();
    return position < text.size() ? text[position] : u'\0';
}

void CSqlTextBuffer::AppendWideText(std::u16string_view text) {
    if (text.empty()) return;
    if (bIsWide()) {
        if (wide_.empty()) wide_.reserve(kUsualStatementLength);
        wide_ += text;
        bytes_.clear();
    } else {
        AppendWideAsCodePage(bytes_, text, nGetByteCodePage());
        wide_.clear();
    }
}

void CSqlTextBuffer::AppendCodePageText(std::string_view bytes, uint32_t codePage) {
    if (bytes.empty()) return;
    if (codePage == kSqlTextNoCodePage || codePage == kSqlTextUtf16) codePage = secondaryCodePage_;
    // Bytes already in the buffer's own code page are appended as they are; others go through
    // UTF-16.
    if (bIsWide() || codePage != nGetByteCodePage()) return AppendWideText(CodePageToWide(codePage, bytes));
    bytes_ += bytes;
    wide_.clear();
}

void CSqlTextBuffer::AppendInt(int32_t value, int width) {
    CWideTextBuffer digits;
    // The qualifier is needed, as the member of the same name hides the free function.
    korvan::AppendInt(digits, value, width);
    AppendWideText(digits);
}

void CSqlTextBuffer::AppendInt64(int64_t value) {
    CWideTextBuffer digits;
    korvan::AppendInt64(digits, value);
    AppendWideText(digits);
}

void CSqlTextBuffer::CopySqlText(const CSqlTextBuffer& source) {
    if (source.bIsWide()) {
        AppendWideText(source.wide_);
    } else {
        AppendCodePageText(source.bytes_, source.nGetByteCodePage());
    }
}

void CSqlTextBuffer::AppendLiteral(const CSqlTextBuffer& literal) {
    // For an empty text the position wraps to the largest value and wCharAt answers 0, so no blank
    // is added. After 'a', a literal 'b' would without the blank read as 'a''b', a single string.
    const char16_t last = wCharAt(size() - 1);
    if (last == u'-' || last == u'\'' || bIsNameCharacter(last)) AppendWideText(u" ");
    CopySqlText(literal);
}

template <class Change>
void CSqlTextBuffer::ChangeWideForm(Change change) {
    // Called to fill `wide_`, which may still be empty in code page mode.
    pGetWideText();
    change(wide_);
    if (bIsWide()) {
        bytes_.clear();
    } else {
        // The edited UTF-16 is dropped once converted, so that a later read shows what the bytes
        // really hold.
        bytes_ = WideToCodePage(nGetByteCodePage(), std::exchange(wide_, {}));
    }
}

void CSqlTextBuffer::PrependWideText(std::u16string_view text) {
    ChangeWideForm([&](CWideTextBuffer& wide) { wide.insert(0, text); });
}

void CSqlTextBuffer::ReplaceCharWithText(char16_t character, std::u16string_view replacement, size_t from) {
    if (character == 0) return;
    ChangeWideForm([&](CWideTextBuffer& wide) {
        CWideTextBuffer replaced;
        for (size_t i = 0; i < wide.size(); ++i) {
            if (i >= from && wide[i] == character) {
                replaced += replacement;
            } else {
                replaced += wide[i];
            }
        }
        wide = std::move(replaced);
    });
}

void CSqlTextBuffer::Assign(std::u16string_view text) {
    ChangeWideForm([&](CWideTextBuffer& wide) { wide = text; });
}

void CSqlTextBuffer::Replace(size_t position, size_t count, std::u16string_view text) {
    ChangeWideForm([&](CWideTextBuffer& wide) { wide.replace(position, count, text); });
}

void CSqlTextBuffer::Delete(size_t position, size_t count) {
    if (position < size()) ChangeWideForm([&](CWideTextBuffer& wide) { wide.erase(position, count); });
}

// Both forms must go: in UTF-16 mode, bytes left behind would pass for up to date.
void CSqlTextBuffer::Clear() {
    bytes_.clear();
    wide_.clear();
}

}  // namespace korvan
