// The gate that every COM method passes: it turns an exception into a result code, the thread's error information and
// the connection's Errors, and shows the call to an observer, if one is installed.
#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/automation.h"
#include "standins/ado/backend/provider_error.h"

namespace korvan::adostandin {

/// The Errors of one connection, shared by the objects that work on it. Each failure replaces them.
using ErrorLog = std::shared_ptr<std::vector<ErrorRecord>>;

struct ObservedCall {
    std::string_view object;  ///< "Recordset"
    std::string_view member;  ///< "MoveNext", "put_Bookmark"
    /// What was passed in, numbers and enumerations as VT_I8.
    std::span<const CVariant> arguments;
    /// Where the call stores its answer, if that is one plain value; else null.
    void* answer = nullptr;
};

class CCallObserver {
public:
    virtual ~CCallObserver() = default;

    /// Comes before the call is carried out. A CProviderError fails the call; an exception that is no std::exception
    /// goes through to the caller.
    virtual void BeforeCall(const ObservedCall& call) = 0;

    /// Comes after a call that succeeded, and may change its answer.
    virtual void AfterCall(const ObservedCall&) {}
};

class CGate {
public:
    /// Installs the observer of the whole process, or none, and answers the former one.
    static CCallObserver* pSetObserver(CCallObserver* observer) { return observer_.exchange(observer); }

    /// May be null.
    const ErrorLog& errorLog() const { return errorLog_; }

protected:
    explicit CGate(const char* objectName, ErrorLog errorLog = nullptr)
        : objectName_(objectName), errorLog_(std::move(errorLog)) {}

    void SetErrorLog(ErrorLog errorLog) { errorLog_ = std::move(errorLog); }

    /// Runs `body` as the method `member`. `arguments` are only for the observer.
    template <class Body, class... Arguments>
    HRESULT Call(const char* member, Body&& body, const Arguments&... arguments) {
        return Pass(member, nullptr, body, arguments...);
    }

    /// The same for a method that answers what `body` returns. A ComPtr or CVariant is handed over to the caller.
    template <class Answer, class Body, class... Arguments>
    HRESULT Get(const char* member, Answer* answer, Body&& body, const Arguments&... arguments) {
        if (!answer) return E_POINTER;
        *answer = Answer{};
        return Pass(
            member, answer, [&] { Store(*answer, body()); }, arguments...);
    }

    static VARIANT_BOOL ToVariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

private:
    template <class Body, class... Arguments>
    HRESULT Pass(const char* member, void* answer, Body&& body, const Arguments&... arguments) {
        try {
            CCallObserver* observer = observer_.load(std::memory_order_acquire);
            if (!observer) [[likely]] {
                body();
                return S_OK;
            }
            const std::vector<CVariant> shown{Shown(arguments)...};
            const ObservedCall call{objectName_, member, shown, answer};
            observer->BeforeCall(call);
            body();
            observer->AfterCall(call);
            return S_OK;
        } catch (...) {
            return ReportFailure();
        }
    }

    template <class Answer, class Given>
    static void Store(Answer& answer, Given given) {
        if constexpr (std::is_same_v<Given, CVariant>) {
            answer = given.Detach();
        } else if constexpr (requires { given.pDetach(); }) {
            answer = given.pDetach();
        } else {
            answer = static_cast<Answer>(given);
        }
    }

    template <class Argument>
    static CVariant Shown(const Argument& argument) {
        if constexpr (std::is_base_of_v<VARIANT, Argument>) {
            return CVariant(argument);
        } else if constexpr (std::is_same_v<Argument, BSTR>) {
            return CVariant::FromText(BstrView(argument));
        } else if constexpr (std::is_pointer_v<Argument>) {
            return CVariant::FromDispatch(argument);
        } else {
            return CVariant::FromInt64(static_cast<int64_t>(argument));
        }
    }

    /// Reports the exception that is being handled.
    HRESULT ReportFailure();
    HRESULT Report(const CProviderError& error);

    static inline std::atomic<CCallObserver*> observer_ = nullptr;
    const char* objectName_;
    ErrorLog errorLog_;
};

}  // namespace korvan::adostandin
