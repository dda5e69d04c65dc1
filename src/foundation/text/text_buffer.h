// The growable buffers in which SQL text, keys and diagnostic dumps are assembled.
//
// They are the standard strings: always terminated, growing geometrically, and unchanged when std::bad_alloc is
// thrown. They are searched with the operations of plain_text.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/text/plain_text.h"

namespace korvan {

using CWideTextBuffer = std::u16string;
/// Text in a code page or in UTF-8.
using CByteTextBuffer = std::string;

/// Appends `count` characters that came from outside: nothing for a null text or a count below 1.
template <class Char>
void AppendToBuffer(std::basic_string<Char>& buffer, const Char* text, int64_t count) {
    if (text && count > 0) buffer.append(text, static_cast<size_t>(count));
}

/// These three append nothing when the text cannot be converted.
void AppendWideAsCodePage(CByteTextBuffer& buffer, std::u16string_view text, uint32_t codePage);
void AppendCodePageAsUtf8(CByteTextBuffer& buffer, std::string_view bytes, uint32_t codePage);
void AppendCodePageAsWide(CWideTextBuffer& buffer, std::string_view bytes, uint32_t codePage);

inline constexpr int kNoWidth = -1;

/// Appends the decimal digits. With a width, a value of at least 1 takes exactly that many characters: zeros in front,
/// or its leading digits only. Zero and negative values are never padded.
template <class Char>
void AppendInt(std::basic_string<Char>& buffer, int32_t value, int width = kNoWidth);

template <class Char>
void AppendInt64(std::basic_string<Char>& buffer, int64_t value);

/// Appends the eight bits, the most significant first.
void AppendBitsWide(CWideTextBuffer& buffer, uint8_t byte);

template <class Char>
void PadLeftZeros(std::basic_string<Char>& digits, size_t width) {
    if (width > digits.size()) digits.insert(0, width - digits.size(), Char('0'));
}

/// Builds a list with a comma before every item but the first.
class CTextJoiner {
public:
    /// An empty item counts too.
    void AddJoinedItem(std::u16string_view item) {
        if (count_ != 0) text_ += u',';
        text_ += item;
        ++count_;
    }

    const CWideTextBuffer& text() const { return text_; }
    uint32_t nGetCount() const { return count_; }

private:
    CWideTextBuffer text_;
    uint32_t count_ = 0;
};

}  // namespace korvan
