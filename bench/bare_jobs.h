// The yardstick: each job in bare ODBC, with prepared statements and with columns and parameters bound once.
#pragma once

#include "bench/items.h"
#include "standins/ado/odbc/handles.h"
#include "support/databases/database_settings.h"

namespace korvan::bench {

using test::DatabaseTraits;

/// It also keeps the table. Each job answers the sum of the rows that it has read.
class CBareJobs {
public:
    /// Creates the table in `database`, with kRows rows.
    explicit CBareJobs(const DatabaseTraits& database);

    double Browse();
    double Fetch();
    double Seek();
    double Add();

    /// Deletes what an add job has committed. Throws unless all of it is there.
    void RemoveAdded();
    void GrowTo(int32_t rows);

private:
    static constexpr size_t kTextSize = 128;

    /// The buffers of a row's columns or parameters.
    struct Row {
        SQLINTEGER id;
        char name[kTextSize];
        char city[kTextSize];
        SQLINTEGER stock;
        double price;
        SQLLEN lengths[kColumns];
    };

    void PrepareSelect(adostandin::COdbcStatement& statement, const char* clause);
    void PrepareSeek(adostandin::COdbcStatement& statement);
    void PrepareInsert(adostandin::COdbcStatement& statement);
    void Insert(adostandin::COdbcStatement& statement, const Item& item);
    double ExecuteAndSum(adostandin::COdbcStatement& statement);
    template <class Work>
    void InTransaction(Work work);

    adostandin::COdbcEnvironment environment_;
    adostandin::COdbcConnection connection_;
    Row read_ = {};
    Row written_ = {};
    int32_t rows_ = 0;
};

}  // namespace korvan::bench
