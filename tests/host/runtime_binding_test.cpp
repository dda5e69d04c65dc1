// A host call must not run while the runtime lacks a function that the driver calls, and must say which one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "foundation/errors/error_state.h"
#include "host/runtime_binding.h"
#include "korvan/error_ids.h"

namespace korvan {
namespace {

/// Puts the bound functions back at the end of a test.
class RuntimeFunctionsKept {
public:
    RuntimeFunctionsKept() : kept_(gRuntimeFunctions) {}
    ~RuntimeFunctionsKept() { gRuntimeFunctions = kept_; }
    RuntimeFunctionsKept(const RuntimeFunctionsKept&) = delete;
    RuntimeFunctionsKept& operator=(const RuntimeFunctionsKept&) = delete;

private:
    RuntimeFunctions kept_;
};

TEST(RuntimeBinding, RefusesAHostCallAndNamesTheFirstFunctionThatIsMissing) {
    const RuntimeFunctionsKept kept;
    CErrorState bound;
    EXPECT_TRUE(bCheckRuntimeServices(bound));
    EXPECT_EQ(bound.nGetErrorCode(), 0u);

    // Unbound from the last one on, so that each row has its own function first among the missing.
    const struct {
        void (*unbind)(RuntimeFunctions&);
        std::u16string_view name;
    } cases[] = {
        {[](RuntimeFunctions& f) { f.FinConversion = nullptr; }, u"FinConversion"},
        {[](RuntimeFunctions& f) { f.nConversionDepassementExt = nullptr; }, u"nConversionDepassementExt"},
        {[](RuntimeFunctions& f) { f.nInferieurEx = nullptr; }, u"nInferieurEx"},
        {[](RuntimeFunctions& f) { f.nEgaliteEx = nullptr; }, u"nEgaliteEx"},
        {[](RuntimeFunctions& f) { f.nComparaisonEx = nullptr; }, u"nComparaisonEx"},
        {[](RuntimeFunctions& f) { f.nMultiplicationEx = nullptr; }, u"nMultiplicationEx"},
        {[](RuntimeFunctions& f) { f.nNegationEx = nullptr; }, u"nNegationEx"},
    };
    std::u16string_view later;
    for (const auto& c : cases) {
        c.unbind(gRuntimeFunctions);
        CErrorState error;
        EXPECT_FALSE(bCheckRuntimeServices(error));
        EXPECT_EQ(error.nGetErrorCode(), static_cast<uint32_t>(ErrorId::RuntimeFunctionMissing));
        const std::u16string_view text = error.pGetFullText();
        EXPECT_NE(text.find(c.name), text.npos) << std::string(c.name.begin(), c.name.end());
        if (!later.empty()) {
            EXPECT_EQ(text.find(later), text.npos);
        }
        later = c.name;
    }
}

}  // namespace
}  // namespace korvan
