// The SQL functions as a program uses them: a connection of its own, and results that are read forwards.
//
//     CSqlResult rows = sql.Execute(u"SELECT name FROM customer WHERE city = ?", {u"Lyon"});
//     while (rows.Fetch()) Show(TextOf(rows.Text(1)));
#pragma once

#include <string>
#include <vector>

#include "korvan/sql_connection.h"
#include "korvan/typed_value.h"
#include "standins/runtime/host.h"

namespace korvan::runtime {

/// Columns are numbered from 1. A statement without a result has none, and no row.
class CSqlResult {
public:
    CSqlResult(ISqlConnection& functions, uint32_t number) : functions_(functions), number_(number) {}
    CSqlResult(const CSqlResult&) = delete;
    CSqlResult& operator=(const CSqlResult&) = delete;
    ~CSqlResult() { functions_.ReleaseResult(0, number_); }

    uint32_t number() const { return number_; }
    uint32_t nGetColumnCount() const;
    std::u16string ColumnName(uint32_t column) const;

    /// False at the end.
    bool Fetch();
    CTypedValue Text(uint32_t column) const;
    CTypedValue Buffer(uint32_t column) const;
    std::u16string RowText(const char16_t* separator = u"|") const;

private:
    ISqlConnection& functions_;
    uint32_t number_;
};

class CSqlSession {
public:
    /// Connects to the same data source as `connection`, but shares no transaction with it.
    explicit CSqlSession(const CHostConnection& connection);
    CSqlSession(const CSqlSession&) = delete;
    CSqlSession& operator=(const CSqlSession&) = delete;
    ~CSqlSession();

    ISqlConnection& functions() const { return *functions_; }
    uint32_t number() const { return number_; }

    /// The values stand for the first question marks of `sql`, wherever those are. The result must not outlive the
    /// session.
    CSqlResult Execute(const std::u16string& sql, const std::vector<CTypedValue>& values = {});

    void Begin();
    void Commit();
    void Rollback();

private:
    ISqlConnection* functions_;
    uint32_t number_ = 0;
};

}  // namespace korvan::runtime
