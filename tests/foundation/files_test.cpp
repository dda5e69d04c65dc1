/*
 * Checks file access on real files in a scratch folder: opening, reading, writing, seeking,
 * resizing, copying and locking through IXStream, then path prefixes and the CFileObject wrapper.
 * The fixture's pOpen writes a file and opens a stream on it, and ExpectFailure compares the
 * message and system error that a failed call left in the stream. Tests that read a file back from
 * the folder look at the disk and not at the stream's own view.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "foundation/files/file_object.h"
#include "foundation/files/file_stream.h"
#include "foundation/files/file_system.h"
#include "support/scratch_folder.h"

namespace korvan {
namespace {

using namespace std::literals;

constexpr uint32_t kReadWrite = GENERIC_READ | GENERIC_WRITE;
constexpr uint32_t kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

class FileStream : public testing::Test {
protected:
    /// A stream on a new file with this content.
    Ref<IXStream> pOpen(std::string_view content, std::u16string_view name = u"data") {
        auto stream = MakeRef<IXStream>();
        // Sharing both reading and writing lets a test open the same file a second time or read it
        // back while the stream is open.
        EXPECT_TRUE(stream->bOpen(folder_.Write(name, content), kReadWrite, kShareAll, OPEN_EXISTING, 0));
        return stream;
    }

    static void ExpectFailure(const IXStream& stream, MessageId message, LONG systemError) {
        const CXError& error = *stream.pGetError();
        EXPECT_EQ(error.nGetState(), ErrorLevel::Fatal);
        // MessageId::None stands for an error that carries a system error but no message id at
        // all.
        EXPECT_EQ(error.GetMessageIds(), message == MessageId::None ? std::vector<MessageId>() : std::vector{message});
        EXPECT_EQ(LONG(error.nGetSystemError()), systemError);
    }

    CScratchFolder folder_;
};

TEST_F(FileStream, OpensAsItsDispositionSays) {
    // A size of -1 marks an open that must fail. Fields left out of a row are zero, so a plain
    // success must also leave the last error at 0.
    const struct {
        uint32_t disposition;
        bool exists, created;
        int64_t size;
        LONG error;
        MessageId message;
    } cases[] = {
        {CREATE_NEW, false, false, 0},
        {CREATE_NEW, true, false, -1, ERROR_FILE_EXISTS, MessageId::None},
        {CREATE_ALWAYS, true, true, 0, ERROR_ALREADY_EXISTS},
        {OPEN_EXISTING, false, false, -1, ERROR_FILE_NOT_FOUND, MessageId::FileOpen},
        {OPEN_ALWAYS, false, true, 0},
        {OPEN_ALWAYS, true, false, 3, ERROR_ALREADY_EXISTS},
        {TRUNCATE_EXISTING, true, false, 0},
    };
    const std::u16string path = folder_.PathOf(u"été");
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        // Starts each case without the file. The result is ignored because there may be nothing to
        // delete.
        bDeleteFile(path);
        if (c.exists) folder_.Write(u"été", "abc");
        IXStream stream;
        // Starts as the opposite of the expected value, so a call that leaves the flag alone is
        // caught.
        bool created = !c.created;
        EXPECT_EQ(stream.bOpen(path, kReadWrite, 0, c.disposition, 0, &created), c.size >= 0);
        EXPECT_EQ(LONG(GetLastError()), c.error);
        EXPECT_EQ(created, c.created);
        if (c.size < 0) ExpectFailure(stream, c.message, c.error);
        EXPECT_EQ(stream.nGetSize(), c.size);
    }
}

TEST_F(FileStream, AnErrorNamesTheFullPathOrTheDisplayPath) {
    IXStream stream;
    EXPECT_FALSE(stream.bOpen(folder_.PathOf(u"a/../absent/file"), GENERIC_WRITE, 0, CREATE_ALWAYS, 0));
    ExpectFailure(stream, MessageId::FileCreate, ERROR_PATH_NOT_FOUND);
    // The path in the error is the resolved one, in which "a/.." has disappeared.
    EXPECT_EQ(stream.pGetError()->pGetItemText(EIT_SRCFILE), folder_.PathOf(u"absent") + kPathSeparator + u"file");

    stream.bSetDisplayPath(u"the photo");
    EXPECT_FALSE(stream.bReopen(GENERIC_READ, 0, OPEN_EXISTING, 0));
    EXPECT_EQ(stream.pGetError()->pGetItemText(EIT_SRCFILE), u"the photo"sv);
    EXPECT_NE(std::u16string_view(stream.pGetError()->pGetMessage()).find(u"the photo"), std::u16string_view::npos);
}

TEST_F(FileStream, AFileInUseIsNeitherEmptiedNorDeleted) {
    const std::u16string path = folder_.Write(u"data", "abc");
    IXStream reader, writer;
    ASSERT_TRUE(reader.bOpen(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0));
    // The reader does not share writing, so this open is refused. CREATE_ALWAYS must not have
    // emptied the file by then, which the read at the end confirms.
    EXPECT_FALSE(writer.bOpen(path, GENERIC_WRITE, kShareAll, CREATE_ALWAYS, 0));
    ExpectFailure(writer, MessageId::FileCreate, ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(bDeleteFile(path));
    EXPECT_FALSE(reader.bWrite("x", 1));
    ExpectFailure(reader, MessageId::FileWrite, ERROR_ACCESS_DENIED);
    EXPECT_EQ(folder_.Read(u"data"), "abc");

    ASSERT_TRUE(reader.bOpen(folder_.Write(u"other", ""), GENERIC_READ, 0, OPEN_EXISTING, 0));
    EXPECT_TRUE(bDeleteFile(path)) << "opening another file lets go of the first";
}

TEST_F(FileStream, ReadsExactlyUnlessAskedForTheCount) {
    const auto stream = pOpen("abcdef");
    char bytes[8] = {};
    uint32_t read = 0;
    EXPECT_TRUE(stream->bWriteAt(4, "XYZ", 3));
    // The write left the seven bytes "abcdXYZ", so four remain from offset 3. With a count to fill
    // in, a short read succeeds.
    EXPECT_TRUE(stream->bReadAt(3, bytes, sizeof bytes, &read));
    EXPECT_EQ(std::string_view(bytes, read), "dXYZ");

    // Two bytes remain and three are wanted. Without a count that is a failure, though the system
    // reports no error, and the info gives the numbers.
    EXPECT_FALSE(stream->bReadAt(5, bytes, 3));
    ExpectFailure(*stream, MessageId::FileRead, 0);
    const std::u16string_view info = stream->pGetError()->pGetInfo();
    for (auto line : {u"bExact=<1>", u"A lire=<3>, lu=<2>", u"Offset=<5>"}) EXPECT_NE(info.find(line), info.npos);

    std::vector<uint8_t> range;
    EXPECT_EQ(stream->ReadRange(1, 2, range).size(), 2u);
    EXPECT_EQ(range, (std::vector<uint8_t>{'b', 'c'}));
    // The failed read above stopped at 7. ReadRange took bytes 1 and 2 since then, so it must have
    // put the position back.
    EXPECT_EQ(stream->nGetOffset(), 7u);
    EXPECT_TRUE(stream->ReadRange(1, 7, range).empty());
    // The size must be checked against the file before memory is set aside for it.
    EXPECT_TRUE(stream->ReadRange(0, UINT64_MAX, range).empty());
}

TEST_F(FileStream, SeeksWith64Bits) {
    const auto stream = pOpen("abc");
    // The offset needs 33 bits. Seeking past the end is allowed and does not make the file longer.
    EXPECT_TRUE(stream->bSeek(0x1FFFFFFFF, FILE_BEGIN));
    EXPECT_EQ(stream->nGetSize(), 3);
    EXPECT_FALSE(stream->bSeek(-4, FILE_END));
    ExpectFailure(*stream, MessageId::FileSeek, ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(stream->nGetOffset(), 0x1FFFFFFFFu);
}

TEST_F(FileStream, ResizingNeverOverwritesContent) {
    // Adding UINT64_MAX to 3 would wrap around to 2 and cut the file, so it must be refused.
    // bPreallocate sets the size itself, which may shorten the file, and refuses 0.
    const struct {
        bool (IXStream::*resize)(uint64_t);
        uint64_t size;
        bool succeeds;
        std::string_view content;
    } cases[] = {
        {&IXStream::bExtendBy, 0, true, "abc"},           {&IXStream::bExtendBy, 2, true, "abc\0\0"sv},
        {&IXStream::bExtendBy, UINT64_MAX, false, "abc"}, {&IXStream::bPreallocate, 0, false, "abc"},
        {&IXStream::bPreallocate, 2, true, "ab"},         {&IXStream::bPreallocate, 3, true, "abc"},
        {&IXStream::bPreallocate, 5, true, "abc\0\0"sv},
    };
    for (const auto& c : cases) {
        // The stream is a temporary that closes at the end of this statement, before the content
        // is read from disk.
        EXPECT_EQ((*pOpen("abc").*c.resize)(c.size), c.succeeds);
        EXPECT_EQ(folder_.Read(u"data"), c.content);
    }
    EXPECT_TRUE(pOpen("abc")->bSetEnd(1, EndOrigin::End));
    EXPECT_EQ(folder_.Read(u"data"), "abc\0"sv);
}

TEST_F(FileStream, ReadsLines) {
    // With 79 characters in front, CR is byte 80 and LF byte 81, so a reader working in pieces of
    // 80 meets a line end split in two.
    const std::string x79(79, 'x');
    const struct {
        std::string content;
        LineEnd lineEnd;
        size_t capacity;
        std::string lines;
    } cases[] = {
        {"ab\r\ncd\ref\n", LineEnd::Any, 99, "ab|cd|ef|"}, {"ab\r\ncd\ref\n", LineEnd::CrLfOnly, 99, "ab|cd\ref\n|"},
        {"\r\n\rlast\r", LineEnd::Any, 99, "||last|"},     {x79 + "\r\nb", LineEnd::Any, 99, x79 + "|b|"},
        {x79 + "\r", LineEnd::Any, 99, x79 + "|"},         {x79 + "\r\r\nb", LineEnd::CrLfOnly, 99, x79 + "\r|b|"},
        {x79 + "x", LineEnd::Any, 99, x79 + "x|"},         {"abcde\r\nabc\r\n", LineEnd::Any, 4, "abc+de|abc|"},
    };
    for (const auto& c : cases) {
        const auto stream = pOpen(c.content);
        std::vector<char> line(c.capacity);
        std::string lines;
        // A plus marks a line that did not fit, a bar a complete one. A buffer of 4 holds three
        // characters and the terminator, so "abcde" arrives as "abc+" and "de|".
        for (bool cut = false; stream->bReadLineA(line, cut, c.lineEnd);) lines += line.data() + (cut ? "+"s : "|"s);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(FileStream, CopiesRanges) {
    std::string content(100'000, '\0');
    // A period of 251 does not divide the usual power-of-two buffer sizes, so a block that is
    // repeated or misplaced changes the content.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 251);
    const auto source = pOpen(content);
    // A count of -1 means up to the end. A longer count is cut there, and an offset behind the end
    // copies nothing yet succeeds.
    const struct {
        uint64_t offset;
        int64_t count;
        size_t copied;
    } cases[] = {
        {10, -1, 99'990}, {10, 70'000, 70'000}, {0, 65'536, 65'536}, {99'999, 5, 1}, {200'000, -1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(source->bSaveRangeToFile(folder_.PathOf(u"copy"), c.offset, c.count));
        // substr would throw for the offset behind the end, hence the separate empty case.
        // EXPECT_TRUE avoids printing 100,000 bytes on a mismatch.
        EXPECT_TRUE(folder_.Read(u"copy") == (c.copied ? content.substr(c.offset, c.copied) : ""));
        EXPECT_EQ(source->nGetOffset(), c.offset + c.copied);
    }

    const auto target = pOpen("head", u"target");
    EXPECT_TRUE(target->bAppendFileRange(folder_.Write(u"tail", "0123"), 1, 2));
    EXPECT_FALSE(target->bAppendFileRange(folder_.PathOf(u"absent"), 0, -1));
    ExpectFailure(*target, MessageId::FileOpen, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(IXStream().bCopyTo(*target, -1));
    EXPECT_EQ(folder_.Read(u"target"), "head12");

    // The source can no longer be read, so the copy fails, and the unfinished target file must be
    // gone afterwards.
    ASSERT_TRUE(source->bReopen(GENERIC_WRITE, 0, OPEN_EXISTING, 0));
    EXPECT_FALSE(source->bSaveRangeToFile(folder_.PathOf(u"copy"), 0, -1));
    EXPECT_FALSE(folder_.bHas(u"copy"));
}

TEST_F(FileStream, LocksBelongToTheStream) {
    const auto first = pOpen("abcdef");
    IXStream second;
    ASSERT_TRUE(second.bOpen(first->pGetPath(), GENERIC_READ, kShareAll, OPEN_EXISTING, 0));
    EXPECT_TRUE(first->bLockRange(2, 2));
    // Bytes 3 to 7 overlap the lock on 2 and 3. This call fails at once, whereas bSetFileLock
    // further down waits.
    EXPECT_FALSE(second.bLockRange(3, 5));
    ExpectFailure(second, MessageId::FileLock, ERROR_LOCK_VIOLATION);
    EXPECT_FALSE(second.bUnlockRange(2, 2));
    EXPECT_EQ(second.pGetError()->GetMessageIds(), std::vector{MessageId::FileUnlock});
    EXPECT_TRUE(first->bUnlockRange(2, 2));
    EXPECT_TRUE(second.bLockRange(3, 5));
    EXPECT_FALSE(first->bLockRangeRaw(7, 1));

    // Succeeds although second still holds bytes 3 to 7, so the lock for the whole file does not
    // collide with locks on those bytes.
    ASSERT_TRUE(first->bSetFileLock(true, /*exclusive=*/true));
    std::atomic<bool> granted = false;
    std::thread waiter([&] { granted = second.bSetFileLock(true, /*exclusive=*/false); });
    // Gives the waiter time to get the lock wrongly. If the thread starts late, the check still
    // passes, so the delay cannot cause a false failure.
    Sleep(30);
    EXPECT_FALSE(granted);
    first->bSetFileLock(false, /*exclusive=*/true);
    waiter.join();
    EXPECT_TRUE(granted);
}

TEST_F(FileStream, KnowsTheIdentityOfAnOpenFile) {
    const auto stream = pOpen("");
    char16_t identity[MAX_PATH];
    ASSERT_TRUE(stream->bGetFileIdentity(identity));
    // The identity can be opened like a path. The exclusive open after it must fail because stream
    // still has the file, which shows that both names mean the same one.
    IXStream same;
    EXPECT_TRUE(same.bOpen(identity, GENERIC_READ, kShareAll, OPEN_EXISTING, 0));
    EXPECT_FALSE(same.bOpen(identity, GENERIC_READ, 0, OPEN_EXISTING, 0)) << "it is the file that is open";
    EXPECT_FALSE(same.bGetFileIdentity(identity));
    EXPECT_EQ(nGetDriveType(folder_.PathOf(u"absent ")), UINT{DRIVE_NO_ROOT_DIR});
}

TEST_F(FileStream, OpensALongPath) {
    const std::u16string path = folder_.PathOf(std::u16string(250, u'n'));
    IXStream stream;
    ASSERT_TRUE(stream.bOpen(path, GENERIC_WRITE, 0, CREATE_NEW, 0));
    EXPECT_EQ(stream.pGetPath(), uR"(\\?\)" + path);
    stream.Close();
    EXPECT_TRUE(bDeleteFile(path));
}

// A file path of 259 characters and its terminator just fill MAX_PATH, so 260 needs the prefix.
// Directories need it from 248, as Windows keeps 12 characters free for a file name inside them.
TEST(FilePath, GetsThePrefixFromTheLengthThatNeedsIt) {
    const struct {
        size_t length;
        bool directory, prefixed;
    } cases[] = {
        {259, false, false}, {260, false, true}, {300, false, true}, {247, true, false}, {248, true, true},
    };
    for (const auto& c : cases) {
        std::u16string text = uR"(\\server\share\)";
        text.resize(c.length, u'n');
        // One of the two leading backslashes is dropped, so that "\\server" continues the prefix
        // as "\server".
        const std::u16string expected = c.prefixed ? uR"(\\?\UNC)" + text.substr(1) : text;
        CFilePath path;
        path.SetFullPath(text, c.directory);
        EXPECT_EQ(path.view(), expected);
        path.Resolve(c.directory);
        EXPECT_EQ(path.view(), expected);
    }
    EXPECT_TRUE(bIsUncPath(uR"(\\server\share)"));
    EXPECT_FALSE(bIsUncPath(uR"(\\server)"));
}

TEST(FileObject, FailsWithoutAStreamAndKeepsOneThatCouldNotOpen) {
    const CScratchFolder folder;
    CFileObject file;
    EXPECT_FALSE(file.bWrite("a", 1));
    EXPECT_EQ(file.nGetSize(), -1);
    EXPECT_EQ(file.pGetStreamError(), nullptr);
    EXPECT_FALSE(file.bOpen(folder.PathOf(u"absent"), GENERIC_READ, 0, OPEN_EXISTING, 0));
    EXPECT_EQ(file.pGetStreamError()->GetMessageIds(), std::vector{MessageId::FileOpen});

    // The raw pointer carries one reference, which Adopt takes over without adding another. After
    // the next statement file holds the sole one.
    IXStream* stream = CFileObject::pCreateStream().pDetach();
    file.AttachStream(Ref<IXStream>::Adopt(stream).get());
    // Attaching the stream it already holds must not release that last reference first, as this
    // would destroy the stream.
    file.AttachStream(stream);
    EXPECT_EQ(stream->nGetRefCount(), 1u);
}

TEST(FileObject, PrintsAndReadsBackWideLines) {
    const CScratchFolder folder;
    CFileObject file;
    ASSERT_TRUE(file.bOpen(folder.PathOf(u"text"), kReadWrite, 0, CREATE_ALWAYS, 0));
    EXPECT_TRUE(file.bPrintfWide(u"%s=%d\r\n%2000d", u"é", 7, 1));
    EXPECT_TRUE(file.bPrintfAnsi("%2000d", 1));
    // A single print is cut at 1,024 characters, which take two bytes each in the wide call and
    // one in the other.
    EXPECT_EQ(file.nGetSize(), 1024 * 2 + 1024);

    char16_t line[10];
    bool truncated = true;
    EXPECT_TRUE(file.bSeek(0, FILE_BEGIN) && file.bReadLineWideDefault(line, truncated));
    EXPECT_EQ(line, u"é=7"sv);
    EXPECT_FALSE(truncated);
    // "é=7" and its line end are five characters of two bytes, so the position is just behind the
    // first line.
    EXPECT_EQ(file.nGetPosition(), 10u);
}

}  // namespace
}  // namespace korvan
