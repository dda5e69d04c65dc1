#include "foundation/text/plain_text.h"

#include <algorithm>

namespace korvan {
namespace {

constexpr std::u16string_view kWhiteSpace =
    u" \t\n\v\f\r\x0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029"
    u"\u202F\u205F\u3000";

template <class Char>
size_t nCopyText(std::span<Char> out, std::basic_string_view<Char> text) {
    if (out.empty()) return 0;
    const size_t count = std::min(text.size(), out.size() - 1);
    std::char_traits<Char>::move(out.data(), text.data(), count);
    out[count] = 0;
    return count;
}

template <class View>
int nFindIn(View text, View wanted, size_t from) {
    const size_t position = text.empty() ? View::npos : text.find(wanted, from);
    return position == View::npos ? kNotFound : static_cast<int>(position);
}

int nFoldAscii(char16_t character) { return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character; }

}  // namespace

size_t nCopyWideText(std::span<char16_t> out, std::u16string_view text) { return nCopyText(out, text); }

size_t nCopyAnsiText(std::span<char> out, std::string_view text) { return nCopyText(out, text); }

size_t nAppendWideText(std::span<char16_t> buffer, std::u16string_view text) {
    return nCopyText(buffer.subspan(nTextLengthMax(buffer.data(), buffer.size())), text);
}

bool bIsWhiteSpace(char16_t character) { return kWhiteSpace.find(character) != kWhiteSpace.npos; }

std::u16string_view TrimLeftSpacesWide(std::u16string_view text) {
    return text.substr(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
}

std::u16string_view TrimRightSpacesWide(std::u16string_view text) {
    return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

int nFindTextWide(std::u16string_view text, std::u16string_view wanted, size_t from) {
    return nFindIn(text, wanted, from);
}

int nFindTextAnsi(std::string_view text, std::string_view wanted, size_t from) { return nFindIn(text, wanted, from); }

bool bFindToken(std::u16string_view text, size_t index, std::u16string_view separator, std::u16string_view& token) {
    const auto nextSeparator = [&] { return separator.empty() ? text.npos : text.find(separator); };
    for (; index > 0; --index) {
        const size_t position = nextSeparator();
        if (position == text.npos) return false;
        text.remove_prefix(position + separator.size());
    }
    token = text.substr(0, nextSeparator());
    return true;
}

bool bContainsAsciiNoCase(std::u16string_view text, std::u16string_view wanted) {
    const auto same = [](char16_t a, char16_t b) { return nFoldAscii(a) == nFoldAscii(b); };
    return wanted.empty() || std::search(text.begin(), text.end(), wanted.begin(), wanted.end(), same) != text.end();
}

int nCompareStringsNoCase(std::u16string_view a, std::u16string_view b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (const int difference = nFoldAscii(a[i]) - nFoldAscii(b[i])) return difference;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

}  // namespace korvan
