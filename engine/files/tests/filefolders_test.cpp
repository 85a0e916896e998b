// Special folders under the company and application names, in Wine's prefix.
#include <windows.h>

#include <shlobj.h>

#include "testutil.h"

using namespace vxtest;

namespace {

std::string SystemFolder(int csidl)
{
    char buf[MAX_PATH];
    EXPECT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, 0, buf)));
    return buf;
}

class FileFolders : public ::testing::Test {
protected:
    void TearDown() override
    {
        FileSetApplCompany("");
        FileSetApplName("");
    }

    static std::string Get(short (*fn)(char*), short expect = 0)
    {
        char out[VXFILE_MAXPATH] = "";
        EXPECT_EQ(fn(out), expect);
        return out;
    }
};

TEST_F(FileFolders, Names)
{
    char out[VXFILE_APPLNAME_SIZE];
    FileSetApplName("Gestion");
    FileGetApplName(out);
    EXPECT_STREQ(out, "Gestion");
    FileSetApplName(std::string(400, 'n').c_str()); // cut to the holder
    FileGetApplName(out);
    EXPECT_EQ(strlen(out), VXFILE_APPLNAME_SIZE - 1u);
    FileSetApplCompany("Quor VX Test");
    FileGetApplCompany(out);
    EXPECT_STREQ(out, "Quor VX Test");
}

TEST_F(FileFolders, CreatedUnderCompanyAndApplication)
{
    const std::string co = "VxFiles Test Co", app = "VxFiles Test App";
    const struct {
        short (*fn)(char*);
        int csidl;
        bool withAppl;
    } cases[] = {
        {FileGetApplDataPath, CSIDL_APPDATA, true},
        {FileGetApplLocalDataPath, CSIDL_LOCAL_APPDATA, true},
        {FileGetApplUserDataPath, CSIDL_PERSONAL, true},
        {FileGetCompanyDataPath, CSIDL_APPDATA, false},
        {FileGetCompanyLocalDataPath, CSIDL_LOCAL_APPDATA, false},
        {FileGetCompanyUserDataPath, CSIDL_PERSONAL, false},
        {FileGetApplCommonDataPath, CSIDL_COMMON_APPDATA, true},
        {FileGetCompanyCommonDataPath, CSIDL_COMMON_APPDATA, false},
    };
    for (const auto& c : cases) {
        std::string base = SystemFolder(c.csidl);
        std::string companyDir = base + "\\" + co, applDir = companyDir + "\\" + app;
        RemoveDirectoryA(applDir.c_str());
        RemoveDirectoryA(companyDir.c_str());

        FileSetApplCompany(co.c_str());
        FileSetApplName(app.c_str());
        std::string expected = c.withAppl ? applDir : companyDir;
        EXPECT_EQ(Get(c.fn), expected);
        EXPECT_EQ(FileIsDir(expected.c_str()), 1) << expected;

        // Company alone: the application members give the base folder.
        FileSetApplName("");
        EXPECT_EQ(Get(c.fn), c.withAppl ? base : companyDir);
        FileSetApplCompany("");
        EXPECT_EQ(Get(c.fn), base);

        RemoveDirectoryA(applDir.c_str());
        RemoveDirectoryA(companyDir.c_str());
    }
}

TEST_F(FileFolders, CommonFiles)
{
    std::string common = Get(FileGetCommonFilePath);
    EXPECT_EQ(FileIsDir(common.c_str()), 1) << common;
    FileSetApplCompany("VxFiles Test Co");
    FileSetApplName("VxFiles Test App");
    EXPECT_EQ(Get(FileGetCompanyCommonFilePath), common + "\\VxFiles Test Co");
    EXPECT_EQ(Get(FileGetApplCommonFilePath), common + "\\VxFiles Test Co\\VxFiles Test App");
    RemoveDirectoryA((common + "\\VxFiles Test Co\\VxFiles Test App").c_str());
    RemoveDirectoryA((common + "\\VxFiles Test Co").c_str());
}

TEST_F(FileFolders, NamesThatWouldLeaveTheFolderAreRefused)
{
    const char* bad[] = {"..", "..\\..\\Windows", "a/b", "c:x", "."};
    FileSetApplName("App");
    for (const char* name : bad) {
        FileSetApplCompany(name);
        EXPECT_EQ(Get(FileGetApplDataPath, -3123), "") << name;
    }
    FileSetApplCompany("Co");
    FileSetApplName("..");
    EXPECT_EQ(Get(FileGetApplDataPath, -3123), "");
    std::string base = SystemFolder(CSIDL_APPDATA);
    RemoveDirectoryA((base + "\\Co").c_str());
}

} // namespace
