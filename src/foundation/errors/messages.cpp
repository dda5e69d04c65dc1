#include "foundation/errors/messages.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/errors/message_table.h"
#include "foundation/runtime_services.h"
#include "foundation/text/wide_string.h"
#include "platform/win32.h"

namespace korvan {
namespace {

/// Only the low 16 bits of a number count.
const MessageRow* pFindRow(MessageId id) {
    const auto number = static_cast<uint16_t>(id);
    const auto table = GetMessageTable();
    const auto found = std::lower_bound(table.begin(), table.end(), number,
                                        [](const MessageRow& row, uint16_t wanted) { return row.number < wanted; });
    return found != table.end() && found->number == number ? &*found : nullptr;
}

/// Asks the host for at most `capacity` characters, and answers the length of its whole text.
int32_t nAskHost(MessageId id, int32_t capacity, std::u16string& text) {
    text.assign(static_cast<size_t>(capacity) + 1, u'\0');
    const int32_t length = gMessageCallback(static_cast<uint32_t>(id), text.data(), capacity);
    text.resize(std::clamp(length, 0, capacity));
    return length;
}

bool bGetHostMessage(MessageId id, CWideString& text) {
    constexpr int32_t kFirstCapacity = 256;
    if (!gMessageCallback) return false;
    std::u16string answer;
    const int32_t length = nAskHost(id, kFirstCapacity, answer);
    if (length > kFirstCapacity) nAskHost(id, length, answer);
    if (answer.empty()) return false;
    // A host that counts the terminator into the capacity leaves one in the last place.
    text.Assign(answer.c_str());
    return true;
}

bool bIsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

/// The text of one insert. `style` is what stood between its exclamation marks; it can only choose how a number looks.
std::u16string RenderInsert(const MessageArg& arg, std::u16string_view style) {
    // FormatMessageW fails on a result of more than 64 KB.
    constexpr size_t kMaxInsertLength = 7000;
    if (!arg.bIsNumber()) return std::u16string(arg.text().substr(0, kMaxInsertLength));

    constexpr size_t kMaxWidthDigits = 3;
    const char16_t conversion = style.empty() ? u'd' : style.back();
    const bool isUnsigned = conversion == u'x' || conversion == u'X' || conversion == u'u';
    std::u16string format = u"%";
    format += style.substr(0, std::min(style.find_first_not_of(u"0123456789"), kMaxWidthDigits));
    format += u"I64";
    format += isUnsigned ? conversion : u'd';
    // An HRESULT arrives with its sign, but is shown in 32 bits.
    const bool isNarrow = isUnsigned && arg.number() == static_cast<int32_t>(arg.number());
    return FormatTextV(format, {CFormatArgument(isNarrow ? static_cast<uint32_t>(arg.number()) : arg.number())});
}

/// A format in which every insert is a plain text, numbered in the order of its appearance.
struct PlainFormat {
    static constexpr size_t kMaxInserts = 99;

    std::u16string format;
    std::vector<std::u16string> inserts;

    PlainFormat(std::u16string_view source, const MessageArgs& args) {
        while (!source.empty()) {
            const bool isEscape = source.size() > 1 && source[0] == u'%';
            if (isEscape && bIsDigit(source[1]) && source[1] != u'0') {
                source.remove_prefix(1);
                TakeInsert(source, args);
            } else {
                const size_t length = isEscape ? 2 : 1;
                format += source.substr(0, length);
                source.remove_prefix(length);
            }
        }
    }

    void TakeInsert(std::u16string_view& source, const MessageArgs& args) {
        size_t number = 0;
        for (int digits = 0; digits < 2 && !source.empty() && bIsDigit(source[0]); ++digits) {
            number = number * 10 + (source[0] - u'0');
            source.remove_prefix(1);
        }
        std::u16string_view style;
        if (const size_t end = source.find(u'!', 1); source.starts_with(u'!') && end != source.npos) {
            style = source.substr(1, end - 1);
            source.remove_prefix(end + 1);
        }
        if (inserts.size() == kMaxInserts) return;
        inserts.push_back(RenderInsert(args.insert(number), style));
        format += FormatTextV(u"%%%u!s!", {CFormatArgument(static_cast<uint32_t>(inserts.size()))});
    }
};

}  // namespace

std::u16string_view MessageRow::TextIn(uint32_t language) const noexcept {
    switch (language) {
        case kLanguageSpanish: return spanish;
        case kLanguageFrench: return french;
        default: return english;
    }
}

bool bLookupMessage(MessageId id, CWideString& text, uint32_t language) {
    if (bGetHostMessage(id, text)) return true;
    const MessageRow* row = pFindRow(id);
    if (row) text.Assign(row->TextIn(language != 0 ? language : *gpLanguage));
    return row != nullptr;
}

bool bFormatMessage(MessageId id, CWideString& text, const MessageArgs& args) {
    CWideString format;
    return bLookupMessage(id, format) && nFormatMessageText(format, text, args) > 0;
}

uint32_t nFormatMessageText(std::u16string_view format, CWideString& text, const MessageArgs& args) {
    constexpr DWORD kFlags =
        FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_ARGUMENT_ARRAY;
    const PlainFormat plain(format, args);
    std::vector<DWORD_PTR> inserts;
    for (const std::u16string& insert : plain.inserts) inserts.push_back(reinterpret_cast<DWORD_PTR>(insert.c_str()));

    char16_t* result = nullptr;
    const DWORD length =
        FormatMessageW(kFlags, plain.format.c_str(), 0, 0, reinterpret_cast<char16_t*>(&result), 0, inserts.data());
    const std::unique_ptr<char16_t, decltype([](char16_t* memory) { LocalFree(memory); })> owner(result);
    text.AssignN(result, length);
    return length;
}

uint32_t nGetMessageText(MessageId id, char16_t* buffer, uint32_t capacity) {
    if (!buffer || capacity == 0) return 0;
    const auto room = static_cast<int32_t>(std::min<uint32_t>(capacity, INT32_MAX));
    int32_t length = gMessageCallback ? gMessageCallback(static_cast<uint32_t>(id), buffer, room) : 0;
    if (length <= 0) {
        const MessageRow* row = pFindRow(id);
        if (!row) return 0;
        length = static_cast<int32_t>(row->TextIn(*gpLanguage).copy(buffer, room));
    }
    // The host answers the length of its whole text, which may be more than the buffer took.
    length = std::min(length, room - 1);
    buffer[length] = 0;
    return length;
}

int32_t nGetMessageAttribute(MessageId id) {
    const MessageRow* row = pFindRow(id);
    return row ? row->kind : -1;
}

}  // namespace korvan
