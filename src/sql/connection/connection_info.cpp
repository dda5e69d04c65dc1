// The lines that describe a connection in an error.
#include "foundation/text/code_pages.h"
#include "host/driver/driver.h"
#include "sql/connection/connection.h"
#include "sql/connection/keyword_text.h"

namespace korvan {
namespace {

/// Empty for a number that is not set.
CWideString NumberText(int32_t number) {
    return number == -1 ? CWideString() : ConstructFormattedString(u"%d", number);
}

CWideString CodePageText(uint32_t codePage) {
    if (codePage == kSqlTextUtf16) return u"UTF-16";
    return codePage == kCodePageUtf8 ? u"UTF-8" : NumberText(static_cast<int32_t>(codePage));
}

std::u16string_view LocationText(CursorLocation location) {
    switch (location) {
        case CursorLocation::Client: return u"Client";
        case CursorLocation::Server: return u"Server";
        default: return {};
    }
}

}  // namespace

void CConnection::AddConnectionInfo(CXError& error) {
    if (!gDriver) return;
    const auto addLine = [&](DiagnosticLabel label, const CWideString& value) {
        if (!value.empty()) error.AddInfo(gDriver->pGetLabel(label) + value);
    };
    // Both the provider and the data source may be whole connection strings.
    addLine(DiagnosticLabel::Provider, MaskPasswords(pGetProvider()));
    addLine(DiagnosticLabel::User, pGetUserName());
    addLine(DiagnosticLabel::DataSource, MaskPasswords(pGetDataSource()));
    addLine(DiagnosticLabel::Database, pGetDatabaseName());
    addLine(DiagnosticLabel::ConnectionTimeout, NumberText(settings_.connectionTimeout));
    addLine(DiagnosticLabel::CommandTimeout, NumberText(settings_.commandTimeout));
    addLine(DiagnosticLabel::LockTimeout, NumberText(settings_.lockTimeout));
    addLine(DiagnosticLabel::CursorLocation, LocationText(settings_.cursorLocation));
    addLine(DiagnosticLabel::Unicode, ConstructFormattedString(u"%d", settings_.unicodeSupport));
    addLine(DiagnosticLabel::HostCodePage, CodePageText(codePage_));
    addLine(DiagnosticLabel::ConnectionCodePage, CodePageText(textCodePage_));
    addLine(DiagnosticLabel::LockTag, settings_.recordLock);
}

}  // namespace korvan
