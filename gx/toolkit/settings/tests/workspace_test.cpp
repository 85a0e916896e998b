// The workspace file: the desk windows saved from the bottom up and opened
// again in that order through the main window, which also gives and takes
// the application's block; a file of another data version opens nothing.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/settings/workspace.h"
#include "gxtk/window/wincreate.h"

namespace {

constexpr short kScreen = 9540;

struct Main {
    int32_t signature = 0x47584150;
    int32_t dataVersion = 7;
    std::string block = "bloc!";
    std::vector<std::string> applied;  // blocks given back
    std::vector<std::string> reopened; // state texts, in the order asked
    std::vector<int> firsts;
    bool nullState = false;
    WNDPROC frameProc = nullptr;
} M;

// A desk window keeps its title as its state; "-" declines to be saved and
// "" saves no state.
LRESULT ScreenWork(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != GXM_WORKSPACE) return 0;
    char title[64] = "";
    GetWindowTextA(w, title, sizeof title);
    if (wp == WSQ_SIZE) return static_cast<LRESULT>(strlen(title));
    if (wp != WSQ_IDENTITY) return 0;
    if (strcmp(title, "-") == 0) return 1;
    auto* record = reinterpret_cast<WORKSPACESAVE*>(lp);
    record->first = static_cast<int16_t>(strlen(title));
    record->third = 0x12345678;
    if (record->state) memcpy(record->state, title, strlen(title));
    return 0;
}

LRESULT CALLBACK ScreenProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ScreenProc", LRESULT(0), [&] { return ScreenWork(w, msg, wp, lp); });
}

LRESULT MainWork(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != GXM_WORKSPACE) return CallWindowProcA(M.frameProc, w, msg, wp, lp);
    switch (wp) {
    case WSQ_SIGNATURE:
        return M.signature;
    case WSQ_DATAVERSION:
        return M.dataVersion;
    case WSQ_BLOCKSIZE:
        return static_cast<LRESULT>(M.block.size());
    case WSQ_FILLBLOCK:
        memcpy(reinterpret_cast<WORKSPACEBLOCK*>(lp)->data, M.block.data(), M.block.size());
        return 0;
    case WSQ_APPLYBLOCK:
        M.applied.emplace_back(static_cast<const char*>(reinterpret_cast<WORKSPACEBLOCK*>(lp)->data),
                               M.block.size());
        return 0;
    case WSQ_REOPEN: {
        const auto* r = reinterpret_cast<const WORKSPACEREOPEN*>(lp);
        std::string state = r->state ? std::string(static_cast<const char*>(r->state), r->first) : "";
        if (!r->state) M.nullState = true;
        M.reopened.push_back(state);
        M.firsts.push_back(r->first);
        EXPECT_EQ(0x12345678, r->third);
        HWND opened = WinCreate(nullptr, r->windowId, r->templateId, nullptr, FALSE, 0);
        if (!opened) return 1;
        SetWindowTextA(opened, state.c_str());
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT CALLBACK MainProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("MainProc", LRESULT(0), [&] { return MainWork(w, msg, wp, lp); });
}

class Workspace : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        M = Main{};
        M.frameProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MainProc)));
        ASSERT_EQ(0, WinRegisterProc(kScreen, ScreenProc));
        char folder[MAX_PATH];
        GetTempPathA(sizeof folder, folder);
        path = std::string(folder) + "gxtk_workspace_test.wsp";
    }
    void TearDown() override
    {
        ToolkitTest::TearDown();
        SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(M.frameProc));
        DeleteFileA(path.c_str());
    }
    HWND Open(const char* title)
    {
        HWND w = WinCreate(nullptr, kScreen, kScreen, nullptr, TRUE, 0);
        if (w) SetWindowTextA(w, title);
        return w;
    }
    std::vector<std::string> DeskTitlesBottomUp() const
    {
        std::vector<std::string> titles;
        HWND top = GetWindow(desk, GW_CHILD);
        for (HWND w = top ? GetWindow(top, GW_HWNDLAST) : nullptr; w; w = GetWindow(w, GW_HWNDPREV)) {
            char title[64] = "";
            GetWindowTextA(w, title, sizeof title);
            titles.push_back(std::string(title) + (IsWindowVisible(w) ? "" : " (hidden)"));
        }
        return titles;
    }
    std::string path;
};

TEST_F(Workspace, RestoresWindowsBottomToTop)
{
    for (const char* title : {"bas", "-", "", "haut"}) ASSERT_TRUE(Open(title));
    ASSERT_EQ(0, WorkspaceSave(path.c_str()));
    WIN32_FILE_ATTRIBUTE_DATA attr;
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &attr));
    // Header, block, and three windows (the declining one left out).
    EXPECT_EQ(20u + 5u + 3u * 14u + 3u + 0u + 4u, attr.nFileSizeLow);

    WinCloseAll(0, FALSE);
    gxtest::Pump();
    ASSERT_EQ(0, WorkspaceRestore(path.c_str()));
    EXPECT_EQ(std::vector<std::string>({"bloc!"}), M.applied);
    EXPECT_EQ(std::vector<std::string>({"bas", "", "haut"}), M.reopened);
    EXPECT_EQ(std::vector<int>({3, 0, 4}), M.firsts);
    EXPECT_TRUE(M.nullState); // a state of 0 bytes comes as a null pointer
    // Opened hidden, they are all shown at the end.
    std::vector<std::string> titles = DeskTitlesBottomUp();
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(std::vector<std::string>({"", "bas", "haut"}), titles);
}

TEST_F(Workspace, AnotherFileIsRefusedBeforeAnythingOpens)
{
    ASSERT_TRUE(Open("seule"));
    ASSERT_EQ(0, WorkspaceSave(path.c_str()));
    WinCloseAll(0, FALSE);
    gxtest::Pump();
    const struct {
        const char* what;
        int32_t signature;
        int32_t dataVersion;
        std::string block;
    } cases[] = {
        {"another data version", 0x47584150, 8, "bloc!"},
        {"another application", 0x11111111, 7, "bloc!"},
        {"another block size", 0x47584150, 7, "bloc"},
    };
    for (const auto& c : cases) {
        M.signature = c.signature;
        M.dataVersion = c.dataVersion;
        M.block = c.block;
        M.applied.clear();
        M.reopened.clear();
        EXPECT_EQ(-1, WorkspaceRestore(path.c_str())) << c.what;
        EXPECT_TRUE(M.applied.empty()) << c.what;
        EXPECT_TRUE(M.reopened.empty()) << c.what;
        EXPECT_EQ(nullptr, GetWindow(desk, GW_CHILD)) << c.what;
    }

    // Cut short in its window record: the block was applied, nothing opened.
    WNDPROC frameProc = M.frameProc;
    M = Main{};
    M.frameProc = frameProc;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, f);
    SetFilePointer(f, 20 + 5 + 10, nullptr, FILE_BEGIN);
    SetEndOfFile(f);
    CloseHandle(f);
    EXPECT_EQ(-1, WorkspaceRestore(path.c_str()));
    EXPECT_EQ(1u, M.applied.size());
    EXPECT_TRUE(M.reopened.empty());
}

} // namespace
