// A connection without a data source, for tests of what is written for a dialect.
#pragma once

#include <string>
#include <string_view>

#include "sql/connection/connection.h"
#include "standins/runtime/connection_description.h"

namespace korvan {

/// It starts open, with the quotes and LIKE texts that the usual provider of its dialect reports. Hold it in a Ref.
class CFakeConnection : public CConnection {
public:
    explicit CFakeConnection(eSqlDialect dialect = SQLD_GENERIC, runtime::ConnectionDefinition definition = {});

    using CConnection::SetBackslashEscapes;
    using CConnection::SetQuotes;
    using CConnection::SetTextCodePage;

    bool bOpen(CErrorState*) override { return open_ = open_ || canOpen; }
    bool bIsOpen() const override { return open_; }
    bool bClose(CErrorState*) override;
    bool bIsAccessFamily() const override { return nGetDialect() == SQLD_ACCESS; }
    bool bExecuteBegin(CErrorState*) override { return bSend('B'); }
    bool bExecuteCommit(CErrorState*) override { return bSend('C'); }
    bool bExecuteRollback(CErrorState*) override { return bSend('R'); }

    bool canOpen = true;
    /// One letter for each begin, commit and rollback that was sent.
    std::string sent;
    /// The letters of those that fail.
    std::string refused;

private:
    bool bSend(char statement);

    bool open_ = true;
};

}  // namespace korvan
