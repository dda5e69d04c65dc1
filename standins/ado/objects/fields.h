// The Fields of a recordset. They belong to one opening of it, and are no longer valid once it is closed.
#pragma once

#include <memory>

#include "platform/ado/ado.h"
#include "standins/ado/com/gate.h"

namespace korvan::adostandin {

class CCursor;

/// Empty without a cursor.
ComPtr<ado::Fields> pMakeFields(std::shared_ptr<CCursor> cursor, ErrorLog errorLog);

}  // namespace korvan::adostandin
