// What an error says about a failed COM call: the provider's own texts and codes, and the statement that ran.
//
// "oledb/errors/ado_call.h" puts these together for the usual case. Nothing here raises an error of its own.
#pragma once

#include <string_view>

#include "foundation/errors/error.h"
#include "platform/com.h"

namespace korvan {

class CAdoConnection;
class CAdoRecordset;

/// The characters of a value that an error shows, which keeps a memo out of it.
inline constexpr int32_t kMaxShownValueLength = 255;

/// The result, and the connection's ADO errors or failing those what the COM error says. `connection` may be null.
void AddComErrorInfo(CXError& error, const _com_error& failure, const CAdoConnection* connection) noexcept;
/// The same for a failure that is known only by its result.
void AddHresultErrorInfo(CXError& error, HRESULT result, const CAdoConnection* connection) noexcept;
/// The result with the system's text for it.
void SetHresultError(CXError& error, HRESULT result) noexcept;

/// The SQL text, preceded by the query's diagnostic text when that differs. Either may be empty.
void AddSqlTextInfo(CXError& error, std::u16string_view queryText, std::u16string_view sqlText) noexcept;
/// `recordset` may be null.
void AddRecordsetInfo(CXError& error, const CAdoRecordset* recordset) noexcept;
/// Names the installed version of the data access components, and says so first when they are missing or too old.
void CheckAdoVersion(CXError& error) noexcept;

}  // namespace korvan
