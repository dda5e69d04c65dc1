// How a connection writes the names of tables and columns.
#include <cstdint>

#include "sql/connection/connection.h"

namespace korvan {

void CConnection::SetQuotes(IdentifierQuotes quotes) {
    openingQuote_.Assign(quotes.opening);
    closingQuote_.Assign(quotes.closing);
}

IdentifierQuotes CConnection::GetQuotesForNames() const {
    // MySQL and MariaDB read double quotes as a text, in which a backslash would undo the doubling.
    return GetQuotes().empty() && (dialect_ == SQLD_MYSQL || backslashEscapes_) ? kBackticks : GetQuotes();
}

bool CConnection::bShouldQuoteIdentifier(std::u16string_view name) const {
    const IdentifierQuotes quotes = GetQuotes();
    const bool oracle = dialect_ == SQLD_ORACLE;
    if (quotes.empty()) {
        const IdentifierQuotes known = oracle ? kDoubleQuotes : GetQuotesForNames();
        return !name.empty() && !bIsWellFormedName(name, known, /*allowLink=*/oracle);
    }
    return oracle ? bNameNeedsQuoting(name) : !bIsAlreadyQuoted(name, quotes);
}

bool CConnection::bQuoteIdentifier(std::u16string_view name, CWideString& out, CErrorState* error) {
    if (!bIsOpen() && !bOpen(error)) {
        out.Empty();
        return false;
    }
    name = UpToZero(name);
    out = bShouldQuoteIdentifier(name) ? QuotedName(name, GetQuotesForNames()) : CWideString(name);
    return true;
}

uint32_t CConnection::nMaxIdentifierLength() const {
    constexpr uint32_t kMaxAccessIdentifier = 128;
    return bIsAccessFamily() ? kMaxAccessIdentifier : INT32_MAX;
}

}  // namespace korvan
