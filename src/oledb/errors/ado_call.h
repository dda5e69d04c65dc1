// The frame of every call into ADO, ADOX or OLE DB, which turns its failure into a module error.
//
//     CallAdo(connection_, command_, [&] { return command_->put_Prepared(VARIANT_FALSE); },
//             [&] { return AdoFailure{ErrorId::CommandCreate, {ErrorSource::AdoCommand, 3}}; });
//
// The failure is described by a function, so that a call that succeeds pays nothing for it. A wrapper class says what
// its calls have in common in a CallAdo of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "foundation/errors/raise.h"
#include "oledb/connection/ado_connection.h"
#include "oledb/errors/provider_errors.h"

namespace korvan {

/// All that a place says about a failed call. The texts are borrowed.
struct AdoFailure {
    ErrorId id;
    ErrorPosition position;
    MessageArgs args = {};
    std::u16string_view table = {};
    std::u16string_view item = {};
    MessageId info = MessageId::None;
    MessageArgs infoArgs = {};
    std::u16string_view queryText = {};
    std::u16string_view sqlText = {};
    const CAdoRecordset* recordset = nullptr;
    /// The site of an exception that is no COM error, where it is not that of `position`.
    std::optional<uint32_t> unexpectedSite = {};
};

/// Sets the C locale of the process back to "C".
void ResetCLocale() noexcept;

/// Follows every call into the provider of `connection`, which may be null.
inline void AfterAdoCall(const CAdoConnection* connection) noexcept {
    if (connection && connection->bNeedsSpecialHandling()) ResetCLocale();
}

/// Throws the result of a failed call on `object` as a _com_error, with what the object says about it.
template <class Interface>
void CheckAdo(const ComPtr<Interface>& object, HRESULT result) {
    CheckCom(result, object.get(), IidOf<Interface>());
}

/// The error for a COM error, for a place that catches it itself.
_CXErrorModule17 MakeComError(const AdoFailure& failure, const _com_error& cause,
                              const CAdoConnection* connection) noexcept;

/// Marks the connection failed, and raises ErrorId::UnexpectedFailure in the place of the failure's own id.
[[noreturn]] void ThrowUnexpectedFailure(const AdoFailure& failure, CAdoConnection* connection);

/// The error for a failure that is known only by its result and may come from a missing or outdated ADO, as that of
/// creating a COM object does.
[[noreturn]] void ThrowHresultError(const AdoFailure& failure, HRESULT result);

/// `describe` answers the AdoFailure. If that depends on how the call failed, it takes the HRESULT, which is
/// E_UNEXPECTED for an exception that is no COM error.
template <class Describe>
AdoFailure DescribeFailure(Describe& describe, HRESULT result) {
    if constexpr (std::is_invocable_v<Describe&, HRESULT>) {
        return describe(result);
    } else {
        return describe();
    }
}

/// Answers what `body` answers. A _com_error that it throws is raised as the failure described, a module error passes,
/// and anything else is an unexpected failure. `connection` may be null.
template <class Body, class Describe>
decltype(auto) GuardAdo(CAdoConnection* connection, Body&& body, Describe&& describe) {
    struct LocaleGuard {
        const CAdoConnection* connection;
        ~LocaleGuard() { AfterAdoCall(connection); }
    };
    try {
        const LocaleGuard guard{connection};
        return body();
    } catch (const _com_error& cause) {
        throw MakeComError(DescribeFailure(describe, cause.Error()), cause, connection);
    } catch (const _CXErrorModule17&) {
        throw;
    } catch (...) {
        ThrowUnexpectedFailure(DescribeFailure(describe, E_UNEXPECTED), connection);
    }
}

/// GuardAdo for a single call on `object`, whose HRESULT `call` answers.
template <class Interface, class Call, class Describe>
void CallAdo(CAdoConnection* connection, const ComPtr<Interface>& object, Call&& call, Describe&& describe) {
    const auto body = [&] { CheckAdo(object, call()); };
    GuardAdo(connection, body, describe);
}

}  // namespace korvan
