// A session over ODBC: the connection, its statements, its transactions and what it knows of the tables.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "standins/ado/backend/backend.h"
#include "standins/ado/odbc/handles.h"
#include "standins/ado/odbc/odbc_catalog.h"
#include "standins/ado/odbc/product.h"
#include "standins/ado/odbc/select_shape.h"
#include "standins/ado/odbc/sqlite_reals.h"
#include "standins/ado/odbc/statement_pool.h"
#include "standins/ado/odbc/table_info.h"

namespace korvan::adostandin {

/// The answers about the last texts asked about, since a program runs the same few again and again.
template <class Answer>
class CRecentAnswers {
public:
    /// The answer kept for `text`, else what `make` answers for it, which is kept.
    template <class Make>
    const Answer& Get(std::string_view text, Make make) {
        const auto found =
            std::find_if(answers_.rbegin(), answers_.rend(), [&](const auto& known) { return known.first == text; });
        if (found != answers_.rend()) {
            std::rotate(std::next(found).base(), found.base(), answers_.end());
            return answers_.back().second;
        }
        if (answers_.size() == kMostAnswers) answers_.erase(answers_.begin());
        return answers_.emplace_back(text, make(text)).second;
    }
    void Clear() { answers_.clear(); }

private:
    static constexpr size_t kMostAnswers = 16;
    /// The one asked about last is at the end.
    std::vector<std::pair<std::string, Answer>> answers_;
};

class COdbcSession final : public CSession {
public:
    /// `odbcString` is an ODBC connection string; the one in `options` is not read.
    COdbcSession(const std::string& odbcString, const SessionOptions& options);
    ~COdbcSession() override;

    std::unique_ptr<CResult> Execute(std::string_view sql, std::span<const Value> parameters, int64_t maxRows) override;
    void Begin(int level) override;
    void Commit(int level) override;
    void Rollback(int level) override;
    std::vector<ProviderLiteral> Literals() override;
    std::vector<ProviderType> Types() override;
    CCatalogBackend* pGetCatalog() override { return &catalog_; }

    const ProductTraits& traits() const { return traits_; }
    COdbcConnection& connection() { return connection_; }
    /// 0 outside a transaction.
    int nGetTransactionLevel() const { return level_; }

    /// Whether a statement is prepared, and kept for running again: one with parameters, every one, or none.
    enum class Preparation { WithParameters, Always, Never };

    /// Runs a statement, and answers it with its result unread. A failure leaves an open transaction usable.
    CStatementLease Run(std::string_view sql, std::span<const ValueView> parameters = {},
                        Preparation preparation = Preparation::WithParameters);
    /// What a statement's first word tells of it: it reads or writes data, it begins or ends a transaction, or it may
    /// change a schema.
    enum class StatementKind { Data, TransactionControl, Other };
    /// Run, for a statement whose kind the caller knows already, as for one that it has made itself.
    CStatementLease RunAs(StatementKind kind, std::string_view sql, std::span<const ValueView> parameters,
                          Preparation preparation = Preparation::WithParameters);

    /// What the open transaction has done can no longer be trusted: it may only be rolled back.
    void AbandonTransaction() { transactionLost_ = true; }
    /// Runs a statement, and answers its rows with each value a text or NULL.
    std::vector<CRow> Query(std::string_view sql, std::initializer_list<ValueView> parameters = {});

    std::string QuotedName(std::string_view name) const;
    /// `schema` may be empty.
    std::string QuotedName(std::string_view schema, std::string_view name) const;

    /// What is known about the schema holds only while this number stays the same. It changes when any session of the
    /// process may have changed a schema, and every second for the sake of other processes.
    uint64_t nGetSchemaStamp();

    /// ReadTableInfo, remembered under the schema stamp.
    std::shared_ptr<const TableInfo> pGetTable(std::string_view schema, std::string_view name);
    /// ShapeOf, remembered for the last texts asked about.
    std::optional<SelectShape> ShapeOfQuery(std::string_view sql);
    void ForgetSchema();

private:
    CStatementLease RunUnguarded(std::string_view sql, std::span<const ValueView> parameters = {},
                                 Preparation preparation = Preparation::WithParameters);
    void UndoFailedStatement();
    void WatchSqliteSchema();
    void NoteSchemaChange();
    void LeaveTransaction();

    COdbcEnvironment environment_;
    COdbcConnection connection_;
    const ProductTraits& traits_;
    CStatementPool statements_;
    COdbcCatalog catalog_{*this};

    int level_ = 0;
    /// The database has undone the transaction, or part of it, unasked: what remains must not be committed.
    bool transactionLost_ = false;
    bool transactionChangedSchema_ = false;
    /// A transaction could not be ended cleanly, so no further statement may run.
    bool broken_ = false;

    uint64_t schemaStamp_ = 0;
    uint64_t seenSchemaChanges_ = 0;
    int64_t stampPeriod_ = 0;
    int64_t versionPeriod_ = 0;
    std::string schemaVersion_;
    std::map<std::string, std::shared_ptr<const TableInfo>, std::less<>> tables_;
    CRecentAnswers<std::optional<SelectShape>> shapes_;
    /// WithExactReals, which rests on the schema; null where it has none. Shared, since running the query may forget
    /// them.
    CRecentAnswers<std::shared_ptr<const SelectWithExactReals>> exactReals_;
};

}  // namespace korvan::adostandin
