/*
 * Checks how an error state collects failures and passes them on. Errors reach it through bFail,
 * through CatchErrors around code that throws, or through AddRuntimeError for failed conversions.
 * The first one sets the code, kind and names, and later ones are nested inside it. Other tests
 * read a state that is still empty, starve the recording of memory, and hand the result over to a
 * host pointer.
 */
#include "foundation/errors/error_state.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/errors/raise.h"
#include "foundation/failing_heap.h"
#include "standins/runtime/runtime_control.h"

namespace korvan {
namespace {

using namespace std::string_literals;

constexpr ErrorPosition kPosition{ErrorSource::EntryPoints, 7};
const std::u16string kPositionLine = u"IEKVOLDB=6.7\r\nModule=<KVOLDB>\r\nVersion=<27.0.67.0>";

// Adds its line before it may throw, so a test can see that a failing context does not cost the
// error itself.
struct Context final : IErrorContext {
    void AddConnectionInfo(CXError& error) override {
        error.AddInfo(u"context");
        if (throws) throw std::runtime_error("no more to say");
    }
    bool throws = false;
};

TEST(ErrorState, KeepsTheFirstErrorAndNestsLaterOnes) {
    Context context;
    CErrorState state;
    // The kind is given here and does not follow from the id. bFail returns false, so a caller can
    // return its result directly.
    EXPECT_FALSE(bFail(&state, {ErrorId::TableNotOpen, kPosition, {u"T"}, u"T", u"C"}, &context, ErrorKind::Duplicate));
    bFail(&state, {ErrorId::TableMissing, kPosition, {u"U"}, u"", u"D"}, &context);
    bFail(&state, {ErrorId::NoTransaction, kPosition}, &context);
    AddErrorLine(&state, u"line");

    EXPECT_EQ(state.nGetCode(), ErrorKind::Duplicate);
    EXPECT_EQ(state.nGetErrorCode(), 19u);
    EXPECT_EQ(state.pGetTableName(), u"T"s);
    EXPECT_EQ(state.pGetItemName(), u"C"s);
    EXPECT_EQ(state.error().nGetItemNumber(EIT_NATIVECODE), 19);
    EXPECT_EQ(state.error().pGetInfo(), kPositionLine + u"\r\ncontext");
    EXPECT_EQ(state.error().pGetMessage(),
              u"The table <T> is not open.\r\nThe table <U> does not exist in the data source."s);
    // The names passed with a later error are not kept: neither the state nor the sub-error shows
    // D.
    EXPECT_EQ(state.error().pGetSubError(0)->pGetItemText(EIT_ITEMNAME), nullptr);
    EXPECT_EQ(nGetInnermostErrorCode(&state), ErrorId::NoTransaction);
    // AddErrorLine writes to the innermost error. The context line is absent there, since the
    // context was asked for the first error alone.
    EXPECT_EQ(pGetInnermostError(&state)->pGetInfo(), kPositionLine + u"\r\nline");

    // Builds the text once before the reset, so that a text kept from the old error would show up
    // below. Asking twice afterwards shows that nothing piles up between calls.
    state.pGetFullText();
    state.Reset();
    EXPECT_EQ(state.nGetCode(), ErrorKind::None);
    EXPECT_EQ(state.pGetTableName(), nullptr);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(state.pGetFullText(), u"Error code: 0\r\nLevel: no error\r\n"s);
}

TEST(ErrorState, AnswersAClearErrorBeforeAnythingIsRecorded) {
    CErrorState state;
    const CErrorState& unchanged = state;
    EXPECT_TRUE(unchanged.bWantsFullErrors());
    EXPECT_TRUE(unchanged.error().bIsClear());
    EXPECT_EQ(state.nGetErrorCode(), 0u);
    EXPECT_EQ(state.nGetCode(), ErrorKind::None);
    EXPECT_EQ(state.nGetErrorState(), ErrorLevel::Clear);
    EXPECT_EQ(state.pGetTableName(), nullptr);
    EXPECT_EQ(state.pGetItemName(), nullptr);
    EXPECT_EQ(state.pGetHeldValue()->code, 0u);
    EXPECT_EQ(state.pGetFullText(), u"Error code: 0\r\nLevel: no error\r\n"s);
}

TEST(ErrorState, RecordsAThrownErrorWithTheKindOfItsId) {
    // ThrowError is given no kind, so CatchErrors finds it from the id: 170104, the duplicate key,
    // becomes 3, while 8 becomes 0.
    const std::pair<uint32_t, int32_t> cases[] = {{170104, 3}, {170157, 0}, {170158, 4},
                                                  {170161, 4}, {170166, 8}, {8, 0}};
    Context context;
    context.throws = true;
    for (const auto& c : cases) {
        CErrorState state;
        EXPECT_FALSE(CatchErrors(&state, &context, [&] { ThrowError({ErrorId{c.first}, kPosition}); }));
        EXPECT_EQ(state.nGetErrorCode(), c.first);
        EXPECT_EQ(state.nGetCode(), ErrorKind{c.second});
    }
    // Without a state the thrown error is dropped and only the false result remains. A callable
    // that returns nothing counts as a success, and std::bad_alloc passes through to the caller.
    EXPECT_FALSE(CatchErrors(nullptr, nullptr, []() -> bool { ThrowError({ErrorId::NotSupported, kPosition}); }));
    EXPECT_TRUE(CatchErrors(nullptr, nullptr, [] {}));
    EXPECT_THROW(CatchErrors(nullptr, nullptr, [] { throw std::bad_alloc(); }), std::bad_alloc);
}

TEST(ErrorState, LetsTheRuntimeDescribeAFailedConversion) {
    Context context;
    CErrorState state;
    // The arguments after the state are the conversion result, the source type and the target
    // type, as the expected message for 102, 1 and 2 shows. The result is added to a base to form
    // the error code.
    AddRuntimeError(&state, 105, 16, 8, kPosition, &context, u"T", u"C");
    state.SetNoHandOver(true);
    AddRuntimeError(&state, 102, 1, 2, kPosition, &context, u"T", u"C");

    EXPECT_EQ(state.nGetCode(), ErrorKind::General);
    EXPECT_EQ(state.nGetErrorCode(), runtime::kConversionErrorBase + 105);
    EXPECT_EQ(state.pGetItemName(), u"C"s);
    EXPECT_EQ(state.error().pGetInfo(), kPositionLine + u"\r\ncontext");
    EXPECT_EQ(pGetInnermostErrorMessage(&state), u"A value of type 1 cannot be converted to type 2 (result 102)."s);
    EXPECT_EQ(pGetInnermostError(&state)->pGetInfo(), u""s);
}

TEST(ErrorState, KeepsKindAndCodeWhereverMemoryRunsOut) {
    Context context;
    bool refused = true;
    // Allows 0 allocations, then 1, then 2, until a run meets no refusal. That way memory runs out
    // once at each allocation on the path, and the code and kind must survive it.
    for (int successes = 0; refused; ++successes) {
        CErrorState state;
        {
            // The state is declared outside this block, so it is checked and destroyed with memory
            // available again.
            const CFailingHeap heap(successes);
            CatchErrors(&state, &context, [] { ThrowError({ErrorId::DuplicateKey, kPosition, {u"T", 1}, u"T"}); });
            AddRuntimeError(&state, 105, 16, 8, kPosition);
            state.pGetFullText();
            refused = heap.bHasRefused();
        }
        ASSERT_EQ(state.nGetErrorCode(), 170104u) << successes;
        ASSERT_EQ(state.nGetCode(), ErrorKind::Duplicate) << successes;
    }
}

TEST(ErrorState, HandOverReplacesWhatTheHostStillHolds) {
    CErrorState local;
    IErrorState* out = nullptr;
    bFail(&local, {ErrorId::NotSupported, kPosition}, nullptr, ErrorKind::NotSupported);
    // Taking a state from itself must leave it unchanged; the code 8 below would be lost
    // otherwise.
    TakeErrorState(local, local);
    HandOverErrorState(local, &out);
    EXPECT_EQ(out->nGetErrorCode(), 8u);
    EXPECT_EQ(out->nGetCode(), ErrorKind::NotSupported);

    // The first hand-over emptied local, so this one must replace the error in out with a clear
    // one, not leave the old one standing. The caller then owns the reference and releases it.
    HandOverErrorState(local, &out);
    EXPECT_EQ(out->nGetErrorCode(), 0u);
    EXPECT_EQ(out->nGetCode(), ErrorKind::None);
    out->Release();
}

}  // namespace
}  // namespace korvan
