// The Errors collection of a connection.
#pragma once

#include "platform/ado/ado.h"
#include "standins/ado/com/gate.h"

namespace korvan::adostandin {

/// It shows `errorLog` as that changes. Its own failures leave the log alone.
ComPtr<ado::Errors> pMakeErrors(ErrorLog errorLog);

}  // namespace korvan::adostandin
