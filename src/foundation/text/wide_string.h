// The driver's everyday owned text.
#pragma once

#include <algorithm>
#include <compare>
#include <concepts>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/text/format.h"
#include "foundation/text/plain_text.h"

namespace korvan {

/// A zero-terminated UTF-16 text on the driver's heap. Positions and counts beyond the end are cut to it, and an
/// argument may be part of the string itself. Running out of memory throws std::bad_alloc and keeps the text.
class CWideString {
public:
    CWideString() = default;
    CWideString(const char16_t* text) : text_(TextView(text)) {}
    CWideString(std::u16string_view text) : text_(text) {}
    CWideString(std::u16string text) : text_(std::move(text)) {}
    /// At most `limit` characters, stopping at a terminator.
    CWideString(const char16_t* text, size_t limit) : text_(TextView(text, limit)) {}
    /// From Windows-1252.
    explicit CWideString(std::string_view ansi) { AssignAnsi(ansi); }

    operator std::u16string_view() const noexcept { return text_; }
    std::u16string_view view() const noexcept { return text_; }
    /// The text as a buffer, for the operations of text_buffer.h.
    std::u16string& buffer() noexcept { return text_; }
    /// Zero-terminated, never null.
    const char16_t* pGetText() const noexcept { return text_.c_str(); }

    bool empty() const noexcept { return text_.empty(); }
    size_t size() const noexcept { return text_.size(); }
    /// The size as a signed number, to go with the positions that the searches answer.
    int nGetLength() const noexcept { return static_cast<int>(text_.size()); }
    /// 0 at and beyond the end.
    char16_t wGetAt(size_t position) const noexcept { return position < size() ? text_[position] : u'\0'; }
    auto begin() const noexcept { return text_.begin(); }
    auto end() const noexcept { return text_.end(); }

    void Empty() noexcept { text_.clear(); }
    void Assign(std::u16string_view text) { text_.assign(text); }
    /// Exactly `count` characters; a null text empties.
    void AssignN(const char16_t* text, size_t count) { Assign({text, text ? count : 0}); }
    void AssignMax(const char16_t* text, size_t limit) { Assign(TextView(text, limit)); }
    /// Character 0 empties.
    void AssignChar(char16_t character) { AssignMax(&character, 1); }
    void AssignAnsi(std::string_view ansi);

    void Append(std::u16string_view text) { text_.append(text); }
    /// `count` characters, of which the last may be a terminator and is then left out.
    void AppendN(const char16_t* text, size_t count);
    /// Character 0 appends nothing.
    void AppendChar(char16_t character) { AppendN(&character, 1); }

    /// Keeps the content that fits; new characters are 0.
    void Resize(size_t length) { text_.resize(length); }
    void Truncate(size_t length) { text_.resize(std::min(length, size())); }
    void Delete(size_t position, size_t count) { text_.erase(std::min(position, size()), count); }
    /// Removes trailing blanks, and no other white space.
    void TrimRight() { text_.erase(text_.find_last_not_of(u' ') + 1); }
    /// One character for one, by the host runtime's rules.
    void ToUpper();

    CWideString Mid(size_t position) const { return MidCount(position, size()); }
    CWideString MidCount(size_t position, size_t count) const {
        return view().substr(std::min(position, size()), count);
    }
    CWideString Left(size_t count) const { return MidCount(0, count); }
    CWideString Right(size_t count) const { return Mid(size() - std::min(count, size())); }
    CWideString Concat(std::u16string_view text) const;

    /// The searches answer a position or kNotFound.
    int nFind(std::u16string_view text, size_t from = 0) const { return nFindTextWide(view(), text, from); }
    int nFindChar(char16_t character, size_t from = 0) const { return korvan::nFindChar(view(), character, from); }
    int nFindLastDot() const;

    bool bEquals(std::u16string_view text) const noexcept { return view() == text; }
    /// Ignores case and accents, by the host runtime's rules. An empty string equals only an empty text.
    bool bEqualsNoCase(std::u16string_view text) const;

    /// Token number `index` (from 0). False, with `token` untouched, when the string is empty or has fewer tokens.
    bool bGetToken(size_t index, std::u16string_view separator, CWideString& token) const;
    bool bGetDotPart(size_t index, CWideString& part) const { return bGetToken(index, u".", part); }

    /// Replaces the text; see format.h.
    template <class... Args>
    void Format(std::u16string_view format, const Args&... arguments) {
        FormatV(format, {CFormatArgument(arguments)...});
    }
    void FormatV(std::u16string_view format, FormatArguments arguments) { text_ = FormatTextV(format, arguments); }

    template <std::convertible_to<std::u16string_view> Text>
    CWideString& operator+=(const Text& text) {
        Append(ViewOf(text));
        return *this;
    }
    CWideString& operator+=(char16_t character) {
        AppendChar(character);
        return *this;
    }

    template <std::convertible_to<std::u16string_view> Text>
    bool operator==(const Text& text) const noexcept {
        return bEquals(ViewOf(text));
    }
    /// Ordinal.
    template <std::convertible_to<std::u16string_view> Text>
    std::strong_ordering operator<=>(const Text& text) const noexcept {
        return view() <=> ViewOf(text);
    }

    template <class Tail>
    requires std::convertible_to<Tail, std::u16string_view> || std::same_as<Tail, char16_t>
    friend CWideString operator+(CWideString head, const Tail& tail) {
        head += tail;
        return head;
    }
    template <std::convertible_to<std::u16string_view> Head, std::same_as<CWideString> Tail>
    requires(!std::same_as<Head, CWideString>) friend CWideString operator+(const Head& head, const Tail& tail) {
        return CWideString(ViewOf(head)) + tail;
    }

private:
    static std::u16string_view ViewOf(const char16_t* text) noexcept { return TextView(text); }
    static std::u16string_view ViewOf(std::u16string_view text) noexcept { return text; }

    std::u16string text_;
};

template <class... Args>
CWideString ConstructFormattedString(std::u16string_view format, const Args&... arguments) {
    return FormatTextV(format, {CFormatArgument(arguments)...});
}

}  // namespace korvan
