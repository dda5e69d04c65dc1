// Each job as a host program does it, through the loaded library.
#pragma once

#include "bench/items.h"
#include "standins/ado/ado_classes.h"
#include "standins/runtime/host_table.h"
#include "standins/runtime/sql_session.h"
#include "support/databases/database_settings.h"

namespace korvan::bench {

using test::DatabaseTraits;

/// A job opens the table afresh, so that it finds nothing cached, and answers the sum of the rows that it has read.
class CDriverJobs {
public:
    /// Connects to `database`, where CBareJobs has made the table.
    explicit CDriverJobs(const DatabaseTraits& database);

    double Browse();
    double Fetch();
    double Seek();
    double Add();
    /// Rounds of open, search, read and close.
    double Reopen(int32_t rounds);

    // The steps of the jobs, for a caller that measures while the table is open.
    runtime::CHostTable& table() { return table_; }
    double BrowseOpenTable();
    double SeekInOpenTable(int32_t searches);

private:
    double SumOfSoughtRecord(int32_t search);
    double SumOfRecord();
    template <class Work>
    double WithOpenTable(Work work);

    adostandin::CAdoClasses adoClasses_;
    runtime::CHost host_;
    runtime::CHostConnection connection_;
    runtime::CHostTable table_;
    runtime::CSqlSession session_;
    /// The program's variables, one for each item.
    CTypedValue values_[kColumns];
};

}  // namespace korvan::bench
