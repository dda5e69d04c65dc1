// The fixtures of the scenarios, which act as a host: they go through the loaded library and its interfaces only.
//
//     using Orders = Scenario;
//     KV_ON_EVERY_DATABASE(Orders);
#pragma once

#include <gtest/gtest.h>

#include "standins/ado/ado_classes.h"
#include "standins/runtime/host_table.h"
#include "standins/runtime/sql_session.h"
#include "standins/runtime/table_declaration.h"
#include "standins/runtime/values.h"
#include "support/databases/fresh_database.h"
#include "support/runtime_test.h"

namespace korvan::test {

using namespace runtime;

/// What a host needs before it loads the library: the ADO stand-in, and a check that the host's values the test made
/// are all gone at its end.
class CHostSetting {
private:
    CLeftoverCheck leftovers_;
    adostandin::CAdoClasses adoClasses_;
};

/// The library, loaded afresh, on the ADO stand-in.
class CLoadedDriver : public CHostSetting {
public:
    CHost host;
};

/// For a scenario without a database, such as one on the scriptable provider, which is then a local of the test.
class HostTest : public testing::Test, public CLoadedDriver {};

/// A connection to `database`. Connections with different names are not shared.
ConnectionDefinition DefinitionOf(const CFreshDatabase& database, std::u16string name = u"Main",
                                  std::u16string extendedInfo = {});

/// For a scenario on a fresh database.
class Scenario : public DatabaseTest, public CLoadedDriver {
protected:
    ConnectionDefinition Definition(std::u16string name = u"Main", std::u16string extendedInfo = {}) const {
        return DefinitionOf(database, std::move(name), std::move(extendedInfo));
    }
    /// Runs SQL on the second connection. Names stand between double quotes on every database.
    void RunSql(std::string text) { sql().Run(WithQuotes(std::move(text))); }
    Lines RowsOf(std::string text) { return sql().Rows(WithQuotes(std::move(text))); }
    std::string WithQuotes(std::string text) const;

    CHostConnection connection{host, Definition()};
};

/// The current record as CSecondConnection::Rows would write it: the plain items with "|" between them.
std::string LineOf(CHostTable& table);
/// The lines of the records from the first to the last in the order of `key`.
Lines Browse(CHostTable& table, const char16_t* key, ReadOptions options = {});

/// What `work` fails with. When it does not, the test fails and the answer holds no error.
template <class Work>
DriverError FailureOf(Work&& work) {
    try {
        work();
    } catch (const DriverError& error) {
        return error;
    }
    ADD_FAILURE() << "The operation was to fail";
    return DriverError(nullptr);
}

}  // namespace korvan::test
