#include "standins/ado/odbc/session.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ranges>
#include <utility>

#include "standins/ado/backend/text.h"
#include "standins/ado/odbc/column_types.h"
#include "standins/ado/odbc/result.h"
#include "standins/ado/odbc/sql_scanner.h"
#include "standins/ado/odbc/sqlite_values.h"

namespace korvan::adostandin {
namespace {

constexpr std::string_view kDeadlockState = "40001";

/// Counts the statements, of all sessions, that may have changed a schema.
std::atomic<uint64_t> schemaChanges = 0;

using StatementKind = COdbcSession::StatementKind;

StatementKind KindOfStatement(std::string_view sql, Product product) {
    const SqlToken first = CSqlScanner(sql, product).token();
    if (first.bIsOneOf({"SELECT", "WITH", "INSERT", "UPDATE", "DELETE", "SHOW", "PRAGMA"})) return StatementKind::Data;
    return first.bIsOneOf({"BEGIN", "START", "COMMIT", "END", "ROLLBACK", "ABORT", "SAVEPOINT", "RELEASE"})
               ? StatementKind::TransactionControl
               : StatementKind::Other;
}

/// None when the text cannot be split with certainty.
std::optional<size_t> nCountMarkers(std::string_view sql, Product product) {
    size_t count = 0;
    CSqlScanner scanner(sql, product);
    for (; !scanner.token().bIsLast(); scanner.Advance()) count += scanner.token().bIs('?') ? 1 : 0;
    return scanner.token().kind == SqlToken::Kind::End ? std::optional(count) : std::nullopt;
}

bool bCanEndWithLimit(std::string_view sqliteQuery) {
    CSqlScanner scanner(sqliteQuery, Product::Sqlite);
    while (!scanner.token().bIsLast() && !scanner.token().bIsOneOf({"LIMIT", "VALUES"}) && !scanner.token().bIs(';'))
        scanner.Advance();
    return scanner.token().kind == SqlToken::Kind::End;
}

std::string SavepointOf(int level) { return "SAVEPOINT kv_level_" + std::to_string(level); }

/// How long we trust that no other process has changed a schema.
constexpr std::chrono::microseconds kSchemaLifetime = std::chrono::seconds(1);
/// The same where the database can be asked cheaply.
constexpr std::chrono::microseconds kSchemaVersionLifetime{500};

/// Whether the clock has entered another period of that length since `period` was noted, which it is again.
bool bEntersNewPeriod(int64_t& period, std::chrono::microseconds length) {
    const int64_t now = std::chrono::steady_clock::now().time_since_epoch() / length;
    return std::exchange(period, now) != now;
}

/// A time of day is a moment on Automation's day zero. MariaDB finds it equal to a TIME only as "0 days and
/// that time", so that is what a condition gets.
std::vector<Value> WithComparableTimes(std::string_view sql, std::span<const Value> parameters) {
    std::vector<Value> result(parameters.begin(), parameters.end());
    bool inCondition = false;
    auto parameter = result.begin();
    for (CSqlScanner scanner(sql, Product::MariaDb); parameter != result.end() && !scanner.token().bIsLast();
         scanner.Advance()) {
        if (scanner.token().bIsOneOf({"WHERE", "HAVING", "SET"})) inCondition = !scanner.token().bIsOneOf({"SET"});
        if (!scanner.token().bIs('?')) continue;
        if (inCondition && parameter->kind == ValueKind::Moment && parameter->data.starts_with(kDayZero)) {
            parameter->data.replace(0, kDayZero.size(), "0 ");
        }
        ++parameter;
    }
    return result;
}

}  // namespace

COdbcSession::COdbcSession(const std::string& odbcString, const SessionOptions& options)
    : connection_(environment_, odbcString, options.connectionTimeout),
      traits_(TraitsOf(connection_.Info(SQL_DBMS_NAME))),
      statements_(connection_) {
    if (traits_.product == Product::Sqlite) RunUnguarded("PRAGMA foreign_keys = ON");
    if (options.readOnly) RunUnguarded(traits_.readOnlySql);
    if (options.commandTimeout) {
        const int64_t milliseconds = *options.commandTimeout == 0 ? INT32_MAX : int64_t{*options.commandTimeout} * 1000;
        RunUnguarded(std::string(traits_.timeoutSql[0]) + std::to_string(std::min<int64_t>(milliseconds, INT32_MAX)) +
                     std::string(traits_.timeoutSql[1]));
    }
}

COdbcSession::~COdbcSession() = default;

std::unique_ptr<CResult> COdbcSession::Execute(std::string_view sql, std::span<const Value> parameters,
                                               int64_t maxRows) {
    // A row limit would make MariaDB's driver change the text, and would spare PostgreSQL's nothing.
    if (traits_.product != Product::Sqlite) {
        std::vector<Value> rewritten;
        if (traits_.product == Product::MariaDb) parameters = rewritten = WithComparableTimes(sql, parameters);
        const std::vector<ValueView> values(parameters.begin(), parameters.end());
        const Preparation preparation =
            traits_.preparesTypedParameters ? Preparation::WithParameters : Preparation::Never;
        return std::make_unique<COdbcResult>(*this, Run(sql, values, preparation), sql);
    }

    const bool isQuery = CSqlScanner(sql, Product::Sqlite).token().bIsOneOf({"SELECT"});
    if (isQuery) WatchSqliteSchema();
    const TableFinder findTable = [this](std::string_view name) { return pGetTable({}, name); };
    SqliteStatement translated = ToSqliteStatement(sql, parameters, findTable);
    const std::string_view sqliteText = translated.rewritten ? std::string_view(*translated.rewritten) : sql;
    if (!isQuery) return std::make_unique<COdbcResult>(*this, Run(sqliteText, translated.parameters), sql);
    // At ODBC's own row limit the driver leaves the query half run, and with it the whole file locked.
    std::optional<std::string> limited;
    if (maxRows > 0 && bCanEndWithLimit(sql)) limited = std::string(sqliteText) + "\nLIMIT " + std::to_string(maxRows);
    const std::string_view query = limited ? std::string_view(*limited) : sqliteText;
    const std::shared_ptr<const SelectWithExactReals> exact = exactReals_.Get(query, [&](std::string_view text) {
        std::optional<SelectWithExactReals> answer = WithExactReals(text, findTable);
        return answer ? std::make_shared<const SelectWithExactReals>(std::move(*answer)) : nullptr;
    });
    // Other parameters than markers are refused as the query stands, which repeating them would hide.
    if (exact && exact->markers == translated.parameters.size()) {
        // Mostly the added columns repeat no marker, and the query's own parameters serve as they stand.
        const bool asGiven =
            std::ranges::equal(exact->parameters, std::views::iota(size_t{0}, translated.parameters.size()));
        std::vector<ValueView> repeated;
        if (!asGiven) {
            repeated.reserve(exact->parameters.size());
            for (const size_t parameter : exact->parameters) repeated.push_back(translated.parameters.at(parameter));
        }
        try {
            auto statement = RunAs(StatementKind::Data, exact->sql, asGiven ? translated.parameters : repeated);
            return std::make_unique<COdbcResult>(*this, std::move(statement), sql, exact->exact, exact->added);
        } catch (const CProviderError& error) {
            // The query was read wrongly; as it stands, it can still run, or fail for its own reasons. A failure that
            // the added columns cannot cause, such as a lock, is the query's own.
            if (error.result() != ado::kDbErrorsInCommand) throw;
        }
    }
    return std::make_unique<COdbcResult>(*this, RunAs(StatementKind::Data, query, translated.parameters), sql);
}

CStatementLease COdbcSession::Run(std::string_view sql, std::span<const ValueView> parameters,
                                  Preparation preparation) {
    return RunAs(KindOfStatement(sql, traits_.product), sql, parameters, preparation);
}

CStatementLease COdbcSession::RunAs(StatementKind kind, std::string_view sql, std::span<const ValueView> parameters,
                                    Preparation preparation) {
    // PostgreSQL's driver can do this itself, but then loses the savepoints of nested transactions.
    const bool guarded = level_ > 0 && traits_.failureAbortsTransaction && kind != StatementKind::TransactionControl;
    nGetSchemaStamp();
    if (guarded) RunUnguarded("SAVEPOINT kv_statement");
    CStatementLease statement;
    try {
        statement = RunUnguarded(sql, parameters, preparation);
    } catch (const CProviderError& error) {
        if (kind != StatementKind::Data) NoteSchemaChange();
        if (guarded) {
            UndoFailedStatement();
        } else if (level_ > 0 && error.records().front().sqlState == kDeadlockState) {
            transactionLost_ = true;
        }
        throw;
    }
    if (kind != StatementKind::Data) NoteSchemaChange();
    if (guarded) RunUnguarded("RELEASE SAVEPOINT kv_statement");
    return statement;
}

CStatementLease COdbcSession::RunUnguarded(std::string_view sql, std::span<const ValueView> parameters,
                                           Preparation preparation) {
    if (broken_) throw CProviderError(E_FAIL, "The connection is broken; it must be closed.", "08S01");
    const bool direct =
        preparation == Preparation::Never || (parameters.empty() && preparation == Preparation::WithParameters);
    CStatementLease statement = statements_.Take(direct ? std::string_view() : sql);
    statement->reusable = false;
    if (direct) {
        statement->ExecuteDirect(sql, parameters,
                                 parameters.empty() ? std::nullopt : nCountMarkers(sql, traits_.product));
    } else {
        statement->Execute(parameters);
    }
    statement->reusable = true;
    return statement;
}

void COdbcSession::UndoFailedStatement() {
    try {
        RunUnguarded("ROLLBACK TO SAVEPOINT kv_statement");
        RunUnguarded("RELEASE SAVEPOINT kv_statement");
    } catch (const CProviderError&) {
        transactionLost_ = true;
    }
}

std::vector<CRow> COdbcSession::Query(std::string_view sql, std::initializer_list<ValueView> parameters) {
    return Run(sql, {parameters.begin(), parameters.size()})->FetchTexts();
}

void COdbcSession::Begin(int level) {
    if (level == 1) {
        connection_.SetAutoCommit(false);
    } else {
        RunUnguarded(SavepointOf(level));
    }
    level_ = level;
}

void COdbcSession::Commit(int level) {
    if (transactionLost_) {
        throw CProviderError(E_FAIL, "The database has given up the transaction; it must be rolled back.", "40000");
    }
    if (level > 1) {
        RunUnguarded("RELEASE " + SavepointOf(level));
        level_ = level - 1;
        return;
    }
    // PostgreSQL would answer the commit of an aborted transaction with a rollback, and no error.
    if (traits_.failureAbortsTransaction) RunUnguarded("SELECT 1");
    try {
        connection_.EndTransaction(SQL_COMMIT);
    } catch (const CProviderError&) {
        // Only SQLite keeps a transaction whose commit has failed.
        transactionLost_ = traits_.product != Product::Sqlite;
        throw;
    }
    LeaveTransaction();
}

void COdbcSession::Rollback(int level) {
    if (transactionChangedSchema_) NoteSchemaChange();
    level_ = level - 1;
    try {
        if (level == 1) {
            connection_.EndTransaction(SQL_ROLLBACK);
        } else {
            RunUnguarded("ROLLBACK TO " + SavepointOf(level));
            RunUnguarded("RELEASE " + SavepointOf(level));
        }
    } catch (const CProviderError&) {
        // At the outermost level it is not known what the connection still holds, so it must not be used again.
        transactionLost_ = true;
        broken_ = level == 1;
        throw;
    }
    if (level == 1) LeaveTransaction();
}

void COdbcSession::LeaveTransaction() {
    if (transactionChangedSchema_) NoteSchemaChange();
    level_ = 0;
    transactionLost_ = false;
    transactionChangedSchema_ = false;
    try {
        connection_.SetAutoCommit(true);
    } catch (const CProviderError&) {
        // The transaction has ended as asked, but later writes would never be committed.
        broken_ = true;
    }
}

std::vector<ProviderLiteral> COdbcSession::Literals() {
    const std::string quote(1, traits_.nameQuote);
    std::vector<ProviderLiteral> literals = {{ado::DBLITERAL_QUOTE, quote},
                                             {ado::DBLITERAL_QUOTE_SUFFIX, quote},
                                             {ado::DBLITERAL_LIKE_PERCENT, "%"},
                                             {ado::DBLITERAL_LIKE_UNDERSCORE, "_"}};
    if (!traits_.likeEscape.empty()) {
        literals.push_back({ado::DBLITERAL_ESCAPE_PERCENT, std::string(traits_.likeEscape)});
        literals.push_back({ado::DBLITERAL_ESCAPE_UNDERSCORE, std::string(traits_.likeEscape)});
    }
    return literals;
}

std::vector<ProviderType> COdbcSession::Types() {
    COdbcStatement statement(connection_);
    statement.bCheck(SQLGetTypeInfo(statement.get(), SQL_ALL_TYPES));
    std::vector<ProviderType> types;
    for (const CRow& row : statement.FetchTexts()) {
        const std::string name(row[0].data);
        if (std::any_of(types.begin(), types.end(), [&](const ProviderType& t) { return t.name == name; })) continue;
        const ColumnInfo column = DescribeType(traits_.product, name + "(1)");
        types.push_back({name, column.type, column.definedSize == kUnlimitedSize});
    }
    return types;
}

std::string COdbcSession::QuotedName(std::string_view name) const { return Quoted(name, traits_.nameQuote); }

std::string COdbcSession::QuotedName(std::string_view schema, std::string_view name) const {
    return schema.empty() ? QuotedName(name) : QuotedName(schema) + "." + QuotedName(name);
}

uint64_t COdbcSession::nGetSchemaStamp() {
    const uint64_t changes = schemaChanges.load();
    if (bEntersNewPeriod(stampPeriod_, kSchemaLifetime) || changes != seenSchemaChanges_) {
        seenSchemaChanges_ = changes;
        ForgetSchema();
    }
    return schemaStamp_;
}

std::shared_ptr<const TableInfo> COdbcSession::pGetTable(std::string_view schema, std::string_view name) {
    nGetSchemaStamp();
    std::string key = QuotedName(schema, name);
    if (const auto found = tables_.find(key); found != tables_.end()) return found->second;
    const uint64_t stamp = schemaStamp_;
    auto table = std::make_shared<const TableInfo>(ReadTableInfo(*this, schema, name));
    if (stamp == schemaStamp_ && !table->columns.empty()) tables_.emplace(std::move(key), table);
    return table;
}

std::optional<SelectShape> COdbcSession::ShapeOfQuery(std::string_view sql) {
    return shapes_.Get(sql, [&](std::string_view text) { return ShapeOf(text, traits_.product); });
}

void COdbcSession::ForgetSchema() {
    ++schemaStamp_;
    tables_.clear();
    exactReals_.Clear();
    statements_.Clear();
}

// Its driver describes a result before running the query, and so by the schema that the connection last saw.
void COdbcSession::WatchSqliteSchema() {
    if (!bEntersNewPeriod(versionPeriod_, kSchemaVersionLifetime)) return;
    // It runs every few queries, so it is prepared once.
    const std::vector<CRow> rows =
        RunAs(StatementKind::Data, "PRAGMA schema_version", {}, Preparation::Always)->FetchTexts();
    const std::string version(rows.at(0)[0].data);
    if (version == schemaVersion_) return;
    Query("SELECT 1 FROM sqlite_master LIMIT 1");
    ForgetSchema();
    schemaVersion_ = version;
}

void COdbcSession::NoteSchemaChange() {
    ++schemaChanges;
    transactionChangedSchema_ = level_ > 0;
}

}  // namespace korvan::adostandin
