/*
 * Builds the module errors for failed provider calls. Each starts from the id, position and names
 * in an AdoFailure, then gains what is known of the cause, and the place is added after that.
 */
#include "oledb/errors/ado_call.h"

#include <clocale>

namespace korvan {

namespace {

_CXErrorModule17 BeginAdoError(const AdoFailure& failure) {
    _CXErrorModule17 error;
    BeginError(error, {failure.id, failure.position, failure.args, failure.table, failure.item});
    return error;
}

void AddPlace(CXError& error, const AdoFailure& failure) {
    AddModulePosition(error, failure.position);
    error.AddInfoMessage(failure.info, failure.infoArgs);
}

}  // namespace

// The locale belongs to the whole process, so this reaches every thread.
void ResetCLocale() noexcept { std::setlocale(LC_ALL, "C"); }

_CXErrorModule17 MakeComError(const AdoFailure& failure, const _com_error& cause,
                              const CAdoConnection* connection) noexcept {
    // The function is noexcept, so an exception raised while the error is being put together ends
    // the program.
    _CXErrorModule17 error = BeginAdoError(failure);
    AddSqlTextInfo(error, failure.queryText, failure.sqlText);
    AddComErrorInfo(error, cause, connection);
    AddPlace(error, failure);
    AddRecordsetInfo(error, failure.recordset);
    return error;
}

void ThrowUnexpectedFailure(const AdoFailure& failure, CAdoConnection* connection) {
    AfterAdoCall(connection);
    if (connection) connection->MarkConnectionFailed();
    // Works on a copy, as the caller's failure is constant. Its info message stays, but the id and
    // arguments are replaced, and the site too if `unexpectedSite` is set.
    AdoFailure unexpected = failure;
    unexpected.id = ErrorId::UnexpectedFailure;
    unexpected.position.site = failure.unexpectedSite.value_or(failure.position.site);
    unexpected.args = {connection ? connection->pszGetName() : u""};
    _CXErrorModule17 error = BeginAdoError(unexpected);
    AddPlace(error, unexpected);
    throw error;
}

void ThrowHresultError(const AdoFailure& failure, HRESULT result) {
    _CXErrorModule17 error = BeginAdoError(failure);
    SetHresultError(error, result);
    AddPlace(error, failure);
    CheckAdoVersion(error);
    throw error;
}

}  // namespace korvan
