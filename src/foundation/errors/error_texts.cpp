/*
 * Keeps an error's texts in malloc blocks, each owned by one field. bSetErrorText joins its parts
 * in a new block and swaps that in; the line helpers, SetText and AppendText build on it.
 * ResizeText reallocates the block instead, so these fields must stay with malloc, realloc and
 * free.
 */
#include "foundation/errors/error_texts.h"

#include <cstdlib>
#include <utility>

#include "foundation/errors/error.h"
#include "foundation/text/plain_text.h"

namespace korvan {

bool bSetErrorText(char16_t*& field, std::initializer_list<std::u16string_view> parts) noexcept {
    size_t length = 0;
    for (std::u16string_view part : parts) length += part.size();
    // One unit more for the terminator: "ab", a line end and "c" make 5 characters in 12 bytes.
    auto* const text = static_cast<char16_t*>(std::malloc((length + 1) * sizeof(char16_t)));
    if (!text) return false;
    char16_t* end = text;
    for (std::u16string_view part : parts) end += part.copy(end, part.size());
    *end = 0;
    // The old block goes only after the copy, as a part may point into it.
    std::free(std::exchange(field, text));
    return true;
}

void FreeErrorText(char16_t*& field) noexcept { std::free(std::exchange(field, nullptr)); }

void AppendLine(char16_t*& field, std::u16string_view line) noexcept {
    const std::u16string_view old = TextView(field);
    if (!line.empty()) bSetErrorText(field, {old, old.empty() ? u"" : kErrorLineEnd, line});
}

void PrependLine(char16_t*& field, std::u16string_view line) noexcept {
    const std::u16string_view old = TextView(field);
    if (!line.empty()) bSetErrorText(field, {line, old.empty() ? u"" : kErrorLineEnd, old});
}

char16_t* CXError::DupText(char16_t** field, const char16_t* text) { return SetText(field, text); }

char16_t* CXError::ResizeText(char16_t** field, uint32_t length) {
    auto* const text = static_cast<char16_t*>(std::realloc(*field, (size_t{length} + 1) * sizeof(char16_t)));
    if (!text) return nullptr;
    // A fresh block has undefined content, so it is made an empty text first.
    if (!*field) text[0] = 0;
    text[length] = 0;
    return *field = text;
}

char16_t* CXError::SetText(char16_t** field, const char16_t* text) {
    // A null text or a failed allocation leaves the field null, whereas AppendText keeps the old
    // text on failure.
    if (text != *field && (!text || !bSetErrorText(*field, {text}))) FreeErrorText(*field);
    return *field;
}

char16_t* CXError::AppendText(char16_t** field, const char16_t* text) {
    return bSetErrorText(*field, {TextView(*field), TextView(text)}) ? *field : nullptr;
}

void CXError::FreeText(char16_t** field) { FreeErrorText(*field); }

}  // namespace korvan
