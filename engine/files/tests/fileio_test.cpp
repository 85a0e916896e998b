// Files by handle and by path: reads that end early, writes that fall short,
// flushes, locks, modes, moves and renames that keep their destination.
#include "testutil.h"

using namespace vxtest;

namespace {

class FileIo : public TempDirTest {
protected:
    HANDLE Open(const std::string& path, short mode = FILEOPEN_SHARED)
    {
        HANDLE h = INVALID_HANDLE_VALUE;
        EXPECT_EQ(FileOpen(path.c_str(), &h, mode), 0) << path;
        return h;
    }
};

TEST_F(FileIo, ReadEndingEarlyGivesBytesReadAndEndOfFile)
{
    WriteAll(P("f"), Pattern(140));
    HANDLE h = Open(P("f"));
    char buf[100];
    DWORD n = 0;
    ASSERT_EQ(FileRead(h, buf, 100, &n), 0);
    EXPECT_EQ(n, 100u);
    EXPECT_EQ(FileRead(h, buf, 100, &n), VXFILE_ERR_EOF);
    EXPECT_EQ(n, 40u);
    Bytes all = Pattern(140);
    EXPECT_EQ(Bytes(buf, buf + 40), Bytes(all.begin() + 100, all.end()));
    EXPECT_EQ(FileRead(h, buf, 100, &n), VXFILE_ERR_EOF);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(FileRead(h, buf, 10, nullptr), VXFILE_ERR_EOF);
    FileClose(h);
}

// The hook lowers a write's count: the system takes fewer bytes than asked.
short CALLBACK HalfWrites(int kind, HANDLE, DWORD* count, void*)
{
    if (kind == VXFILEIO_WRITE) *count /= 2;
    return 0;
}

TEST_F(FileIo, ShortOrFailedWriteIsAnError)
{
    FileCreate(P("f").c_str(), 0, 0);
    HANDLE h = Open(P("f"));
    char data[100] = {};
    DWORD n = 1234;

    FileIoFailAt(VXFILEIO_WRITE, 2, -3112);
    EXPECT_EQ(FileWrite(h, data, 100, &n), 0);
    EXPECT_EQ(n, 100u);
    EXPECT_EQ(FileWrite(h, data, 100, &n), -3112); // the injected failure
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(FileWrite(h, data, 100, &n), 0);

    FileIoSetHook(HalfWrites, nullptr);
    short code = FileWrite(h, data, 100, &n);
    EXPECT_NE(code, 0);
    EXPECT_EQ(code, -3112);
    EXPECT_EQ(n, 50u);
    FileIoSetHook(nullptr, nullptr);
    EXPECT_EQ(FileIoGetCount(VXFILEIO_WRITE), 4u);
    FileClose(h);

    // A handle that cannot write reports the system's refusal.
    h = Open(P("f"), FILEOPEN_READONLY);
    EXPECT_EQ(FileWrite(h, data, 10, &n), -3005);
    FileClose(h);
}

// Positioned transfers: the offset is honoured whatever the file position,
// a read past the end reports the bytes it got, both count as reads/writes.
TEST_F(FileIo, PositionedTransfers)
{
    FileCreate(P("f").c_str(), 0, 0);
    HANDLE h = Open(P("f"));
    FileIoReset();
    DWORD n = 0;
    ASSERT_EQ(FileWriteAt(h, 10, "abcdef", 6, &n), 0);
    EXPECT_EQ(n, 6u);
    ASSERT_EQ(FileWriteAt(h, 0, "XY", 2, &n), 0);
    char buf[16] = {};
    ASSERT_EQ(FileReadAt(h, 12, buf, 3, &n), 0);
    EXPECT_EQ(std::string(buf, 3), "cde");
    EXPECT_EQ(FileReadAt(h, 14, buf, 8, &n), VXFILE_ERR_EOF);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(FileReadAt(h, 100, buf, 8, &n), VXFILE_ERR_EOF);
    EXPECT_EQ(n, 0u);
    ASSERT_EQ(FileReadAt(h, 0, buf, 16, &n), 0);
    EXPECT_EQ(std::string(buf, 16), std::string("XY\0\0\0\0\0\0\0\0abcdef", 16));
    EXPECT_EQ(FileIoGetCount(VXFILEIO_WRITE), 2u);
    EXPECT_EQ(FileIoGetCount(VXFILEIO_READ), 4u);
    FileIoFailAt(VXFILEIO_WRITE, 1, -3112);
    EXPECT_EQ(FileWriteAt(h, 0, "Q", 1, &n), -3112);
    ASSERT_EQ(FileReadAt(h, 0, buf, 1, &n), 0);
    EXPECT_EQ(buf[0], 'X');
    FileClose(h);
}

TEST_F(FileIo, FlushReachesTheSystemAndIsCounted)
{
    FileCreate(P("f").c_str(), 0, 0);
    HANDLE h = Open(P("f"));
    ASSERT_EQ(FileWrite(h, "abc", 3, nullptr), 0);
    EXPECT_EQ(FileFlush(h), 0);
    EXPECT_EQ(FileFlush(h), 0);
    EXPECT_EQ(FileIoGetCount(VXFILEIO_FLUSH), 2u);
    FileIoFailAt(VXFILEIO_FLUSH, 1, -3029);
    EXPECT_EQ(FileFlush(h), -3029);
    EXPECT_EQ(FileFlush(h), 0);
    FileClose(h);
    // The flush is the system's write-out of the handle's file, which needs
    // write access; closing a duplicate would have answered 0 here.
    h = Open(P("f"), FILEOPEN_READONLY);
    EXPECT_EQ(FileFlush(h), -3005);
    FileClose(h);
}

TEST_F(FileIo, LockOf32768BytesOrMoreLocksThatLength)
{
    FileCreate(P("f").c_str(), 0, 0);
    HANDLE a = Open(P("f"));
    HANDLE b = Open(P("f"));
    ASSERT_EQ(FileLock(a, 1000, 40000), 0);
    EXPECT_EQ(FileLock(b, 40999, 1), -3033); // last byte of the range
    EXPECT_EQ(FileLock(b, 999, 1), 0);       // just before it
    EXPECT_EQ(FileLock(b, 41000, 1), 0);     // just after it
    EXPECT_EQ(FileLock(b, 100000, 1), 0);    // far after it
    EXPECT_EQ(FileUnlock(a, 1000, 40000), 0);
    EXPECT_EQ(FileLock(b, 40999, 1), 0);
    FileClose(a);
    FileClose(b);
}

TEST_F(FileIo, ModesAndBadInput)
{
    WriteText(P("f"), "x");
    HANDLE h = Open(P("f"), FILEOPEN_EXCLUSIVE);
    HANDLE other = INVALID_HANDLE_VALUE;
    EXPECT_EQ(FileOpen(P("f").c_str(), &other, FILEOPEN_SHARED), -3032);
    EXPECT_EQ(FileExist(P("f").c_str()), 1); // held without sharing, still there
    FileClose(h);
    EXPECT_EQ(FileOpen(P("f").c_str(), &other, 7), -3087);
    EXPECT_EQ(FileOpen(P("missing").c_str(), &other, FILEOPEN_SHARED), -3002);
    EXPECT_EQ(FileOpen(P("nofolder\\f").c_str(), &other, FILEOPEN_SHARED), -3003);
    EXPECT_EQ(FileExist(P("missing").c_str()), 0);
    EXPECT_EQ(FileExist(dir.c_str()), 1); // a folder counts as existing

    std::string tooLong = dir + std::string(300, 'a');
    EXPECT_EQ(FileOpen(tooLong.c_str(), &other, FILEOPEN_SHARED), -3206);
    EXPECT_EQ(FileExist(tooLong.c_str()), 0);
    DWORD size = 0;
    EXPECT_EQ(FileGetSize(P("missing").c_str(), &size), -3002);
}

TEST_F(FileIo, PositionsSizeAndLength)
{
    WriteAll(P("f"), Pattern(1000));
    HANDLE h = Open(P("f"));
    DWORD pos = 0;
    EXPECT_EQ(FileSetPos(h, FILE_BEGIN, 300), 0);
    EXPECT_EQ(FileSetPos(h, FILE_CURRENT, 50), 0);
    EXPECT_EQ(FileGetPos(h, &pos), 0);
    EXPECT_EQ(pos, 350u);
    EXPECT_EQ(FileSetPosEOF(h, &pos), 0);
    EXPECT_EQ(pos, 1000u);
    EXPECT_EQ(FileSetEOF(h, 600), 0);
    DWORD size = 0;
    FileClose(h);
    EXPECT_EQ(FileGetSize(P("f").c_str(), &size), 0);
    EXPECT_EQ(size, 600u);

    // A refused length change leaves the file as it was.
    h = Open(P("f"));
    FileIoFailAt(VXFILEIO_SETEOF, 1, -3112);
    EXPECT_EQ(FileSetEOF(h, 10), -3112);
    FileClose(h);
    Bytes all = Pattern(1000);
    EXPECT_EQ(ReadAll(P("f")), Bytes(all.begin(), all.begin() + 600));
}

TEST_F(FileIo, MoveAndRenameKeepTheDestinationUntilTheyCannotFail)
{
    WriteText(P("new"), "new");
    WriteText(P("old"), "old");
    // A missing source leaves the existing destination alone.
    EXPECT_EQ(FileMove(P("missing").c_str(), P("old").c_str()), -3002);
    EXPECT_EQ(ReadText(P("old")), "old");
    EXPECT_EQ(FileRename("missing", "old", dir.c_str()), -3002);
    EXPECT_EQ(ReadText(P("old")), "old");
    // Moving a file onto itself keeps it.
    EXPECT_EQ(FileMove(P("old").c_str(), P("old").c_str()), 0);
    EXPECT_EQ(ReadText(P("old")), "old");

    EXPECT_EQ(FileMove(P("new").c_str(), P("old").c_str()), 0);
    EXPECT_EQ(ReadText(P("old")), "new");
    EXPECT_FALSE(Exists(P("new")));

    WriteText(P("third"), "third");
    EXPECT_EQ(FileRename("third", "old", dir.c_str()), 0);
    EXPECT_EQ(ReadText(P("old")), "third");
    EXPECT_FALSE(Exists(P("third")));

    EXPECT_EQ(FileCopy(P("old").c_str(), P("copy").c_str()), 0);
    EXPECT_EQ(ReadText(P("copy")), "third");
    EXPECT_EQ(FileRename("old", std::string(300, 'n').c_str(), dir.c_str()), -3206);
}

TEST_F(FileIo, AttributesDatesAndFolders)
{
    WriteText(P("f"), "x");
    EXPECT_EQ(FileIsLocked(P("f").c_str()), 0);
    EXPECT_EQ(FileSetLocked(P("f").c_str(), 1), 0);
    EXPECT_EQ(FileIsLocked(P("f").c_str()), 1);
    EXPECT_EQ(FileExist(P("f").c_str()), 1); // read-only still exists
    EXPECT_EQ(FileSetLocked(P("f").c_str(), 0), 0);
    EXPECT_EQ(FileIsLocked(P("f").c_str()), 0);
    EXPECT_EQ(FileIsLocked(P("missing").c_str()), 0);
    EXPECT_EQ(FileIsVisible(P("f").c_str()), 1);
    EXPECT_EQ(FileIsVisible(P("missing").c_str()), 0);

    FILETIME t = {0x12345600u, 0x01D00000u}, back = {};
    EXPECT_EQ(FileSetModificationDate(P("f").c_str(), &t), 0);
    EXPECT_EQ(FileGetModificationDate(P("f").c_str(), &back), 0);
    EXPECT_EQ(CompareFileTime(&t, &back), 0);
    EXPECT_EQ(FileGetCreationDate(P("missing").c_str(), &back), -3002);

    EXPECT_EQ(FileCreateDir(P("sub").c_str()), 0);
    EXPECT_EQ(FileExistDir(P("sub").c_str()), 1);
    EXPECT_EQ(FileIsDir(P("sub").c_str()), 1);
    EXPECT_EQ(FileIsDir(P("f").c_str()), 0);
    EXPECT_EQ(FileExistDir(""), 0);
    EXPECT_EQ(FileCreateDir(P("a\\b").c_str()), -3003); // parent missing
    EXPECT_EQ(FileDeleteDir(P("sub").c_str()), 0);
    EXPECT_EQ(FileExistDir(P("sub").c_str()), 0);
    EXPECT_EQ(FileDelete(P("f").c_str()), 0);
    EXPECT_EQ(FileDelete(P("f").c_str()), -3002);
}

} // namespace
