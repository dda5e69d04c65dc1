// A provider without a database, for the families that have no server here: it records what it is sent and answers as
// a test tells it to.
//
//     CScriptedProvider server("SQLOLEDB");
//     server.SetQuotes("[", "]");
//     server.catalog.tables.push_back({"orders", {{"id", ado::adInteger}}, {{Value::Integer(7)}}});
//     server.Answer("COUNT(*)", {{"", ado::adInteger}}, {{Value::Integer(1)}});
//     server.calls.Fail("Recordset.Update", ScriptedFailure(ado::kDbIntegrityViolation));
//     ...
//     EXPECT_EQ(server.SqlTexts(), ...);
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standins/ado/scripted/call_script.h"
#include "standins/ado/scripted/scripted_catalog.h"

namespace korvan::adostandin {

struct SentStatement {
    std::string sql;
    std::vector<Value> parameters;
};

/// Serves the provider name while it lives, which must be longer than the connections to it.
///
/// A statement gets the answer of the latest rule whose text it contains. Without one, a SELECT gets all columns and
/// rows of the catalogue's table that is named after its first FROM, whatever else it says, but no rows for "WHERE
/// 0=1"; any other statement affects one row. Every result takes writes, which change nothing but itself.
class CScriptedProvider : private CBackend {
public:
    explicit CScriptedProvider(std::string_view name, std::string_view description = {});

    CCallScript calls;
    CScriptedCatalog catalog;
    /// What OpenSchema answers. At first these are the LIKE wildcards alone, and no types.
    std::vector<ProviderLiteral> literals;
    std::vector<ProviderType> types;
    /// While it does not, Open fails with E_FAIL. Catalog.Create makes it.
    bool databaseExists = true;

    /// Adds the quotes for names to the literals.
    void SetQuotes(std::string prefix, std::string suffix);

    void Answer(std::string_view sqlPart, std::vector<ColumnInfo> columns, std::vector<std::vector<Value>> rows = {});
    void AnswerAffectedRows(std::string_view sqlPart, int64_t count);
    /// Once it has failed `times` statements, the rule is passed over.
    void Refuse(std::string_view sqlPart, CProviderError error = ScriptedFailure(ado::kDbErrorsInCommand),
                int times = kAlways);

    /// What reached the provider to be run, refused statements included.
    const std::vector<SentStatement>& statements() const { return statements_; }
    std::vector<std::string> SqlTexts() const;
    /// Forgets the statements and the calls so far.
    void ForgetWhatWasSent();

private:
    class CScriptedSession;

    struct Rule {
        std::string sqlPart;
        std::vector<ColumnInfo> columns;
        std::vector<std::vector<Value>> rows;
        int64_t affectedRows = 0;
        std::optional<CProviderError> error;
        int times = kAlways;
    };

    std::unique_ptr<CSession> Open(const SessionOptions& options) override;
    void CreateDatabase(const CConnectionString& connectionString) override;
    std::unique_ptr<CResult> Run(std::string_view sql, std::span<const Value> parameters);

    std::vector<Rule> rules_;
    std::vector<SentStatement> statements_;
    CBackendRegistration registration_;
};

}  // namespace korvan::adostandin
