#include "standins/ado/backend/connection_string.h"

#include <algorithm>

#include "standins/ado/backend/provider_error.h"
#include "standins/ado/backend/text.h"

namespace korvan::adostandin {
namespace {

[[noreturn]] void ThrowMalformed() { throw CProviderError(E_FAIL, "The connection string is malformed.", "01S00"); }

/// Takes a value off the front of `text`, up to its semicolon.
std::string TakeValue(std::string_view& text) {
    if (text.empty() || std::string_view("'\"{").find(text.front()) == text.npos) {
        const std::string_view value = text.substr(0, text.find(';'));
        text.remove_prefix(value.size());
        return std::string(Trimmed(value));
    }
    const size_t end = nFindQuotationEnd(text, 0, text.front() == '{' ? '}' : text.front());
    if (end == text.npos) ThrowMalformed();
    std::string value = Unquoted(text.substr(0, end));
    text = Trimmed(text.substr(end));
    if (!text.empty() && text.front() != ';') ThrowMalformed();
    return value;
}

}  // namespace

CConnectionString::CConnectionString(std::string_view text) {
    if (text.find('\0') != text.npos) ThrowMalformed();
    while (!(text = Trimmed(text)).empty()) {
        if (text.front() == ';') {
            text.remove_prefix(1);
            continue;
        }
        const size_t equals = text.find_first_of("=;");
        if (equals == text.npos || text[equals] != '=') ThrowMalformed();
        const std::string_view keyword = Trimmed(text.substr(0, equals));
        text = Trimmed(text.substr(equals + 1));
        Set(keyword, TakeValue(text));
    }
}

const std::string* CConnectionString::pFind(std::string_view keyword) const {
    for (const Pair& pair : pairs_) {
        if (bEqualsNoCase(pair.keyword, keyword)) return &pair.value;
    }
    return nullptr;
}

void CConnectionString::Set(std::string_view keyword, std::string_view value) {
    Pair added{std::string(keyword), std::string(value)};
    std::erase_if(pairs_, [&](const Pair& pair) { return bEqualsNoCase(pair.keyword, added.keyword); });
    pairs_.push_back(std::move(added));
}

}  // namespace korvan::adostandin
