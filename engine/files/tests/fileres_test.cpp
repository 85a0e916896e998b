// Resources written, read and enumerated on a copy of a test module, and the
// version block of that module.
#include <set>

#include "testutil.h"

using namespace vxtest;

namespace {

class FileRes : public TempDirTest {
protected:
    std::string module;
    HMODULE h = nullptr;

    void SetUp() override
    {
        TempDirTest::SetUp();
        module = P("testres.dll");
        ASSERT_TRUE(CopyFileA((BinDir() + "vxfiles_testres.dll").c_str(), module.c_str(), FALSE));
    }

    void TearDown() override
    {
        if (h) FileResClose(h);
        TempDirTest::TearDown();
    }

    std::string Read(LPCSTR type, WORD number, short code = 0)
    {
        HGLOBAL block = nullptr;
        DWORD size = 0;
        EXPECT_EQ(FileResRead(h, type, number, &block, &size), code);
        if (!block) return std::string();
        std::string s(static_cast<const char*>(GlobalLock(block)), size);
        GlobalUnlock(block);
        GlobalFree(block);
        return s;
    }

    static HGLOBAL Block(const std::string& data)
    {
        HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, data.size());
        memcpy(GlobalLock(b), data.data(), data.size());
        GlobalUnlock(b);
        return b;
    }
};

const WORD kFrench = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);

TEST_F(FileRes, OpenOnlyForReading)
{
    EXPECT_EQ(FileResOpen(module.c_str(), &h, 1), -3005);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(FileResOpen(P("missing.dll").c_str(), &h, 2), -3002);
    ASSERT_EQ(FileResOpen(module.c_str(), &h, 2), 0);
    EXPECT_EQ(Read(RT_RCDATA, 101), std::string("premier\0", 8));
    EXPECT_EQ(Read("VXTS", 201), "def");
    EXPECT_EQ(Read("VXTS", 999, -4814), ""); // ERROR_RESOURCE_NAME_NOT_FOUND
}

TEST_F(FileRes, WriteRemoveAndReadBack)
{
    HANDLE upd = nullptr;
    ASSERT_EQ(FileResOpenUpdate(module.c_str(), &upd), 0);
    HGLOBAL big = Block(std::string(5000, 'z'));
    HGLOBAL small = Block("nouveau");
    EXPECT_EQ(FileResWrite(upd, "VXTS", 300, big, 5000, kFrench), 0);
    EXPECT_EQ(FileResModify(upd, "VXTS", 200, small, 3, kFrench), 0); // first 3 bytes only
    EXPECT_EQ(FileResWrite(upd, "NEWT", 7, small, 7, kFrench), 0);
    EXPECT_EQ(FileResWrite(upd, "VXTS", 301, small, 5000, kFrench), -3087); // more than the block
    EXPECT_EQ(FileResRmv(upd, RT_RCDATA, 102, kFrench), 0);
    ASSERT_EQ(FileResCloseUpdate(upd), 0);
    GlobalFree(big);
    GlobalFree(small);

    ASSERT_EQ(FileResOpen(module.c_str(), &h, 2), 0);
    EXPECT_EQ(Read("VXTS", 300), std::string(5000, 'z'));
    EXPECT_EQ(Read("VXTS", 200), "nou");
    EXPECT_EQ(Read("NEWT", 7), "nouveau");
    EXPECT_EQ(Read(RT_RCDATA, 101), std::string("premier\0", 8)); // kept
    // Wine's resource update puts removed resources back when it writes the
    // module; Windows removes them.
    if (!RunningUnderWine()) {
        EXPECT_EQ(Read(RT_RCDATA, 102, -4814), "");
    }
    EXPECT_EQ(Read("VXTS", 301, -4814), "");
}

TEST_F(FileRes, EnumerateTypesAndNumbers)
{
    ASSERT_EQ(FileResOpen(module.c_str(), &h, 2), 0);
    short count = 0;
    ASSERT_EQ(FileResCountType(h, &count), 0);
    EXPECT_EQ(count, 3); // "VXTS", RT_RCDATA, RT_VERSION

    std::set<std::string> named;
    std::set<WORD> numbered;
    char buffer[VXFILE_MAXPATH];
    for (short n = 1; n <= count; ++n) {
        LPSTR type = buffer;
        ASSERT_EQ(FileResGetIndType(h, n, &type), 1) << n;
        if (IS_INTRESOURCE(type))
            numbered.insert(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(type)));
        else
            named.insert(type);
    }
    EXPECT_EQ(named, std::set<std::string>{"VXTS"});
    EXPECT_EQ(numbered, (std::set<WORD>{10, 16}));

    auto describe = [&](short n) {
        LPSTR type = buffer;
        if (FileResGetIndType(h, n, &type) != 1) return std::string("none");
        return IS_INTRESOURCE(type) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(type))
                                    : std::string(type);
    };
    EXPECT_EQ(describe(0), describe(1)); // 0 gives the first type
    LPSTR beyond = buffer;
    strcpy(buffer, "old");
    EXPECT_EQ(FileResGetIndType(h, 4, &beyond), 0);
    EXPECT_STREQ(buffer, "");
    // A pointer replaced by a type number by an earlier call is not written through.
    LPSTR number = MAKEINTRESOURCEA(10);
    EXPECT_EQ(FileResGetIndType(h, 9, &number), 0);

    ASSERT_EQ(FileResCount(h, "VXTS", &count), 0);
    EXPECT_EQ(count, 2); // the named one is not counted
    WORD id = 0;
    std::set<WORD> ids;
    for (short n = 1; n <= count; ++n) {
        ASSERT_EQ(FileResGetInd(h, "VXTS", n, &id), 0);
        ids.insert(id);
    }
    EXPECT_EQ(ids, (std::set<WORD>{200, 201}));
    EXPECT_EQ(FileResGetInd(h, "VXTS", 3, &id), 0);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(FileResCount(h, "NONE", &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(FileRes, VersionAndLanguage)
{
    DWORD high = 0, low = 0;
    ASSERT_EQ(FileGetVersion(module.c_str(), &high, &low), 0);
    EXPECT_EQ(high, 0x00030001u);
    EXPECT_EQ(low, 0x00040638u); // 4.1592
    WORD language = 0;
    ASSERT_EQ(FileGetLanguage(module.c_str(), &language), 0);
    EXPECT_EQ(language, 0x040C);

    HMODULE loaded = LoadLibraryA(module.c_str());
    ASSERT_NE(loaded, nullptr);
    high = low = 0;
    EXPECT_EQ(FileGetApplVersion(loaded, &high, &low), 0);
    EXPECT_EQ(high, 0x00030001u);
    language = 0;
    EXPECT_EQ(FileGetLanguageFromInstance(loaded, &language), 0);
    EXPECT_EQ(language, 0x040C);
    FreeLibrary(loaded);

    EXPECT_EQ(FileGetVersion(P("missing.dll").c_str(), &high, &low), -3002);
    WriteText(P("plain.txt"), "no version here");
    EXPECT_NE(FileGetVersion(P("plain.txt").c_str(), &high, &low), 0);
    EXPECT_NE(FileGetApplVersion(nullptr, &high, &low), 0); // the test program has no version block
}

} // namespace
