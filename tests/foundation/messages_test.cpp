/*
 * Checks that messages exist with the same inserts in three languages, and that formatting one
 * survives unsuitable arguments. Text registered with the runtime is preferred to the built-in
 * table, and results are cut to the space they are given. The runtime's messages and the callback
 * are global, so the test that swaps the callback puts it back.
 */
#include "foundation/errors/messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/errors/error_table.h"
#include "foundation/errors/message_table.h"
#include "foundation/runtime_services.h"
#include "foundation/text/wide_string.h"
#include "standins/runtime/runtime.h"

namespace korvan {
namespace {

// Gathers the character after each percent sign as a set, so order and repetition do not count:
// "%2 of %1, %2!s!" gives 1 and 2.
std::set<char16_t> InsertsOf(std::u16string_view text) {
    std::set<char16_t> inserts;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'%') inserts.insert(text[i + 1]);
    }
    return inserts;
}

TEST(Messages, EveryErrorHasOneAndTheLanguagesAgreeOnItsInserts) {
    for (const ErrorDefinition& error : gErrorModule.errors) {
        EXPECT_NE(nGetMessageAttribute(error.message), -1) << static_cast<uint32_t>(error.id);
    }
    for (const MessageRow& row : GetMessageTable()) {
        EXPECT_EQ(InsertsOf(row.spanish), InsertsOf(row.english)) << row.number;
        EXPECT_EQ(InsertsOf(row.french), InsertsOf(row.english)) << row.number;
    }
}

TEST(Messages, NoFormatCanMisreadAnArgument) {
    const struct {
        std::u16string_view format;
        MessageArgs args;
        std::u16string_view text;
    } cases[] = {
        {u"%2 of %1, %2!s!", {u"T", u"C"}, u"C of T, C"},
        {u"%1!d! %2!u! %3!08X! %4!x!", {-5, -1, static_cast<int32_t>(0x80040E2F), 255}, u"-5 4294967295 80040E2F ff"},
        {u"%1!d! %2!u!", {int64_t{1} << 40, UINT64_MAX - UINT32_MAX}, u"1099511627776 18446744069414584320"},
        {u"%1 %1!s! %1!n! %1!*.*s!", {42}, u"42 42 42 42"},
        {u"%1!d!", {u"text"}, u"text"},
        {u"<%2><%99!s!><%1>", {static_cast<const char16_t*>(nullptr)}, u"<><><>"},
        {u"100%%1 %1!", {u"%2%n"}, u"100%1 %2%n!"},
        {u"a%nb%0c", {}, u"a\r\nb"},
    };
    for (const auto& c : cases) {
        CWideString text = u"old";
        // A format that does not suit its argument is passed over: 42 under !n! or !*.*s! is still
        // written as 42.
        EXPECT_EQ(nFormatMessageText(c.format, text, c.args), c.text.size());
        EXPECT_EQ(text.view(), c.text);
    }
}

TEST(Messages, AHugeInsertIsCutRatherThanLosingTheMessage) {
    const std::u16string huge(100'000, u'x');
    CWideString text;
    ASSERT_TRUE(bFormatMessage(MessageId::ExecutionFailed, text, {huge, huge, huge}));
    // The closing >. stands after the inserts, so the cut must fall inside them.
    EXPECT_TRUE(text.view().ends_with(u"xx>."));
}

TEST(Messages, TheHostsTextComesFirstWhateverItsLength) {
    // The lengths lie around 256, the capacity first offered to the host.
    for (size_t length : {1, 256, 257, 300}) {
        const std::u16string hostText(length, u'h');
        runtime::GetRuntime().SetMessage(25193, hostText.c_str());
        CWideString text;
        EXPECT_TRUE(bLookupMessage(MessageId::OutOfMemory, text));
        EXPECT_EQ(text.view(), hostText);
    }
}

TEST(Messages, AShorterSecondAnswerOfTheHostHolds) {
    const auto runtimeCallback = gMessageCallback;
    // Claims 300 characters when offered 256, then answers 3 while filling the whole buffer: the
    // second count must win over both.
    gMessageCallback = [](uint32_t, char16_t* buffer, int32_t capacity) {
        std::fill_n(buffer, capacity, u'h');
        return capacity == 256 ? 300 : 3;
    };
    CWideString text;
    EXPECT_TRUE(bLookupMessage(MessageId::OutOfMemory, text));
    EXPECT_EQ(text.view(), u"hhh");
    gMessageCallback = runtimeCallback;
}

TEST(Messages, AreCutToTheCallersBuffer) {
    runtime::GetRuntime().SetMessage(7, u"From the host");
    const struct {
        uint32_t number, capacity;
        std::u16string_view written;
    } cases[] = {
        {25193, 15, u"Out of memory."},
        {25193, 14, u"Out of memory"},
        {25193, 1, u""},
        {25193, 0, u""},
        {0x10000 + 25193, 4, u"Out"},
        {7, 5, u"From"},
        {7, 0, u""},
        {257, 9, u""},
    };
    for (const auto& c : cases) {
        // Filled with # so that a write at the capacity shows. The capacity includes the
        // terminator: 15 holds all 14 characters of "Out of memory.", 14 only 13.
        std::u16string buffer(20, u'#');
        const uint32_t length = nGetMessageText(MessageId{c.number}, buffer.data(), c.capacity);
        EXPECT_EQ(buffer.substr(0, length), c.written);
        EXPECT_EQ(buffer[c.capacity], u'#');
        EXPECT_TRUE(length == 0 || buffer[length] == 0);
    }
}

}  // namespace
}  // namespace korvan
