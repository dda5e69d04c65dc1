/*
 * Checks a single error object: its message and level, its extra information, typed items,
 * sub-errors and the full text built from all of them. SetError looks up an id and fills in the
 * arguments, while the Add, Append and Prepend calls put further text around it. Several tests
 * pass an error its own strings or its own sub-error, and others count references to see which
 * objects an error holds on to.
 */
#include "foundation/errors/error.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/wide_string.h"
#include "standins/runtime/runtime.h"

namespace korvan {
namespace {

using namespace std::string_literals;

struct SharedObject : CKVUnknown {};

// Counts without ever deleting, because the object lives on the stack. It starts at 0, so the
// count equals the references that errors hold.
struct HandlerObject final : IErrorHandlerObject {
    uint32_t AddRef() override { return ++count; }
    uint32_t Release() override { return --count; }
    uint32_t count = 0;
};

TEST(Error, TakesMessageAndStateFromItsId) {
    CXError error;
    error.SetError(ErrorId::DuplicateKey, {u"CUSTOMER", u"ID"});
    EXPECT_EQ(error.nGetCode(), ErrorId{170104});
    EXPECT_EQ(error.nGetState(), ErrorLevel::Recoverable);
    EXPECT_EQ(error.pGetMessage(), u"Duplicate value in <CUSTOMER> for the unique key <ID>."s);

    // AddError puts its message in front and takes over the code and level, whereas AppendMessage
    // adds text at the end and leaves both alone. The list of message ids follows the order of the
    // text.
    error.AddError(ErrorId::UnexpectedFailure, {u"P"});
    error.AppendMessage(MessageId::OutOfMemory);
    EXPECT_EQ(error.nGetCode(), ErrorId{170153});
    EXPECT_EQ(error.nGetState(), ErrorLevel::Fatal);
    EXPECT_EQ(error.pGetMessage(),
              u"Unexpected failure in the provider <P>.\r\n"
              u"Duplicate value in <CUSTOMER> for the unique key <ID>.\r\nOut of memory."s);
    EXPECT_EQ(error.GetMessageIds(), (std::vector{MessageId{2181}, MessageId{1170}, MessageId{25193}}));
}

TEST(Error, SaysInsideItselfWhatItCouldNotFind) {
    // The text %0 produces nothing, so message 7 exists but is empty. Message 6 cannot be loaded
    // at all, and the two cases are reported differently.
    runtime::GetRuntime().SetMessage(7, u"%0");
    CXError error;
    error.SetError(ErrorId{99});
    error.PrependMessage(MessageId{6});
    error.AddInfoMessage(MessageId::None);
    error.AppendMessage(MessageId{7});

    EXPECT_EQ(error.nGetCode(), ErrorId::None);
    EXPECT_EQ(error.nGetState(), ErrorLevel::Fatal);
    EXPECT_EQ(error.pGetMessage(), u""s);
    // Compares the beginning alone, because the last error number that follows can vary.
    EXPECT_TRUE(
        std::u16string_view(error.pGetInfo())
            .starts_with(u"##(CXError)-Pas de definition d'erreur dans gstErrorDef pour l'identifiant <99>##\r\n"
                         u"##(CXError)-Ressource <6> non chargée##\r\n"
                         u"##(CXError)-Ressource <7> vide. LastError = <"));
}

TEST(Error, OutOfMemoryLeavesStateAndCodeClear) {
    CXError error;
    error.SetError(ErrorId::NotSupported);
    error.SetOutOfMemory();
    // An error that ran out of memory still counts as clear. It is recognised by its message and
    // by system error 14, ERROR_OUTOFMEMORY, not by its state or code.
    EXPECT_TRUE(error.bIsClear());
    EXPECT_EQ(error.nGetCode(), ErrorId::None);
    EXPECT_EQ(error.pGetMessage(), u"Out of memory."s);
    EXPECT_EQ(error.nGetSystemError(), 14u);
    EXPECT_NE(error.pGetSystemErrorText(), u""s);

    error.SetSystemError(0);
    EXPECT_EQ(error.pGetSystemErrorText(), u""s);
}

TEST(Error, MayBeGivenItsOwnTextsAndSubErrors) {
    CXError error;
    error.SetSystemErrorText(u"denied");
    // The second argument points into the error being set, so the text must be formatted before
    // the old strings are given up.
    error.SetError(ErrorId::CannotOpen, {u"f", error.pGetSystemErrorText()});
    EXPECT_EQ(error.pGetMessage(), u"<f> cannot be opened. denied"s);

    error.AddInfo(u"a");
    error.AddInfo(error.pGetInfo());
    // The info is now "a", a line break and "a". Skipping three characters leaves the second "a",
    // which goes in front and makes three lines.
    error.PrependInfo(error.pGetInfo() + 3);
    EXPECT_EQ(error.pGetInfo(), u"a\r\na\r\na"s);

    error.SetItem(EIT_ITEMNAME, u"NAME");
    error.SetItem(EIT_ITEMNAME, error.pGetItemText(EIT_ITEMNAME) + 1);
    EXPECT_EQ(error.pGetItemText(EIT_ITEMNAME), u"AME"s);

    error.AddSubErrorCopy(error);
    // The source belongs to the error that is overwritten and must outlive its own replacement.
    // The copy was taken before any sub-error existed, so the count drops to 0.
    error.CopyFrom(*error.pGetSubError(0));
    EXPECT_EQ(error.pGetMessage(), u"<f> cannot be opened. denied"s);
    EXPECT_EQ(error.nGetSubErrorCount(), 0u);
}

TEST(Error, ItemsKeepTheirPlaceAndRefuseTheWrongKind) {
    CXError error;
    error.SetItem(EIT_ITEMNAME, u"first");
    error.SetItem(EIT_ADOCODE, 0x80040E2Fu);
    error.SetItem(EIT_ITEMNAME, u"second");
    // A null text is ignored and does not remove the item. The next two calls are ignored as well,
    // since the file is a text item and the base code a number.
    error.SetItem(EIT_ITEMNAME, static_cast<const char16_t*>(nullptr));
    error.SetItem(EIT_SRCFILE, 5);
    error.SetItem(EIT_BASECODE, u"5");
    for (uint32_t unknown : {0, 34, 35, 48}) error.SetItem(eErrorInfoItem{unknown}, u"x");

    ASSERT_EQ(error.nGetItemCount(), 2u);
    EXPECT_EQ(error.GetItemAt(0).text(), u"second"s);
    EXPECT_EQ(error.nGetItemNumber(EIT_ADOCODE), static_cast<int32_t>(0x80040E2F));
}

TEST(Error, CountsItsObjectsAndKeepsTheSharedOneWithinItsModule) {
    const auto shared = MakeRef<SharedObject>();
    HandlerObject handler;
    {
        _CXErrorModule17 error;
        // Setting the same object twice must not leave a second reference behind.
        for (int i = 0; i < 2; ++i) {
            error.SetItem(EIT_DATAACCESS, shared.get());
            error.SetItem(EIT_EXCEPTIONJAVA, &handler);
        }
        const _CXErrorModule17 sameModule = error;
        const CXError noModule = error;
        // One reference is the test's own and one each belongs to error and sameModule. The plain
        // CXError copy leaves the shared object out but takes the handler, which is therefore held
        // three times as well.
        EXPECT_EQ(shared->nGetRefCount(), 3u);
        EXPECT_EQ(handler.count, 3u);

        CXError taker(0);
        taker.TakeFrom(error);
        // The move to an error of another module drops the shared object, so the test and
        // sameModule remain. The handler goes along as the one item of taker.
        EXPECT_EQ(shared->nGetRefCount(), 2u);
        EXPECT_EQ(taker.nGetItemCount(), 1u);
        EXPECT_EQ(error.nGetItemCount(), 0u);
    }
    EXPECT_EQ(shared->nGetRefCount(), 1u);
    EXPECT_EQ(handler.count, 0u);
}

TEST(Error, FullTextShowsTheChosenSectionsInGroups) {
    CXError inner;
    inner.AppendMessageText(u"Inner.");
    CXError error;
    error.SetError(ErrorId::TableNotOpen, {u"T"});
    error.SetText(&error.contextName, u"Main");
    error.SetText(&error.contextDetail, u"start");
    error.contextLine = 12;
    // The line break at the end must not show up as an extra blank line in the full text.
    error.SetSystemErrorText(u"Denied.\r\n");
    error.AddInfo(u"More.");
    // 2^40 does not fit in 32 bits, so a shortened number would be visible. The empty user name
    // below is left out of the details.
    error.SetItem(EIT_RECNUM, int64_t{1} << 40);
    error.SetItem(EIT_USERNAME, u"");
    error.SetItem(EIT_DATEHEURE, u"noon");
    error.SetItem(EIT_BASECODE, -3);
    error.AddSubErrorCopy(inner);

    using enum ErrorText;
    // The first row drops sections that have nothing to say, while the last lacks OmitMissing and
    // therefore names them, as in "No module." The message of the sub-error appears both under the
    // outer message and in its own section.
    const struct {
        const CXError& error;
        Flags<ErrorText> flags;
        std::u16string_view text;
    } cases[] = {
        {error,
         {AllSections, OmitMissing},
         u"Context:\r\nIn Main (start), line 12\r\n\r\n"
         u"What happened:\r\nThe table <T> is not open.\r\nInner.\r\n\r\n"
         u"Error code: 19\r\nLevel: fatal error\r\n\r\n"
         u"System error message:\r\nDenied.\r\n\r\n"
         u"Module: kv270oldb64.dll (01A270067 - 27.0.67.0)\r\n\r\n"
         u"Technical information:\r\nMore.\r\n\r\n"
         u"Details:\r\nEIT_RECNUM : <1099511627776>\r\nEIT_DATEHEURE : noon\r\nEIT_BASECODE : <-3>\r\n\r\n"
         u"\r\n----- Sub-error 1 -----\r\n\r\n"
         u"What happened:\r\nInner.\r\n\r\nError code: 0\r\nLevel: no error\r\n\r\n"},
        {error, {Code, Items, Short}, u"Error code: 19\r\nEIT_RECNUM : <1099511627776>\r\nEIT_BASECODE : <-3>\r\n"},
        {inner,
         {AllSections, NoMessageHeading, Short},
         u"Inner.\r\nError code: 0\r\nLevel: no error\r\nExtra code: 0\r\nNo system error code.\r\n"
         u"No system error message.\r\nNo module.\r\nNo technical information.\r\nNo details.\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.GetFullText(c.flags).view(), c.text);
}

}  // namespace
}  // namespace korvan
