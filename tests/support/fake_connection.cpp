#include "support/fake_connection.h"

#include <utility>

namespace korvan {
namespace {

struct Provider {
    eDatabaseKind kind;
    IdentifierQuotes quotes = kDoubleQuotes;
};

Provider ProviderOf(eSqlDialect dialect) {
    switch (dialect) {
        case SQLD_ORACLE: return {DBK_ORACLE};
        case SQLD_SQLSERVER: return {DBK_SQLSERVER, kBrackets};
        case SQLD_ACCESS: return {DBK_JET, kBackticks};
        case SQLD_MYSQL: return {DBK_MYSQL, kBackticks};
        case SQLD_DB2: return {DBK_DB2};
        case SQLD_DFSQL: return {DBK_DFSQL};
        default: return {DBK_OTHER};
    }
}

}  // namespace

CFakeConnection::CFakeConnection(eSqlDialect dialect, runtime::ConnectionDefinition definition)
    : CConnection(u"fake", *runtime::pDescribeConnection(std::move(definition))) {
    const Provider provider = ProviderOf(dialect);
    SetTextCodePage(kSqlTextUtf16);
    SetSqlDialectFromKind(provider.kind, ODK_NOT_DETECTED);
    SetQuotes(provider.quotes);
    SetLikeTexts({u"%", u"_", u"[", u"]", u"[", u"]"});
}

bool CFakeConnection::bClose(CErrorState*) {
    open_ = false;
    return true;
}

bool CFakeConnection::bSend(char statement) {
    sent += statement;
    return refused.find(statement) == std::string::npos;
}

}  // namespace korvan
