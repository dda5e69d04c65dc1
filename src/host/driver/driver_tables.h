// Where the driver files its shared objects. For the files of CDriver only.
#pragma once

#include "foundation/containers/object_table.h"
#include "host/driver/driver.h"
#include "host/driver/object_registry.h"
#include "host/entry/access_entry_points.h"
#include "sql/connection/connection.h"

namespace korvan {

/// Keys that are equal whatever their case. Accents count.
struct CaseBlindKeys {
    using Probe = std::u16string_view;

    static uint32_t nHash(Probe key) { return nHashNameNoCase(key); }
    static bool bKeysDiffer(Probe a, Probe b);
};

/// What must be equal to the letter before two descriptions share a connection. It is copied, since the host may
/// change its description later.
struct ConnectionIdentity {
    explicit ConnectionIdentity(IConnectionDescription& description);
    bool operator==(const ConnectionIdentity&) const = default;

    std::u16string password;
    std::u16string extendedInfo;
    std::u16string database;
};

struct CDriver::Tables {
    struct FiledConnection {
        Ref<CConnection> connection;
        ConnectionIdentity identity;
    };

    CHashTable<CWideString, FiledConnection, CaseBlindKeys> connections;
    CHashTable<CWideString, EntryPointsRef, CaseBlindKeys> entryPoints;
    CObjectTable<int64_t, CObjectRegistry> contexts;
};

}  // namespace korvan
