// Starting programs: the child's exit code, what it receives, and inputs
// that are refused before they reach a command line or a path.
#include "testutil.h"

using namespace vxtest;

namespace {

class FileExec : public TempDirTest {
protected:
    std::string child = BinDir() + "vxfiles_child.exe";
};

TEST_F(FileExec, WaitGivesTheChildsExitCode)
{
    DWORD code = 99;
    ASSERT_EQ(FileExecuteAndWait(child.c_str(), "7", 1, &code, nullptr), 0);
    EXPECT_EQ(code, 7u);
    ASSERT_EQ(FileExecuteAndWait(child.c_str(), "0", 1, &code, nullptr), 0);
    EXPECT_EQ(code, 0u);
    code = 99;
    ASSERT_EQ(FileExecuteAndWait(child.c_str(), "9", 0, &code, nullptr), 0);
    EXPECT_EQ(code, 0u); // not waiting
}

TEST_F(FileExec, FurtherPathsArriveQuotedAndFull)
{
    std::string out = P("with space.txt");
    DWORD code = 0;
    ASSERT_EQ(FileExecuteAndWait(child.c_str(), "3", 1, &code, out.c_str(), nullptr), 0);
    EXPECT_EQ(code, 3u);
    EXPECT_EQ(ReadText(out), "3\n" + out + "\n");

    // A path holding a quote would add arguments of its own: refused.
    std::string evil = P("x\" \"C:\\other");
    EXPECT_EQ(FileExecuteAndWait(child.c_str(), "4", 1, &code, evil.c_str(), nullptr), -3123);
    EXPECT_EQ(FileExecuteAndWait(child.c_str(), std::string(5000, 'p').c_str(), 1, &code, nullptr), -3122);
    EXPECT_EQ(FileExecuteAndWait(P("missing.exe").c_str(), nullptr, 1, &code, nullptr), -3002);
}

TEST_F(FileExec, DocumentsAndExtensions)
{
    WriteText(P("doc.vxqzw"), "no program opens this");
    EXPECT_EQ(FileExecuteFile(P("doc.vxqzw").c_str(), nullptr, nullptr), 1);
    EXPECT_EQ(FileExecuteFile(P("missing.txt").c_str(), nullptr, nullptr), -3002);
    EXPECT_EQ(FileExistExtension("vxqzw"), 0);

    // An extension is a name part, never a way out of the temporary folder.
    EXPECT_EQ(FileExistExtension("..\\..\\vxfiles_escape"), 0);
    EXPECT_EQ(FileExecuteAppl("a\\b"), -3123);
    EXPECT_EQ(FileExistExtension(""), 0);
    char temp[VXFILE_MAXPATH];
    FileGetTempPath(temp);
    WIN32_FIND_DATAA fd;
    HANDLE f = FindFirstFileA((std::string(temp) + "GXTMP*.vxqzw").c_str(), &fd);
    EXPECT_EQ(f, INVALID_HANDLE_VALUE); // the lookup's scratch files are gone
    if (f != INVALID_HANDLE_VALUE) FindClose(f);

    EXPECT_EQ(FileExistAppl("vxfiles-no-such-program.exe"), 0);
    EXPECT_EQ(FileExistAppl("..\\..\\Run"), 0);
}

TEST_F(FileExec, ProgramDocumentStarts)
{
    // A program opened as a document starts, without the parameter text.
    EXPECT_EQ(FileExecuteFile(child.c_str(), "5", nullptr), 0);
}

} // namespace
