#include "oledb/query/literal_retry.h"

#include "foundation/errors/raise.h"

namespace korvan {

namespace {

/// One attempt, after which `outcome` holds its failure alone.
bool bExecuteCommand(CSqlQueryOledb& query, LiteralFamilies literals, int64_t* affected, CErrorState& outcome) {
    outcome.Reset();
    const Ref<CAdoCommand> command = query.pCreateAdoCommand(literals, /*earlier=*/nullptr, &outcome);
    return command && command->bExecute(affected, outcome.error());
}

/// What the data source answered to a command has no kind. An error that `error` already has stays its first.
bool bPassOn(const CErrorState& outcome, CConnection& connection, CErrorState* error) {
    if (!error) return false;
    if (outcome.bHasRecorded() || error->bHasRecorded()) return bRecordError(error, outcome.error(), &connection);
    error->error().AssignFrom(outcome.error());
    return false;
}

}  // namespace

bool bRunCommandWithRetry(CSqlQueryOledb& query, int64_t* affected, CErrorState* error) {
    CAdoConnection* connection = query.GetConnectionOledb().GetAdoConnection();
    if (!connection) return bFailOutOfMemory(error);

    CErrorState outcome;
    outcome.SetNoHandOver(true);
    const auto bAttempt = [&](LiteralFamilies literals) { return bExecuteCommand(query, literals, affected, outcome); };
    if (bAttempt(connection->nGetLiteralParameterTypes())) return true;
    if (bIsParameterBindingError(*connection, outcome.error().nGetItemNumber(EIT_ADOCODE)) &&
        bRetryWithLiteralTypes(*connection, query, bAttempt)) {
        return true;
    }
    return bPassOn(outcome, query.GetConnection(), error);
}

}  // namespace korvan
