// Toolkit start rules (system kinds and library versions) and the main
// frame: layout of its children and files dropped on it.
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include "gxcore/errcodes.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/ids.h"
#include "gxtk/text/sysinfo.h"

using namespace GXCore::ErrCodes;

namespace {
constexpr int32_t V(int major, int minor)
{
    return (major << 16) | minor;
}
} // namespace

TEST(ToolkitStart, LibraryVersionRules)
{
    struct Case {
        int32_t comctl, shell, shlwapi;
        short code;
    } cases[] = {
        {V(5, 80), V(4, 72), V(4, 72), 0},
        {V(5, 79), V(6, 0), V(6, 0), GXERR_OLDCOMCTL32},
        {V(5, 81), V(4, 71), V(4, 72), 0},
        {V(5, 81), V(4, 72), V(4, 71), GXERR_OLDSHLWAPI},
        {V(5, 81), V(4, 71), V(4, 71), GXERR_OLDSHELL32},
        {V(5, 81), V(4, 72), 0, 0},
        {V(4, 0), V(4, 0), 0, GXERR_OLDCOMCTL32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, SysCheckVersions(c.comctl, c.shell, c.shlwapi))
            << std::hex << c.comctl << " " << c.shell << " " << c.shlwapi;
}

TEST(ToolkitStart, SystemKinds)
{
    struct Case {
        DWORD platform, major, minor;
        BYTE product;
        WORD suite;
        int32_t kind;
    } cases[] = {
        {VER_PLATFORM_WIN32s, 3, 10, 0, 0, 1},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 0, 0, 2},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 0, 0, 4},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, 0, 0, 8},
        {VER_PLATFORM_WIN32_NT, 4, 0, 1, 0, 3},
        {VER_PLATFORM_WIN32_NT, 5, 0, 0, 0, 5},
        {VER_PLATFORM_WIN32_NT, 5, 0, VER_NT_WORKSTATION, 0, 6},
        {VER_PLATFORM_WIN32_NT, 5, 0, VER_NT_SERVER, 0, 7},
        {VER_PLATFORM_WIN32_NT, 5, 1, VER_NT_WORKSTATION, 0x200, 11}, // XP Home
        {VER_PLATFORM_WIN32_NT, 5, 1, VER_NT_WORKSTATION, 0, 10},     // XP Professional
        {VER_PLATFORM_WIN32_NT, 5, 2, VER_NT_SERVER, 0, 9},           // Server 2003
        {VER_PLATFORM_WIN32_NT, 5, 1, 0, 0, 9},                       // product type not read
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, SysKindOf(c.platform, c.major, c.minor, c.product, c.suite))
            << c.platform << " " << c.major << "." << c.minor;
}

TEST(ToolkitStart, ReadsTheSystemItRunsOn)
{
    SysInfoInit();
    EXPECT_GE(SysInfo.commonControlsVersion, V(5, 80)); // Wine's comctl32 is recent enough
    EXPECT_GT(SysInfo.memoryKb, 0);
    DLLVERSIONINFO v;
    EXPECT_NE(0, SysGetDllVersion("gxtest_no_such.dll", &v));
}

namespace {

class FrameTest : public ToolkitTest {
protected:
    void OnOpenFiles(LPARAM lp) override
    {
        const auto* list = reinterpret_cast<const FILELIST*>(lp);
        std::vector<std::string> paths;
        char path[FILELIST_PATH];
        for (int i = 0; i < list->count; ++i)
            if (HdlArrayGet(list->files, i, path) == 0) paths.push_back(path);
        opened.push_back(paths);
    }
    // A drop record as the shell makes it: DROPFILES, then the ANSI paths.
    static HDROP MakeDrop(const std::vector<std::string>& paths)
    {
        size_t size = sizeof(DROPFILES) + 2; // the list ends with an empty name
        for (const auto& p : paths) size += p.size() + 1;
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        auto* df = static_cast<DROPFILES*>(GlobalLock(h));
        df->pFiles = sizeof(DROPFILES);
        char* at = reinterpret_cast<char*>(df + 1);
        for (const auto& p : paths) {
            memcpy(at, p.c_str(), p.size() + 1);
            at += p.size() + 1;
        }
        GlobalUnlock(h);
        return static_cast<HDROP>(h);
    }
    std::vector<std::vector<std::string>> opened;
};

RECT InFrame(HWND frame, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

} // namespace

TEST_F(FrameTest, TwoDroppedFilesSendOne1034AndNoneSendNothing)
{
    SendMessageA(frame, WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop({"C:\\a\\un.txt", "C:\\b\\deux.txt"})), 0);
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ((std::vector<std::string>{"C:\\a\\un.txt", "C:\\b\\deux.txt"}), opened[0]);
    SendMessageA(frame, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({})), 0);
    EXPECT_EQ(1u, opened.size());
}

TEST_F(FrameTest, LayoutHidesEmptyBarsAndGivesTheDeskTheRest)
{
    RECT client;
    GetClientRect(frame, &client);
    ModLayoutFrame(frame, -1, 30, 20, 0, 25);
    int status = IsWindowVisible(ModGetStatusBar())
                     ? InFrame(frame, ModGetStatusBar()).bottom - InFrame(frame, ModGetStatusBar()).top
                     : 0;
    EXPECT_FALSE(IsWindowVisible(ModGetDockBar(0)));
    EXPECT_TRUE(IsWindowVisible(ModGetDockBar(1)));
    RECT desk = InFrame(frame, ModGetDeskWindow());
    EXPECT_EQ(0, desk.top); // no top bar: the desk starts at the frame's top
    EXPECT_EQ(30, desk.left);
    EXPECT_EQ(client.right - 20, desk.right);
    EXPECT_EQ(client.bottom - 25 - status, desk.bottom);
    RECT left = InFrame(frame, ModGetDockBar(2));
    EXPECT_EQ(30, left.right - left.left);
    ModLayoutFrame(frame, -1, 0, 0, 0, 0);
    EXPECT_FALSE(IsWindowVisible(ModGetDockBar(1)));
}

TEST_F(FrameTest, ToolkitAcceleratorsAreLoaded)
{
    HACCEL t = GxGetToolkitAccelerators();
    ASSERT_TRUE(t);
    WORD key = 0;
    BYTE flags = 0;
    EXPECT_TRUE(AccelFindCommand(t, IDM_CLOSELIST, &key, &flags));
    EXPECT_EQ(VK_F5, key);
    EXPECT_TRUE(flags & FCONTROL);
}
