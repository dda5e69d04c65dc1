/*
 * Copies the details out of the driver's error state and then releases it, so the exception stays
 * valid without the state; a null state leaves the default values.
 */
#include "standins/runtime/driver_error.h"

#include "foundation/text/plain_text.h"
#include "standins/runtime/values.h"

namespace korvan::runtime {

DriverError::DriverError(IErrorState* state)
    : std::runtime_error(state ? ToUtf8(state->pGetFullText()) : "The driver failed without saying why") {
    if (!state) return;
    code = state->nGetErrorCode();
    kind = state->nGetCode();
    level = state->nGetErrorState();
    message = TextView(state->pGetHeldValue()->message);
    table = TextView(state->pGetTableName());
    item = TextView(state->pGetItemName());
    state->Release();
}

}  // namespace korvan::runtime
