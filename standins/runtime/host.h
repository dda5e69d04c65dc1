// A program's way to the driver: typed C++ calls over the binary interface, which throw a DriverError on failure.
//
//     CHost host;
//     CHostConnection sales(host, {.provider = u"MSDASQL", .dataSource = u"sales"});
//     CHostTable customers(sales, DeclareTable(u"Customer", {...}));    // host_table.h
//     CSqlSession sql(sales);                                           // sql_session.h
#pragma once

#include <atomic>
#include <string>

#include "korvan/driver.h"
#include "standins/runtime/connection_description.h"
#include "standins/runtime/driver_error.h"
#include "standins/runtime/driver_library.h"

namespace korvan::runtime {

/// The loaded library and its driver object. It must outlive every other object, and every value that the driver
/// filled.
class CHost {
public:
    explicit CHost(BindingSteps steps = {});
    ~CHost();

    IDriver& driver() const { return *driver_; }
    /// Lets go of the driver object early, whatever is still open.
    void ReleaseDriver();
    int64_t nNewFileId() { return ++lastFileId_; }

private:
    CDriverLibrary library_;
    IDriver* driver_;
    std::atomic<int64_t> lastFileId_ = 0;
};

/// A connection as tables and queries use it. It opens on first use.
class CHostConnection {
public:
    CHostConnection(CHost& host, ConnectionDefinition definition);

    CHost& host() const { return host_; }
    IDriver& driver() const { return host_.driver(); }
    IConnectionDescription* description() const { return description_.get(); }

    /// Opens the connection now, and keeps it open until Disconnect.
    void Connect();
    void Disconnect();

    void Begin(const char16_t* name = u"");
    void Commit(const char16_t* name = u"");
    void Rollback(const char16_t* name = u"");

    bool bTableExists(const char16_t* name);
    /// An existing table as the data source describes it.
    Ref<ITableDesc> DescribeTable(const char16_t* name);

private:
    CHost& host_;
    Ref<IConnectionDescription> description_;
};

}  // namespace korvan::runtime
