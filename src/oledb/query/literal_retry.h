// Running a statement on a provider that refuses to bind some parameters: it is tried again, each time with one more
// family of them written as literals.
#pragma once

#include <cstdint>

#include "oledb/query/sql_query_oledb.h"

namespace korvan {

/// Whether a provider that fails with `result` says that it does not take a parameter.
constexpr bool bIsParameterRefusal(HRESULT result) {
    return result == ado::kDbErrorsOccurred || result == ado::kDbBadTypeName || result == ado::kDbBadType;
}

/// The same with the plain failure that Oracle's providers answer instead.
inline bool bIsParameterBindingError(const CAdoConnection& connection, HRESULT result) {
    return bIsParameterRefusal(result) || (result == E_FAIL && connection.bIsOracle());
}

/// Follows a failure with the connection's own literal families. Calls `bAttempt(LiteralFamilies)` until it answers
/// true, and has the connection remember the family that was added last. Binary values always stay bound.
template <class Attempt>
bool bRetryWithLiteralTypes(CAdoConnection& connection, const CSqlQueryOledb& query, Attempt&& bAttempt) {
    const LiteralFamilies present = query.nParameterTypeFlags();
    LiteralFamilies literals = connection.nGetLiteralParameterTypes();
    for (const LiteralFamily family : {LiteralFamily::Text, LiteralFamily::DateTime, LiteralFamily::Decimal,
                                       LiteralFamily::Real, LiteralFamily::Integer, LiteralFamily::Boolean}) {
        if (!present.has(family) || literals.has(family)) continue;
        literals.set(family, true);
        if (bAttempt(literals)) {
            connection.AddLiteralParameterTypes(family);
            return true;
        }
    }
    return false;
}

/// Runs an INSERT, UPDATE or DELETE on a connection that is open. `affected` may be null. After a failure the state
/// holds the error of the last attempt.
bool bRunCommandWithRetry(CSqlQueryOledb& query, int64_t* affected, CErrorState* error);

}  // namespace korvan
