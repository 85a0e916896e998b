// The engine's notices as the screens and the user see them, the rights
// test over a range, and the texts of a list's state.
#include <string>
#include <vector>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/files/filereg.h"
#include "tradeshell/mainwnd.h"
#include "tradeshell/registry.h"
#include "tradeshell/shellhooks.h"
#include "tradeshell/statusbar.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

namespace {

constexpr short kBase = 7, kOtherBase = 8;

// A screen registered for a file: the deletions it heard, by file.
std::vector<WPARAM> Deleted;

LRESULT CALLBACK ScreenProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_GX_RECDELETED) Deleted.push_back(wp);
    return DefWindowProcA(w, msg, wp, lp);
}

int Closes = 0;

// tradeapp's resource module, beside the test program.
HMODULE TradeResources()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    while (n > 0 && path[n - 1] != '\\') --n;
    strcpy(path + n, "traderes.dll");
    return LoadLibraryA(path);
}

class EngineNotices : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        WNDCLASSA wc{};
        wc.lpfnWndProc = ScreenProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ShellTestScreen";
        RegisterClassA(&wc);
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        GxSetMainWindow(frame);
        ASSERT_EQ(0, VX_Init(EngineCallback, 100, "tests", VX_INTF_VERSION));
        ASSERT_TRUE(WinFileRegInit());
        screen = CreateWindowExA(0, "ShellTestScreen", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(screen);
        Deleted.clear();
        Closes = 0;
        CommercialDbHandle = kBase;
        SHELLHOOKS h{};
        h.closeCompany = [] {
            ++Closes;
            return true;
        };
        ShellSetHooks(h);
    }
    void TearDown() override
    {
        DestroyWindow(screen);
        WinFileRegFree();
        VX_End();
        ShellSetHooks(SHELLHOOKS{});
        CommercialDbHandle = 0;
        GxSetMainWindow(nullptr);
        ToolkitTest::TearDown();
    }
    HWND screen = nullptr;
};

TEST_F(EngineNotices, DocumentHeadersHearOnlyTheFinalDeletion)
{
    struct Case {
        short code, base, file;
        bool heard;
    } cases[] = {
        {6, kBase, 36, false},     // a header deleted during a transformation
        {1256, kBase, 36, true},   // the final deletion
        {6, kBase, 12, true},      // any other file of the commercial base
        {6, kOtherBase, 36, true}, // file 36 of another base is another file
    };
    for (const auto& c : cases) {
        ASSERT_EQ(0, WinRegisterFile(screen, c.file, c.base));
        Deleted.clear();
        EXPECT_EQ(0, EngineCallback(c.base, c.code, c.file, 0, 42, 0, 0));
        EXPECT_EQ(c.heard ? 1u : 0u, Deleted.size())
            << "code " << c.code << " base " << c.base << " file " << c.file;
        WinUnregisterFile(screen, c.file, c.base);
    }
}

TEST_F(EngineNotices, AGoneServerWithADialogUpDoesNothing)
{
    // A visible pop-up of the program's thread, as a modeless dialog is.
    HWND dialog = CreateWindowExA(WS_EX_DLGMODALFRAME, "ShellTestScreen", "Dialogue",
                                  WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 200, 100, frame, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(dialog);
    gxtest::Pump();
    // The watcher would fail the test on any box; none comes.
    EXPECT_EQ(0, EngineCallback(kBase, kNoteServerGone, 0, 0, 0, 0, 0));
    EXPECT_EQ(0, Closes);
    DestroyWindow(dialog);
    gxtest::Pump();
}

TEST_F(EngineNotices, AGoneServerClosesTheCompanyAndSaysSo)
{
    boxes.Expect("", IDOK);
    EXPECT_EQ(0, EngineCallback(kBase, kNoteServerGone, 0, 0, 0, 0, 0));
    EXPECT_EQ(1, Closes);
    // Another base's server is not the company's.
    EXPECT_EQ(0, EngineCallback(kOtherBase, kNoteServerGone, 0, 0, 0, 0, 0));
    EXPECT_EQ(1, Closes);
}

TEST_F(EngineNotices, AServerErrorTextIsShownWhole)
{
    // Message 15 hands over the address of the server's text; the box shows
    // the text itself, through the shell's message table.
    HMODULE res = TradeResources();
    ASSERT_TRUE(res);
    ResModuleAdd(res);
    std::string text = "Nom de colonne non valide : 'AR_Inconnu'.";
    boxes.Expect("Nom de colonne non valide : 'AR_Inconnu'.", IDOK);
    EXPECT_EQ(0, EngineCallback(kBase, VXMSG_SQLERROR, 0, 0, reinterpret_cast<LPARAM>(text.c_str()), 0, 0));
    EXPECT_EQ(0, Closes);
    ResModuleRemove(res);
}

TEST(RightsRange, ReadsOnlyWhatCounts)
{
    static int general = 0, analytic = 0;
    SetAuxFieldCountSource([](short file) { return file == 1 ? general : analytic; });
    struct Case {
        uint16_t first, last;
        int general, analytic, denied;
    } cases[] = {
        {6151, 6151, 1, 1, 1},                          // never offered
        {5636, 5636, 0, 0, 1},                          // general accounts without free fields
        {5636, 5636, 1, 0, 0}, {5891, 5891, 1, 0, 1},   // analytic accounts without free fields
        {5891, 5891, 0, 1, 0}, {10, 5, 1, 1, 1},        // an empty range tests nothing
        {6150, 6152, 0, 0, 0}, {65534, 65535, 0, 0, 0}, // the last function ends the walk
    };
    for (const auto& c : cases) {
        general = c.general;
        analytic = c.analytic;
        EXPECT_EQ(c.denied, ProtAllDeniedInRange(c.first, c.last)) << c.first << ".." << c.last;
    }
    SetAuxFieldCountSource(nullptr);
}

// The texts of string list 29954 by the list's rows and selection, as the
// main window writes them for a list's state.
TEST_F(EngineNotices, ListCountsByRowsAndSelection)
{
    HMODULE res = TradeResources();
    ASSERT_TRUE(res);
    ResModuleAdd(res);
    HWND status = ModGetStatusBar();
    ASSERT_TRUE(status);
    struct Case {
        long rows, selected;
        const char* text;
    } cases[] = {
        {0, 0, "0/0 fiche"},
        {1, 1, "1/1 fiche"},
        {5, 0, "0/5 fiches"},
        {5, 1, "1/5 fiches"},
        {5, 2,
         "2 fiches s\xE9lectionn\xE9"
         "es sur 5"},
        {-1, 0, ""}, // a list that lost the focus
    };
    for (const auto& c : cases) {
        StatusSetCountText(c.rows, c.selected);
        char text[256] = "";
        SendMessageA(status, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(c.text, text) << c.rows << " " << c.selected;
    }
    ResModuleRemove(res);
    FreeLibrary(res);
}

} // namespace
