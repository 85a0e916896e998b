// Toolkit windows from templates: the template rules, creation refused by
// the window, opening by number and key, modal runs and closing.
#include <cstring>
#include <string>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "window/wincreate_internal.h"

namespace {

constexpr int16_t kRules = 9201, kDialog = 9202, kKeyed = 9203;

bool HasEdge(HWND h)
{
    return (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
}
bool HasGroup(HWND h)
{
    return (GetWindowLongA(h, GWL_STYLE) & WS_GROUP) != 0;
}

int DeskWindows(HWND desk)
{
    int n = 0;
    for (HWND w = GetWindow(desk, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ++n;
    return n;
}

// A screen keyed by the first 4 bytes of its parameter; refuses to be left
// while Refuse is set; records the parameters it was given.
struct Keyed {
    int refuse = 0;
    int initAnswer = 0;
    LPARAM lastNewParam = 0;
    int newParams = 0;
} K;

LRESULT KeyedProcWork(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (lp) WinAllocData(w, 4, reinterpret_cast<const void*>(lp));
        return K.initAnswer;
    case GXM_QUERYCLOSE:
        return K.refuse;
    case GXM_NEWPARAM:
        ++K.newParams;
        K.lastNewParam = lp;
        return 1;
    case WM_DESTROY:
        WinFreeData(w);
        return 0;
    default:
        return 0;
    }
}

LRESULT CALLBACK KeyedProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("KeyedProc", LRESULT(0), [&] { return KeyedProcWork(w, msg, wp, lp); });
}

using WinCreateTest = ToolkitTest;

} // namespace

TEST_F(WinCreateTest, TemplateRulesForEdgesGroupsAndClasses)
{
    HWND w = WinCreate(nullptr, kRules, kRules, nullptr, TRUE, 0);
    ASSERT_TRUE(w);
    // Predefined edits: the client edge of the template is inverted.
    EXPECT_TRUE(HasEdge(DlgGetItem(w, 1)));
    EXPECT_FALSE(HasEdge(DlgGetItem(w, 2)));
    EXPECT_EQ(CTRLKIND_SUBEDIT, DlgGetItemKind(w, 1));
    // A class given as a string, even "edit", is not the predefined edit.
    EXPECT_EQ(CTRLKIND_UNKNOWN, DlgGetItemKind(w, 3));
    EXPECT_FALSE(HasEdge(DlgGetItem(w, 3)));
    // WS_GROUP on everything but radio buttons, auto or not.
    EXPECT_FALSE(HasGroup(DlgGetItem(w, 4)));
    EXPECT_FALSE(HasGroup(DlgGetItem(w, 5)));
    EXPECT_FALSE(HasGroup(DlgGetItem(w, 6)));
    EXPECT_TRUE(HasGroup(DlgGetItem(w, 7)));
    EXPECT_TRUE(HasGroup(DlgGetItem(w, 1)));
    // The script's "SysDateTimePick32" reaches us in capitals: the edge rule
    // reads the class created, which has the exact case.
    EXPECT_EQ(CTRLKIND_DATETIME, DlgGetItemKind(w, 8));
    EXPECT_TRUE(HasEdge(DlgGetItem(w, 8)));
    EXPECT_TRUE(HasEdge(DlgGetItem(w, 9)));
    EXPECT_EQ(kRules, WinGetId(w));
    EXPECT_EQ(kRules, WinGetVariantId(w));
    WinClose(w);
}

TEST_F(WinCreateTest, InitDialogAnsweringTwoLeavesNoWindow)
{
    ASSERT_EQ(0, WinRegisterProc(kKeyed, KeyedProc));
    K = Keyed{};
    K.initAnswer = 2;
    int before = DeskWindows(desk);
    EXPECT_EQ(nullptr, WinCreate(nullptr, kKeyed, kKeyed, nullptr, TRUE, 0));
    EXPECT_EQ(before, DeskWindows(desk));
    // A dialog refusing its creation the same way runs to -1.
    EXPECT_EQ(-1, DlgRunModal(nullptr, kKeyed, frame, KeyedProc, 0));
}

TEST_F(WinCreateTest, WinOpenReusesByKeyOrGivesTheNewParameter)
{
    ASSERT_EQ(0, WinRegisterProc(kKeyed, KeyedProc));
    K = Keyed{};
    char a[] = "AAAA", b[] = "BBBB";
    HWND wa = WinOpen(kKeyed, kKeyed, reinterpret_cast<LPARAM>(a), 4, FALSE);
    ASSERT_TRUE(wa);
    // Same key: the same window, nothing new.
    EXPECT_EQ(wa, WinOpen(kKeyed, kKeyed, reinterpret_cast<LPARAM>(a), 4, TRUE));
    EXPECT_EQ(0, K.newParams);
    // Another key without the new-window flag: the open window takes it.
    EXPECT_EQ(wa, WinOpen(kKeyed, kKeyed, reinterpret_cast<LPARAM>(b), 4, FALSE));
    EXPECT_EQ(1, K.newParams);
    EXPECT_EQ(reinterpret_cast<LPARAM>(b), K.lastNewParam);
    // With the flag: a second window.
    HWND wb = WinOpen(kKeyed, kKeyed, reinterpret_cast<LPARAM>(b), 4, TRUE);
    ASSERT_TRUE(wb);
    EXPECT_NE(wa, wb);
    EXPECT_EQ(wb, WinFindChild(kKeyed, 4, b));
    EXPECT_EQ(wb, WinGetDeskActive());
}

TEST_F(WinCreateTest, WinOpenOpensNothingWhileTheActiveWindowRefuses)
{
    ASSERT_EQ(0, WinRegisterProc(kKeyed, KeyedProc));
    K = Keyed{};
    char a[] = "AAAA";
    HWND wa = WinOpen(kKeyed, kKeyed, reinterpret_cast<LPARAM>(a), 4, FALSE);
    ASSERT_TRUE(wa);
    K.refuse = 1;
    int before = DeskWindows(desk);
    EXPECT_EQ(nullptr, WinOpen(kRules, kRules, 0, 0, FALSE));
    EXPECT_EQ(before, DeskWindows(desk));
    K.refuse = 0;
    EXPECT_TRUE(WinOpen(kRules, kRules, 0, 0, FALSE));
}

namespace {
struct Modal {
    int closeWith = -2; // -2: WinClose, else DlgEndModeless with this code
} M;

LRESULT ModalProcWork(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        PostMessageA(w, WM_APP, 0, 0);
        return 0;
    }
    if (msg == WM_APP) {
        if (M.closeWith == -2)
            WinClose(w);
        else if (M.closeWith == -3)
            PostQuitMessage(3);
        else
            DlgEndModeless(w, M.closeWith);
        return 1;
    }
    return 0;
}

LRESULT CALLBACK ModalProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ModalProc", LRESULT(0), [&] { return ModalProcWork(w, msg, wp, lp); });
}
} // namespace

TEST_F(WinCreateTest, ModalRunsEndWithTheirCodeAndFreeTheOwner)
{
    M.closeWith = -2;
    EXPECT_EQ(0, DlgRunModal(nullptr, kDialog, frame, ModalProc, 0)); // a visible dialog closed: code 0
    EXPECT_TRUE(IsWindowEnabled(frame));
    M.closeWith = 7;
    EXPECT_EQ(7, DlgRunModal(nullptr, kDialog, frame, ModalProc, 0));
    EXPECT_TRUE(IsWindowEnabled(frame));
    // The program quitting ends the run; the owner must not stay disabled.
    M.closeWith = -3;
    EXPECT_EQ(0, DlgRunModal(nullptr, kDialog, frame, ModalProc, 0));
    EXPECT_TRUE(IsWindowEnabled(frame));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)); // not posted again
}

TEST_F(WinCreateTest, ALanguageModuleTemplateWinsAndItsEmptyStringFallsThrough)
{
    HINSTANCE lang = LoadLibraryA("gxtest_langres.dll");
    ASSERT_TRUE(lang);
    ASSERT_EQ(0, ResModuleAdd(lang));
    HWND w = WinCreate(nullptr, 9100, 9100, nullptr, TRUE, 0);
    ASSERT_TRUE(w);
    char title[128];
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ("Mod\xE8le du module de langue", title);
    WinSetTitleFromItems(w, 9102, 0);
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ("Texte du programme sous un texte vide", title);
    WinClose(w);
    ResModuleRemove(lang);
    FreeLibrary(lang);
}

// A template's bytes end right before a page that may not be read: a read
// past them faults.
TEST(TemplateRead, ACutTemplateIsRefusedAndNeverReadPast)
{
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(kRules), MAKEINTRESOURCEA(5));
    ASSERT_TRUE(found);
    const DWORD size = SizeofResource(nullptr, found);
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    ASSERT_TRUE(bytes && size > 100);
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    const DWORD page = si.dwPageSize;
    ASSERT_LE(size, page);
    auto* pages =
        static_cast<BYTE*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_TRUE(pages);
    DWORD old;
    ASSERT_TRUE(VirtualProtect(pages + page, page, PAGE_NOACCESS, &old));

    DWORD whole = 0; // the first length that holds the whole template
    for (DWORD n = 0; n <= size; ++n) {
        // Templates start on 4 bytes: the unreadable page is at most 3
        // bytes after the length given.
        BYTE* at = pages + page - ((n + 3) & ~DWORD(3));
        memcpy(at, bytes, n);
        TEMPLATEHEADER h;
        bool read = TemplateReadHeader(at, n, &h);
        if (read && !whole) whole = n;
        if (whole) {
            EXPECT_TRUE(read) << n << " bytes, " << whole << " hold it";
        }
        if (read) {
            EXPECT_EQ(9, h.itemCount);
            const BYTE* item = h.firstItem;
            for (int i = 0; i < h.itemCount; ++i) {
                TEMPLATEITEM it;
                item = TemplateReadItem(item, &it);
            }
            EXPECT_LE(item, at + n);
        }
    }
    EXPECT_GT(whole, size - 4); // only the last item's padding may be missing
    VirtualFree(pages, 0, MEM_RELEASE);
}

TEST_F(WinCreateTest, ACutTemplateOpensNothing)
{
    int before = DeskWindows(desk);
    EXPECT_EQ(nullptr, WinCreate(nullptr, 9208, 9208, nullptr, TRUE, 0));
    EXPECT_EQ(before, DeskWindows(desk));
    EXPECT_EQ(-1, DlgRunModal(nullptr, 9208, frame, nullptr, 0));
}
