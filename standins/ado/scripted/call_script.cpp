/*
 * Turns each observed call into a text and matches it against the patterns of the rules.
 * BeforeCall records the call and then runs the rules that may make it fail; AfterCall overwrites
 * the answers of calls that have one. Fail and BreakDown are built on Before, while FailNth keeps
 * a single rule of its own.
 */
#include "standins/ado/scripted/call_script.h"

#include "standins/ado/backend/text.h"
#include "standins/ado/com/object.h"

namespace korvan::adostandin {
namespace {

std::string TextOf(const VARIANT& argument) {
    if (bIsMissing(argument)) return "-";
    switch (argument.vt) {
        case VT_NULL: return "NULL";
        case VT_BSTR: return '"' + ToUtf8(argument.bstrVal) + '"';
        case VT_I8: return std::to_string(argument.llVal);
        case VT_DISPATCH:
        case VT_UNKNOWN: return argument.punkVal ? "object" : "NULL";
        case VT_ARRAY | VT_UI1: return std::to_string(CSafeArrayData(argument.parray).elements().size()) + " bytes";
    }
    // Other types are converted in a copy, which leaves the caller's argument as it was; one that
    // has no text form shows as "?".
    CVariant copy(argument);
    return SUCCEEDED(VariantChangeType(&copy, &copy, 0, VT_BSTR)) ? ToUtf8(copy.bstrVal) : "?";
}

std::string TextOf(const ObservedCall& call) {
    std::string text = std::string(call.object) + '.' + std::string(call.member) + '(';
    for (const CVariant& argument : call.arguments) {
        if (&argument != call.arguments.data()) text += ", ";
        text += TextOf(static_cast<const VARIANT&>(argument));
    }
    return text + ')';
}

}  // namespace

CCallScript::CCallScript() : former_(CGate::pSetObserver(this)) {}

// The former observer takes over again, so nested scripts must end in the reverse order of their
// making.
CCallScript::~CCallScript() { CGate::pSetObserver(former_); }

std::vector<std::string> CCallScript::Calls(std::string_view pattern) const {
    std::vector<std::string> matching;
    for (const std::string& call : calls_) {
        if (call.starts_with(pattern)) matching.push_back(call);
    }
    return matching;
}

void CCallScript::Before(std::string_view pattern, std::function<void()> action) {
    actions_.push_back({std::string(pattern), std::move(action)});
}

void CCallScript::Fail(std::string_view pattern, CProviderError error, int times) {
    // The count lives in the closure. With `times` 2, two matching calls fail and the third
    // passes, the rule staying in place without effect.
    Before(pattern, [error = std::move(error), times]() mutable {
        if (times == 0) return;
        --times;
        throw error;
    });
}

void CCallScript::BreakDown(std::string_view pattern) {
    Before(pattern, [] { throw ProviderBreakdown(); });
}

void CCallScript::FailNth(int n, std::string_view pattern, CProviderError error) {
    nthHasFailed_ = false;
    nth_.pattern = pattern;
    nth_.action = [this, n, error = std::move(error)]() mutable {
        // With `n` 3 the count goes 2, 1, 0 and the third call fails; after that it is negative,
        // so no later call does.
        if (--n != 0) return;
        nthHasFailed_ = true;
        throw error;
    };
}

void CCallScript::ForgetCalls() {
    calls_.clear();
    connectionStrings_.clear();
    sqlTexts_.clear();
}

void CCallScript::ForgetRules() {
    actions_.clear();
    answers_.clear();
    nth_ = {};
}

void CCallScript::BeforeCall(const ObservedCall& call) {
    // Recorded before any rule runs, so that failed calls are listed too. The text is a copy,
    // because an action may clear or extend calls_.
    const std::string text = calls_.emplace_back(TextOf(call));
    // The quote in the pattern ensures that the first argument is a string, which makes reading
    // bstrVal valid.
    if (text.starts_with("Connection.Open(\"") || text.starts_with("Catalog.Create(\"")) {
        connectionStrings_.push_back(ToUtf8(call.arguments.front().bstrVal));
    } else if (text.starts_with("Recordset.Open(\"") || text.starts_with("Command.put_CommandText(\"")) {
        sqlTexts_.push_back(ToUtf8(call.arguments.front().bstrVal));
    }
    if (nth_.action && text.starts_with(nth_.pattern)) nth_.action();
    // Rules run in the order in which they were added, and the first that throws keeps the rest
    // from running.
    for (const auto& rule : actions_) {
        if (text.starts_with(rule.pattern)) rule.action();
    }
}

void CCallScript::AfterCall(const ObservedCall& call) {
    if (!call.answer || answers_.empty()) return;
    const std::string text = TextOf(call);
    // Each match writes over the one before, which is how the later rule holds.
    for (const auto& rule : answers_) {
        if (text.starts_with(rule.pattern)) rule.action(call.answer);
    }
}

}  // namespace korvan::adostandin
