// A connection as a program describes it to the driver.
//
//     const auto sales = pDescribeConnection({.name = u"Sales", .provider = u"MSDASQL", .dataSource = u"sales"});
//     driver->bConnect(sales.get(), &error);
#pragma once

#include <cstdint>
#include <string>

#include "foundation/ref_counted.h"
#include "korvan/connection_description.h"
#include "korvan/flags.h"

namespace korvan::runtime {

/// The driver is told that an empty text is absent.
struct ConnectionDefinition {
    std::u16string name;
    std::u16string provider;
    std::u16string dataSource;
    std::u16string database;
    std::u16string user;
    std::u16string password;
    std::u16string extendedInfo;
    int32_t accessMode = kAccessReadWrite;
    int32_t connectionTimeout = kTimeoutNotSet;
    int32_t commandTimeout = kTimeoutNotSet;
    Flags<CursorOption> cursorOptions;
    int64_t cacheSize = kCacheSizeNotSet;
    /// Lower it to act as an older host.
    int32_t version = kConnectionDescriptionWithCacheSize;
};

/// The description lives for as long as the program or the driver holds it.
Ref<IConnectionDescription> pDescribeConnection(ConnectionDefinition definition);

}  // namespace korvan::runtime
