// A reference on a connection that is given back through the driver, so that the last user closes the connection.
#pragma once

#include "foundation/ref_counted.h"

namespace korvan {

class CConnection;

struct ConnectionRefTraits {
    static void AddRef(CConnection* connection) noexcept;
    static void Release(CConnection* connection) noexcept;
};

using ConnectionRef = Ref<CConnection, ConnectionRefTraits>;

}  // namespace korvan
