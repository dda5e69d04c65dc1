// A host loads the library and takes it through its life.
#include <gtest/gtest.h>

#include "platform/win32.h"
#include "standins/runtime/driver_library.h"
#include "standins/runtime/runtime.h"

namespace korvan::runtime {
namespace {

constexpr uint32_t kOutOfMemoryMessage = 25193;

// The library is loaded before the language changes, so each text has to follow the runtime's
// language of the moment. Chinese expects the English text, which is the fallback.
TEST(Loading, GivesMessagesInTheRuntimesLanguage) {
    const std::pair<uint32_t, std::u16string_view> cases[] = {
        {kLanguageSpanish, u"Memoria insuficiente."},
        {kLanguageFrench, u"Mémoire insuffisante."},
        {kLanguageChinese, u"Out of memory."},
        {kLanguageEnglish, u"Out of memory."},
    };
    const CDriverLibrary library;
    for (const auto& [language, text] : cases) {
        GetRuntime().SetLanguage(language);
        EXPECT_EQ(library.GetMessageText(kOutOfMemoryMessage), text);
    }
    // A text that the runtime supplies goes before the driver's own, and a number without a text
    // gives an empty one.
    GetRuntime().SetMessage(kOutOfMemoryMessage, u"The host's words");
    EXPECT_EQ(library.GetMessageText(kOutOfMemoryMessage), u"The host's words");
    EXPECT_EQ(library.GetMessageText(1), u"");

    const auto& command = library.GetExports().CommandeComposante;
    for (const auto& [number, kind] : {std::pair{965, 0}, {25833, 1}, {1225, 3}, {32770, 0}, {257, -1}}) {
        EXPECT_EQ(command(ComponentCommand::GetMessageKind, number), kind);
    }
    EXPECT_EQ(command(ComponentCommand{7}, 0), 0);
}

// The driver writes its own version even when it refuses a host as too old: 39 is refused and 40
// is written. For kind 5, the variable keeps its 0. The host version compares as unsigned, since
// 0xFFFFFFFF read as -1 would be too old.
TEST(Loading, HandshakeAcceptsOnlyKnownKindsAndNewEnoughHosts) {
    const struct {
        int32_t kind;
        uint32_t hostVersion, accepted, written;
    } cases[] = {{7, 39, 0, 40}, {7, 40, 1, 40}, {28, 0xFFFFFFFF, 1, 40}, {5, 99, 0, 0}};
    const DriverExports driver;
    EXPECT_EQ(driver.CheckVersion(), 27);
    for (const auto& c : cases) {
        uint32_t written = 0;
        EXPECT_EQ(driver.bDLLCompatible(CompatibilityKind{c.kind}, c.hostVersion, &written), c.accepted);
        EXPECT_EQ(written, c.written);
    }
}

// Each of the two version numbers is wrong once, then the module is one without the functions. The
// last call succeeds, so a refused binding does not stand in the way of a later one.
TEST(Loading, BindingNeedsTheRightVersionAndEveryFunction) {
    const DriverExports driver;
    for (auto* bind : {&driver.bInitKLCalcFromVM, &driver.bInitKLConvFromVM}) {
        EXPECT_FALSE(bind(pGetRuntimeModule(), 1, 2));
        EXPECT_FALSE(bind(pGetRuntimeModule(), 2, 3));
        EXPECT_FALSE(bind(GetModuleHandleW(nullptr), 2, 2));
        EXPECT_TRUE(bind(pGetRuntimeModule(), 2, 2));
    }
}

// The two failed attaches count for nothing and the two good ones make 2. The detaches leave 1, 0
// and 0, and the third still answers 1.
TEST(Loading, AttachesAreCountedAndAFailedOneLeavesNothing) {
    const DriverExports driver;
    const auto attach = [&](void* module) {
        AttachRecord record{.runtimeModule = module};
        return driver.Execution(ExecutionCode::Attach, &record);
    };
    const auto isAttached = [&] { return driver.Execution(ExecutionCode::Query4963, nullptr) == 1; };
    driver.bExternalInitLibrary();

    for (int i = 0; i < 2; ++i) EXPECT_EQ(attach(GetModuleHandleW(nullptr)), 0u);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(attach(pGetRuntimeModule()), 1u);
    for (bool staysAttached : {true, false, false}) {
        EXPECT_EQ(driver.Execution(ExecutionCode::Detach, nullptr), 1u);
        EXPECT_EQ(isAttached(), staysAttached);
    }

    // An attach without a module is accepted. It takes effect at once, so the surplus detach
    // before it did not push the count below zero.
    EXPECT_EQ(attach(nullptr), 1u);
    EXPECT_TRUE(isAttached());
    // Ending the library drops the attach without a Detach, and one that comes afterwards does no
    // harm.
    driver.ExternalTermLibrary();
    EXPECT_FALSE(isAttached());
    driver.Execution(ExecutionCode::Detach, nullptr);

    // Nothing is attached at this point, so these answers do not depend on an attach.
    for (const auto& [code, answer] : {std::pair{4879u, 1u}, {5684, 1}, {5864, 1}, {5238, 0}, {4000, 0}}) {
        EXPECT_EQ(driver.Execution(ExecutionCode{code}, nullptr), answer);
    }
}

}  // namespace
}  // namespace korvan::runtime
