// Path texts: names and extensions, joining, parts, comparison, relative
// texts, unique names, folder walks and temporary files.
#include <map>

#include "testutil.h"
#include "vodex/files/vxrelpath.h"

using namespace vxtest;

namespace {

std::string Out(short (*fn)(const char*, char*), const char* in, short expectCode = 0)
{
    char out[VXFILE_MAXPATH] = "garbage";
    EXPECT_EQ(fn(in, out), expectCode) << in;
    return out;
}

struct NameCase {
    const char* path;
    const char* name;
    const char* base;
    const char* ext;
};

TEST(FilePathNames, NameBaseAndExtension)
{
    const NameCase cases[] = {
        {"C:\\data\\report.txt", "report.txt", "report", "txt"},
        {"C:\\data\\archive.tar.gz", "archive.tar.gz", "archive.tar", "gz"},
        {"C:\\data.d\\noext", "noext", "noext", ""},
        {"C:name.txt", "name.txt", "name", "txt"},
        {"plain", "plain", "plain", ""},
        {"C:\\data\\", "", "", ""},
        {"", "", "", ""},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(Out(FileGetNameStr, c.path), c.name);
        EXPECT_EQ(Out(FileGetBaseName, c.path), c.base);
        EXPECT_EQ(Out(FileGetExtension, c.path), c.ext);
    }
    PATHREF in = {"C:\\x\\y.z"}, out = {};
    EXPECT_EQ(FileGetName(&in, &out), 0);
    EXPECT_STREQ(out.szPath, "y.z");
}

TEST(FilePathNames, FullPathAndFolder)
{
    EXPECT_EQ(Out(FileGetFullPathStr, "C:\\a\\b\\..\\c.txt"), "C:\\a\\c.txt");
    EXPECT_EQ(Out(FileGetFullPathStr, ""), "");
    EXPECT_EQ(Out(FileGetPathStr, "C:\\a\\b\\c.txt"), "C:\\a\\b\\");
    EXPECT_EQ(Out(FileGetPathStr, "C:\\a\\b\\"), "C:\\a\\b\\");
    EXPECT_EQ(Out(FileGetPathStr, "C:\\a\\.\\b"), "C:\\a\\");
    // Too long for the holder: a code and an empty result, nothing written past it.
    std::string tooLong = "C:\\" + std::string(300, 'x');
    EXPECT_EQ(Out(FileGetFullPathStr, tooLong.c_str(), -3206), "");
    EXPECT_EQ(Out(FileGetNameStr, tooLong.c_str(), -3206), "");
    std::string justFits = "C:\\" + std::string(250, 'x') + "\\abc.d"; // 259 characters
    ASSERT_EQ(justFits.size(), 259u);
    EXPECT_EQ(Out(FileGetFullPathStr, justFits.c_str()), justFits);
    char buf[VXFILE_MAXPATH];
    strcpy(buf, justFits.c_str());
    EXPECT_EQ(FileAddExtension(buf, "gz"), -3206);
    EXPECT_EQ(buf, justFits); // left unchanged
}

TEST(FilePathNames, SetAndAddExtension)
{
    struct Case {
        const char* path;
        const char* ext;
        const char* set;
        const char* add;
    } cases[] = {
        {"C:\\d\\a.txt", "gz", "C:\\d\\a.gz", "C:\\d\\a.txt.gz"},
        {"C:\\d\\a.txt", "", "C:\\d\\a", "C:\\d\\a.txt"},
        {"C:\\d\\a", "doc", "C:\\d\\a.doc", "C:\\d\\a.doc"},
        {"C:\\d.x\\a", "", "C:\\d.x\\a", "C:\\d.x\\a"},
    };
    for (const Case& c : cases) {
        char buf[VXFILE_MAXPATH];
        strcpy(buf, c.path);
        EXPECT_EQ(FileSetExtension(buf, c.ext), 0);
        EXPECT_STREQ(buf, c.set) << c.path << " " << c.ext;
        strcpy(buf, c.path);
        EXPECT_EQ(FileAddExtension(buf, c.ext), 0);
        EXPECT_STREQ(buf, c.add) << c.path << " " << c.ext;
    }
    // Both make the folder full.
    char cur[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cur);
    char buf[VXFILE_MAXPATH] = "a.txt";
    EXPECT_EQ(FileSetExtension(buf, ""), 0);
    EXPECT_EQ(std::string(buf), std::string(cur) + (cur[strlen(cur) - 1] == '\\' ? "" : "\\") + "a");
    // A name that would pass 255 characters keeps its extension.
    std::string longName = "C:\\" + std::string(250, 'n') + ".txt";
    strcpy(buf, longName.c_str());
    EXPECT_EQ(FileSetExtension(buf, "abcdefgh"), 0);
    EXPECT_EQ(buf, longName);
}

TEST(FilePathNames, MakePath)
{
    const struct {
        const char* folder;
        const char* name;
        const char* out;
    } cases[] = {
        {"C:\\d", "f.txt", "C:\\d\\f.txt"},
        {"C:\\d\\", "f.txt", "C:\\d\\f.txt"},
        {"", "f.txt", "f.txt"},
        {nullptr, "f.txt", "f.txt"},
        {"C:", "f", "C:\\f"},
    };
    for (const auto& c : cases) {
        char out[VXFILE_MAXPATH];
        EXPECT_EQ(FileMakePath(c.folder, c.name, out), 0);
        EXPECT_STREQ(out, c.out);
    }
    char buf[VXFILE_MAXPATH] = "C:\\folder";
    EXPECT_EQ(FileMakePathStr(buf, "name", buf), 0); // into the folder's own buffer
    EXPECT_STREQ(buf, "C:\\folder\\name");
    std::string folder = "C:\\" + std::string(200, 'f'), name(100, 'n');
    EXPECT_EQ(FileMakePath(folder.c_str(), name.c_str(), buf), -3206);
    EXPECT_EQ(FilePathIsNull(""), 1);
    EXPECT_EQ(FilePathIsNull("x"), 0);
}

TEST(FilePathNames, Parts)
{
    EXPECT_EQ(FileGetNbPathPart("C:\\data\\bases\\"), 3);
    EXPECT_EQ(FileGetNbPathPart("C:\\data\\bases\\f.vdx"), 4);
    EXPECT_EQ(FileGetNbPathPart(""), 0);
    char out[VXFILE_MAXPATH];
    const struct {
        short n;
        const char* part;
    } parts[] = {{0, "C:"}, {1, "C:"}, {2, "data"}, {3, "bases"}, {4, ""}, {40, ""}};
    for (const auto& p : parts) {
        EXPECT_EQ(FileGetPathPart("C:\\data\\bases\\", p.n, out), 0);
        EXPECT_STREQ(out, p.part) << p.n;
    }
    char path[VXFILE_MAXPATH] = "C:\\data\\bases\\f.vdx";
    EXPECT_EQ(FileSetPathPart(path, 2, "archive"), 0);
    EXPECT_STREQ(path, "C:\\archive\\bases\\f.vdx");
    EXPECT_EQ(FileSetPathPart(path, 4, "g.vdx"), 0);
    EXPECT_STREQ(path, "C:\\archive\\bases\\g.vdx");
    EXPECT_EQ(FileSetPathPart(path, 3, ""), 0);
    EXPECT_STREQ(path, "C:\\archive\\\\g.vdx");
    strcpy(path, "C:\\a\\b");
    EXPECT_EQ(FileSetPathPart(path, 9, "x"), 0);
    EXPECT_STREQ(path, "C:\\a\\b");
    std::string big(256, 'p'); // fits the holder, not the path
    EXPECT_EQ(FileSetPathPart(path, 2, big.c_str()), -3206);
    EXPECT_STREQ(path, "C:\\a\\b");
}

class FilePathDisk : public TempDirTest {};

TEST_F(FilePathDisk, BasePathIgnoresCaseAndSiblings)
{
    FileCreateDir(P("DATA").c_str());
    FileCreateDir(P("DATA\\Sub").c_str());
    FileCreateDir(P("DATA2").c_str());
    std::string lower = P("data\\sub");
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    const struct {
        std::string folder, path;
        short answer;
    } cases[] = {
        {P("DATA"), lower, 1},
        {P("DATA\\"), P("DATA\\Sub\\new.txt"), 1}, // a file that does not exist yet
        {P("DATA"), P("DATA"), 1},
        {P("DATA"), P("DATA\\"), 1},
        {P("DATA"), P("DATA2"), 0},
        {P("DATA"), P("DATA2\\x"), 0},
        {P("DATA\\Sub"), P("DATA"), 0},
        {"C:\\DATA", "C:\\DATA2", 0},
        {"C:\\DATA", "c:\\data\\x", 1},
        {"C:\\", "C:\\x\\y", 1},
        {"", "C:\\x", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileIsBasePath(c.folder.c_str(), c.path.c_str()), c.answer) << c.folder << " | " << c.path;
}

TEST_F(FilePathDisk, EqualNameOfLongAndShortForms)
{
    std::string longName = P("A long file name.text");
    WriteText(longName, "x");
    char shortName[MAX_PATH];
    ASSERT_GT(GetShortPathNameA(longName.c_str(), shortName, MAX_PATH), 0u);
    EXPECT_EQ(FileEqualName(longName.c_str(), shortName), 1);
    EXPECT_EQ(FileEqualName(longName.c_str(), P("a LONG file NAME.TEXT").c_str()), 1);
    EXPECT_EQ(FileEqualName(longName.c_str(), P("other").c_str()), 0);
    EXPECT_EQ(FileEqualName(dir.c_str(), dir.substr(0, dir.size() - 1).c_str()), 1);
}

TEST_F(FilePathDisk, RelativePathsMadeAndResolved)
{
    FileCreateDir(P("Base").c_str());
    FileCreateDir(P("Base\\Images").c_str());
    std::string base = P("Base\\main.vdx");
    WriteText(base, "");
    char out[VXFILE_MAXPATH];
    const struct {
        std::string path, rel;
    } cases[] = {
        {P("Base\\Images\\logo.bmp"), ".\\Images\\logo.bmp"},
        {P("Base\\other.vdx"), ".\\other.vdx"},
        {P("base\\IMAGES\\x.bmp"), ".\\IMAGES\\x.bmp"},
        {P("Base2\\x.vdx"), P("Base2\\x.vdx")},
        {P("x.vdx"), P("x.vdx")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VodexFiles::MakeRelPath(base.c_str(), c.path.c_str(), out), 0);
        EXPECT_EQ(out, c.rel) << c.path;
        if (c.rel[0] == '.') {
            char back[VXFILE_MAXPATH];
            EXPECT_EQ(VodexFiles::ResolveRelPath(base.c_str(), out, back), 0);
            EXPECT_EQ(FileEqualName(back, c.path.c_str()), 1) << back;
        }
    }
    EXPECT_EQ(VodexFiles::ResolveRelPath(base.c_str(), ".\\a\\b.txt", out), 0);
    EXPECT_EQ(std::string(out), P("Base\\a\\b.txt"));
    const char* unchanged[] = {"C:\\x\\y.txt", ".", "name.txt", ""};
    for (const char* t : unchanged) {
        EXPECT_EQ(VodexFiles::ResolveRelPath(base.c_str(), t, out), 0);
        EXPECT_STREQ(out, t);
    }
}

TEST_F(FilePathDisk, UniqueNames)
{
    PATHREF in = {}, out = {};
    strcpy(in.szPath, P("report.txt").c_str());
    EXPECT_EQ(FileGetUniqueName(&in, &out), 0);
    EXPECT_STREQ(out.szPath, in.szPath); // free: given back
    WriteText(P("report.txt"), "");
    WriteText(P("report1.txt"), "");
    EXPECT_EQ(FileGetUniqueName(&in, &out), 0);
    EXPECT_EQ(std::string(out.szPath), P("report2.txt"));
    WriteText(P("noext"), "");
    strcpy(in.szPath, P("noext").c_str());
    EXPECT_EQ(FileGetUniqueName(&in, &out), 0);
    EXPECT_EQ(std::string(out.szPath), P("noext1"));
    strcpy(in.szPath, "relative-and-free.name");
    EXPECT_EQ(FileGetUniqueName(&in, &out), 0);
    EXPECT_STREQ(out.szPath, "relative-and-free.name"); // not made full
}

short CALLBACK Collect(const char* name, short attr, LONG_PTR user)
{
    auto* seen = reinterpret_cast<std::map<std::string, short>*>(user);
    (*seen)[name] = attr;
    return name == std::string("stop") ? 42 : 0;
}

TEST_F(FilePathDisk, EnumDir)
{
    std::map<std::string, short> seen;
    short count = -1;
    WriteText(P("one.txt"), "");
    EXPECT_EQ(FileEnumDir(dir.c_str(), Collect, reinterpret_cast<LONG_PTR>(&seen), &count), 0);
    EXPECT_EQ(count, 3); // ".", ".." and the file
    EXPECT_EQ(seen, (std::map<std::string, short>{{"one.txt", 0}}));

    FileCreateDir(P("sub").c_str());
    seen.clear();
    std::string noSlash = dir.substr(0, dir.size() - 1);
    EXPECT_EQ(FileEnumDir(noSlash.c_str(), Collect, reinterpret_cast<LONG_PTR>(&seen), &count), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(seen, (std::map<std::string, short>{{"one.txt", 0}, {"sub", 16}}));

    WriteText(P("stop"), "");
    EXPECT_EQ(FileEnumDir(dir.c_str(), Collect, reinterpret_cast<LONG_PTR>(&seen), &count), 42);
    EXPECT_EQ(FileEnumDir(P("missing").c_str(), Collect, 0, &count), -3003);
    EXPECT_EQ(count, 0);
}

TEST_F(FilePathDisk, TemporaryFiles)
{
    char folder[VXFILE_MAXPATH], a[VXFILE_MAXPATH], b[VXFILE_MAXPATH];
    ASSERT_EQ(FileGetTempPath(folder), 0);
    EXPECT_EQ(folder[strlen(folder) - 1], '\\');
    ASSERT_EQ(FileCreateTmp(a), 0);
    ASSERT_EQ(FileCreateTmp(b), 0);
    EXPECT_STRNE(a, b);
    EXPECT_EQ(std::string(a).rfind(folder, 0), 0u);
    char name[VXFILE_MAXPATH];
    FileGetNameStr(a, name);
    EXPECT_EQ(std::string(name).substr(0, 3), "GXT");
    EXPECT_TRUE(Exists(a));
    FileDelete(a);
    FileDelete(b);

    HANDLE h = nullptr;
    ASSERT_EQ(FileOpenTmp(a, &h), 0);
    EXPECT_EQ(FileWrite(h, "abc", 3, nullptr), 0);
    EXPECT_TRUE(Exists(a));
    EXPECT_EQ(FileCloseTmp(a, h), 0);
    EXPECT_FALSE(Exists(a)); // gone with its handle
}

TEST(FilePathSystem, SystemFolders)
{
    char out[VXFILE_MAXPATH];
    ASSERT_EQ(FileGetPrefPath(out), 0);
    EXPECT_EQ(FileIsDir(out), 1);
    EXPECT_EQ(out[strlen(out) - 1], '\\');
    ASSERT_EQ(FileGetSysPath(out), 0);
    EXPECT_EQ(FileIsDir(out), 1);
    ASSERT_EQ(FileGetApplPath(nullptr, out), 0);
    EXPECT_EQ(std::string(out), BinDir());
    ASSERT_EQ(FileGetDisplayName("C:\\windows\\nothing-here.txt", out), 0);
    EXPECT_NE(std::string(out).find("nothing-here"), std::string::npos);
}

} // namespace
