/*
 * Plays a database whose answers a test sets. Open hands out sessions that pass each statement to
 * Run, which records it and looks for a rule whose text occurs in it. Without a rule, a SELECT
 * reads the table it names from the scripted catalogue and any other statement reports one
 * affected row. Sessions hold no data of their own, so all those of a provider share its rules,
 * catalogue and record.
 */
#include "standins/ado/scripted/scripted_provider.h"

#include "standins/ado/backend/text.h"

namespace korvan::adostandin {
namespace {

using Rows = std::vector<std::vector<Value>>;

// Works on its own copy of the rows. Insert, Update and Delete leave that copy, the rules and the
// catalogue as they are, so a change made through a result is not seen by the next SELECT.
class CScriptedResult final : public CResult {
public:
    CScriptedResult(std::vector<ColumnInfo> columns, const Rows& rows, int64_t affectedRows = 0) : rows_(rows) {
        for (ColumnInfo& column : columns) column.writable = true;
        // A row that a test gave too few values is filled up with default ones, and surplus values
        // are cut off, so that every row matches the columns.
        for (std::vector<Value>& row : rows_) row.resize(columns.size());
        SetColumns(std::move(columns));
        affectedRows_ = affectedRows;
    }

    // An empty row marks the end, and further calls keep returning it.
    CRow Fetch() override { return next_ < rows_.size() ? CRow(rows_[next_++]) : CRow(); }
    CRow Insert(std::span<const FieldChange> changes) override { return Changed({}, changes); }
    CRow Update(const CRow& row, std::span<const FieldChange> changes) override { return Changed(row, changes); }
    void Delete(const CRow&) override {}

private:
    Rows rows_;
    size_t next_ = 0;
};

/// The name after the first FROM that a name follows, without its quotes.
std::string TableOfSelect(std::string_view sql) {
    constexpr std::string_view kFrom = " from ";
    // Positions found in the lowered text are used in `sql`, so ToLower must keep each byte in its
    // place.
    const std::string lower = ToLower(sql);
    for (size_t at = lower.find(kFrom); at != lower.npos; at = lower.find(kFrom, at + 1)) {
        const std::string_view rest = Trimmed(sql.substr(at + kFrom.size()));
        // A subquery has no name, so the search goes on inside it: `SELECT * FROM (SELECT a FROM
        // "My Table")` gives My Table.
        if (rest.empty() || rest.front() == '(') continue;
        // An unquoted name ends at the first space, comma, closing parenthesis or line break, so
        // `from orders, lines` gives orders.
        if (rest.find_first_of("\"`[") != 0) return std::string(rest.substr(0, rest.find_first_of(" ,)\r\n")));
        return Unquoted(rest.substr(0, nFindQuotationEnd(rest, 0, rest.front() == '[' ? ']' : rest.front())));
    }
    return {};
}

}  // namespace

class CScriptedProvider::CScriptedSession final : public CSession {
public:
    explicit CScriptedSession(CScriptedProvider& provider) : provider_(provider) {}

    std::unique_ptr<CResult> Execute(std::string_view sql, std::span<const Value> parameters, int64_t) override {
        return provider_.Run(sql, parameters);
    }
    // Transactions are accepted but have no effect; a rollback undoes nothing in the catalogue.
    void Begin(int) override {}
    void Commit(int) override {}
    void Rollback(int) override {}
    std::vector<ProviderLiteral> Literals() override { return provider_.literals; }
    std::vector<ProviderType> Types() override { return provider_.types; }
    CCatalogBackend* pGetCatalog() override { return &provider_.catalog; }

private:
    CScriptedProvider& provider_;
};

CScriptedProvider::CScriptedProvider(std::string_view name, std::string_view description)
    : literals{{ado::DBLITERAL_LIKE_PERCENT, "%"}, {ado::DBLITERAL_LIKE_UNDERSCORE, "_"}},
      registration_(name, *this, description) {}

// Adds to the literals, which hold only the two LIKE wildcards at first; a provider without this
// call names no quotes.
void CScriptedProvider::SetQuotes(std::string prefix, std::string suffix) {
    literals.push_back({ado::DBLITERAL_QUOTE, std::move(prefix)});
    literals.push_back({ado::DBLITERAL_QUOTE_SUFFIX, std::move(suffix)});
}

void CScriptedProvider::Answer(std::string_view sqlPart, std::vector<ColumnInfo> columns, Rows rows) {
    rules_.push_back({std::string(sqlPart), std::move(columns), std::move(rows)});
}

void CScriptedProvider::AnswerAffectedRows(std::string_view sqlPart, int64_t count) {
    rules_.push_back({.sqlPart = std::string(sqlPart), .affectedRows = count});
}

void CScriptedProvider::Refuse(std::string_view sqlPart, CProviderError error, int times) {
    rules_.push_back({.sqlPart = std::string(sqlPart), .error = std::move(error), .times = times});
}

std::vector<std::string> CScriptedProvider::SqlTexts() const {
    std::vector<std::string> texts;
    for (const SentStatement& statement : statements_) texts.push_back(statement.sql);
    return texts;
}

// Rules and the catalogue stay, so a test can set up first and then look only at what follows.
void CScriptedProvider::ForgetWhatWasSent() {
    statements_.clear();
    calls.ForgetCalls();
}

std::unique_ptr<CSession> CScriptedProvider::Open(const SessionOptions&) {
    if (!databaseExists) throw CProviderError(E_FAIL, "The database does not exist.", "08001");
    return std::make_unique<CScriptedSession>(*this);
}

void CScriptedProvider::CreateDatabase(const CConnectionString&) {
    // The exchange also makes the database exist, so that Open succeeds from here on.
    if (std::exchange(databaseExists, true)) throw CProviderError(E_FAIL, "The database already exists.");
}

std::unique_ptr<CResult> CScriptedProvider::Run(std::string_view sql, std::span<const Value> parameters) {
    // Recorded before the rules are tried, so that refused statements are listed too.
    statements_.push_back({std::string(sql), {parameters.begin(), parameters.end()}});
    // The latest rule is tried first. After Refuse with `times` 1, one matching statement fails
    // and the next falls through to the rules added earlier, or to the catalogue.
    for (auto rule = rules_.rbegin(); rule != rules_.rend(); ++rule) {
        // The search respects case, and an empty sqlPart matches every statement.
        if (rule->times == 0 || sql.find(rule->sqlPart) == sql.npos) continue;
        --rule->times;
        if (rule->error) throw *rule->error;
        return std::make_unique<CScriptedResult>(rule->columns, rule->rows, rule->affectedRows);
    }
    if (!ToLower(Trimmed(sql)).starts_with("select"))
        return std::make_unique<CScriptedResult>(std::vector<ColumnInfo>(), Rows(), 1);
    // If no table name is found, or the catalogue lacks it, this throws kDbNoTable, as a real
    // database would refuse the statement.
    const ScriptedTable& table = catalog.table(TableOfSelect(sql));
    // A query with exactly this condition asks just for the columns, so it gets them without rows.
    return std::make_unique<CScriptedResult>(table.columns, sql.find("WHERE 0=1") == sql.npos ? table.rows : Rows());
}

}  // namespace korvan::adostandin
