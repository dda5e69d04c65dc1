// Records every ADO and ADOX call of the process, and interferes with those that a test names. It works over any
// provider, a real database included.
//
// A call is known by its text, such as `Columns.Append(object, 3, 0)`, `Tables.Delete("orders")` or
// `Recordset.CreateInstance()`; an argument that is left out shows as `-`. A pattern is the start of such a text.
#pragma once

#include <climits>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "standins/ado/com/gate.h"

namespace korvan::adostandin {

inline constexpr int kAlways = INT_MAX;

/// A failure that means nothing special to the caller.
inline CProviderError ScriptedFailure(HRESULT result = E_FAIL) { return {result, "The call was told to fail."}; }

/// What a provider that breaks down throws through its caller. It is no std::exception.
struct ProviderBreakdown {};

/// In force while it lives; of two, the later. For one thread at a time.
class CCallScript : private CCallObserver {
public:
    CCallScript();
    CCallScript(const CCallScript&) = delete;
    CCallScript& operator=(const CCallScript&) = delete;
    ~CCallScript() override;

    /// The calls so far that match, in order, failed ones included.
    std::vector<std::string> Calls(std::string_view pattern = {}) const;
    size_t nCount(std::string_view pattern = {}) const { return Calls(pattern).size(); }
    /// The texts given to Connection.Open and Catalog.Create.
    const std::vector<std::string>& connectionStrings() const { return connectionStrings_; }
    /// The texts given to Recordset.Open and Command.CommandText.
    const std::vector<std::string>& sqlTexts() const { return sqlTexts_; }

    /// Runs `action` before each matching call. What it throws fails the call.
    void Before(std::string_view pattern, std::function<void()> action);

    /// The next `times` matching calls fail without being carried out.
    void Fail(std::string_view pattern, CProviderError error = ScriptedFailure(), int times = kAlways);
    /// Each matching call throws a ProviderBreakdown.
    void BreakDown(std::string_view pattern);

    /// Fails the `n`th matching call from now, counted from 1, in place of one asked for before. To inject every fault
    /// in turn, raise `n` until a run ends without bNthHasFailed.
    void FailNth(int n, std::string_view pattern = {}, CProviderError error = ScriptedFailure());
    bool bNthHasFailed() const { return nthHasFailed_; }

    /// Each matching call that succeeds answers `value`, whose type must be that of the call's answer:
    /// `Answer<VARIANT_BOOL>("Recordset.Supports(512)", VARIANT_FALSE)`. The later of two holds.
    template <class Number>
    void Answer(std::string_view pattern, std::type_identity_t<Number> value) {
        answers_.push_back({std::string(pattern), [value](void* answer) { *static_cast<Number*>(answer) = value; }});
    }

    void ForgetCalls();
    /// Lets every call take its course again.
    void ForgetRules();

private:
    template <class Action>
    struct Rule {
        std::string pattern;
        std::function<Action> action;
    };

    void BeforeCall(const ObservedCall& call) override;
    void AfterCall(const ObservedCall& call) override;

    CCallObserver* former_;
    std::vector<std::string> calls_;
    std::vector<std::string> connectionStrings_;
    std::vector<std::string> sqlTexts_;
    std::vector<Rule<void()>> actions_;
    std::vector<Rule<void(void*)>> answers_;
    Rule<void()> nth_;
    bool nthHasFailed_ = false;
};

}  // namespace korvan::adostandin
