// The companion programs' commands on an open company: nothing happens
// while none is installed; an installed one is started on the linked file
// with the accounting user's login, by a stand-in program that writes down
// what it received.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "companyhost.h"
#include "cpta/f_protcpta.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/window/windesk.h"
#include "tradeshell/companion.h"
#include "tradeshell/dispatch.h"
#include "tradeshell/registry.h"
#include "tradeshell/shellhooks.h"
#include "tradestate/databases.h"
#include "tradestate/userprefs.h"
#include "vodex/intf/vodexintf.h"

namespace {

constexpr char kAppPaths[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
constexpr char kClasses[] = "Software\\Classes\\";
constexpr uint32_t kLinkAccounting = CompanionCode('C', 'P', 'T', 'A');
constexpr uint32_t kLinkAssets = CompanionCode('I', 'M', 'M', 'O');

void SetDefault(const std::string& key, const std::string& value)
{
    HKEY h = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr),
        ERROR_SUCCESS)
        << key;
    RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(h);
}

std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p = path;
    return p.substr(0, p.find_last_of('\\') + 1);
}

std::string FullPath(const std::string& path)
{
    char full[MAX_PATH] = {};
    GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return full;
}

// The window class the further companion's main window has.
LRESULT CALLBACK RunningCompanionProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return DefWindowProcA(w, msg, wp, lp);
}

class Companions : public ToolkitTest {
protected:
    COMPANYHOST company{"companion"};
    std::string fake = ProgramFolder() + "tradeshell_companion.exe";
    std::string out, linked, assets;
    std::vector<std::string> keys;
    static bool closed;

    void SetUp() override
    {
        ToolkitTest::SetUp();
        GxSetMainWindow(frame);
        company.Open();
        const std::string folder = vxmodeltest::WorkPath("tradeshell_ui_work", "");
        out = FullPath(folder + "companion_args.txt");
        linked = FullPath(folder + "companion_linked.qcx");
        assets = FullPath(folder + "companion_assets.qim");
        for (const std::string& f : {linked, assets}) std::ofstream(f) << "x";
        DeleteFileA(out.c_str());
        SetEnvironmentVariableA("TRADESHELL_COMPANION_OUT", out.c_str());
        SHELLHOOKS hooks{};
        hooks.closeCompany = [] {
            closed = true;
            CommercialDatabase().DetachCptaBase();
            CommercialDatabase().Close();
            return true;
        };
        ShellSetHooks(hooks);
        closed = false;
        std::strcpy(UserPrefs.cptaLoginName, "Marie");
        CPTA::CFPROTCPTA user(&company.Cpta());
        std::memcpy(static_cast<char*>(user.GetImage()), "Marie", 5);
        std::memcpy(static_cast<char*>(user.GetImage()) + CPTA::CFPROTCPTA::Off::PR_Pwd, "s3c", 3);
        ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, CPTA::CFPROTCPTA::FILE_NUMBER, user.GetImage()),
                  0);
    }
    void TearDown() override
    {
        for (auto k = keys.rbegin(); k != keys.rend(); ++k) RegDeleteTreeA(HKEY_LOCAL_MACHINE, k->c_str());
        SetEnvironmentVariableA("TRADESHELL_COMPANION_OUT", nullptr);
        ShellSetHooks(SHELLHOOKS{});
        ResetUserPrefs();
        GxSetMainWindow(nullptr);
        ToolkitTest::TearDown();
        company.Close();
    }
    void Install(const char* name)
    {
        keys.push_back(kAppPaths + std::string(name));
        SetDefault(keys.back(), fake);
    }
    // The stand-in opens the files of an extension.
    void Associate(const char* extension)
    {
        const std::string kind = std::string("TradeShellTest.") + extension;
        keys.push_back(kClasses + ("." + std::string(extension)));
        SetDefault(keys.back(), kind);
        keys.push_back(kClasses + kind);
        SetDefault(keys.back() + "\\shell\\open\\command", "\"" + fake + "\" \"%1\"");
    }
    void Link(VodexObjet::CVXDATABASE& db, uint32_t key, const std::string& path)
    {
        tagPATHREF ref = {};
        std::strncpy(ref.szPath, path.c_str(), sizeof ref.szPath - 1);
        db.SetLink(key, &ref);
    }
    // Whether the stand-in wrote down its arguments within the wait.
    bool Arrived(int waitMs)
    {
        for (int waited = 0; GetFileAttributesA(out.c_str()) == INVALID_FILE_ATTRIBUTES; waited += 50) {
            if (waited >= waitMs) return false;
            Sleep(50);
        }
        return true;
    }
    // The arguments it received, one per line.
    std::vector<std::string> Received()
    {
        EXPECT_TRUE(Arrived(15000)) << "the program did not start";
        std::vector<std::string> args;
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);) args.push_back(line);
        return args;
    }
    // A WM_CLOSE the command posted to the main window, taken off the queue.
    bool CloseAsked()
    {
        MSG m;
        return PeekMessageA(&m, frame, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
    }
};
bool Companions::closed = false;

TEST_F(Companions, NoneInstalledNothingActsAndTheCompanyStaysOpen)
{
    for (WORD id : {34069, 34074, 34075, 34077}) {
        EXPECT_FALSE(CompanionCommandInstalled(id)) << id;
        EXPECT_FALSE(CommandIsBuilt(id)) << id;
        AppDoMenuCommand(frame, id, 0);
        EXPECT_TRUE(company.Cial().IsOpen()) << id;
        EXPECT_FALSE(closed) << id;
        EXPECT_FALSE(CloseAsked()) << id;
    }
    // The menus lose the four commands; the others stay.
    HMENU menu = CreateMenu();
    for (UINT id : {34069u, 34074u, 34075u, 34077u, 33037u}) AppendMenuA(menu, MF_STRING, id, "x");
    HMENU before = GetMenu(frame);
    SetMenu(frame, menu);
    PruneMenus();
    for (UINT id : {34069u, 34074u, 34075u, 34077u})
        EXPECT_EQ(GetMenuState(menu, id, MF_BYCOMMAND), UINT(-1)) << id;
    EXPECT_NE(GetMenuState(menu, 33037, MF_BYCOMMAND), UINT(-1));
    SetMenu(frame, before);
    DestroyMenu(menu);
    EXPECT_FALSE(Arrived(300));
}

TEST_F(Companions, TheAccountingProgramOpensTheLinkedFileWithTheLogin)
{
    Install("Vendcpta.exe");
    Associate("qcx");
    Link(company.Cial(), kLinkAccounting, linked);
    ASSERT_TRUE(CompanionCommandInstalled(34069));
    ShellSetPref(SHELLPREF_KEEPOPEN, 1);
    AppDoMenuCommand(frame, 34069, 0);
    const std::vector<std::string> args = Received();
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[1], "/UMarie");
    EXPECT_EQ(args[2], "/Ps3c");
    EXPECT_TRUE(lstrcmpiA(args[0].c_str(), linked.c_str()) == 0) << args[0];
    // Kept open by the preference: the company and the program stay.
    EXPECT_TRUE(company.Cial().IsOpen());
    EXPECT_FALSE(closed);
    EXPECT_FALSE(CloseAsked());
}

TEST_F(Companions, AnAssetsLaunchClosesTheCompanyAndTheProgram)
{
    Install("Vendimmo.exe");
    Associate("qim");
    Link(company.Cpta(), kLinkAssets, assets);
    Link(company.Cial(), kLinkAccounting, linked);
    ShellSetPref(SHELLPREF_KEEPOPEN, 0);
    AppDoMenuCommand(frame, 34074, 0);
    const std::vector<std::string> args = Received();
    ASSERT_EQ(args.size(), 4u);
    EXPECT_TRUE(lstrcmpiA(args[0].c_str(), assets.c_str()) == 0) << args[0];
    EXPECT_EQ(args[1], "/UMarie");
    EXPECT_EQ(args[2], "/Ps3c");
    EXPECT_TRUE(lstrcmpiA(args[3].c_str(), linked.c_str()) == 0)
        << "the accounting file follows: " << args[3];
    EXPECT_TRUE(closed);
    EXPECT_FALSE(company.Cial().IsOpen());
    EXPECT_TRUE(CloseAsked());
}

TEST_F(Companions, WithoutALinkedFileTheProgramStartsByItsCode)
{
    Install("Vendcpta.exe");
    Associate("qcx");
    ShellSetPref(SHELLPREF_KEEPOPEN, 1);
    AppDoMenuCommand(frame, 34069, 0);
    EXPECT_TRUE(Received().empty()) << "no file and no login without a file";
    EXPECT_TRUE(company.Cial().IsOpen());
}

TEST_F(Companions, TheFurtherProgramStartsOnceAndIsBroughtForwardAfter)
{
    Install("Vendcomm32.exe"); // its second name
    ASSERT_TRUE(CompanionInstalled(34077));
    ShellSetPref(SHELLPREF_KEEPOPEN, 1);
    AppDoMenuCommand(frame, 34077, 0);
    EXPECT_TRUE(Received().empty());

    // Running: its window comes forward and no second copy starts.
    DeleteFileA(out.c_str());
    WNDCLASSA wc{};
    wc.lpfnWndProc = RunningCompanionProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "WFC.Window.8";
    RegisterClassA(&wc);
    HWND running = CreateWindowA("WFC.Window.8", "Compagnon", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                 nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(running);
    ShowWindow(running, SW_SHOWMINIMIZED);
    AppDoMenuCommand(frame, 34077, 0);
    EXPECT_FALSE(IsIconic(running));
    EXPECT_FALSE(Arrived(1000));
    DestroyWindow(running);
    UnregisterClassA("WFC.Window.8", wc.hInstance);
}

} // namespace
