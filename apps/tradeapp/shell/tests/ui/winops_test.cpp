// Menu texts, the test of another top window, and the grouped code check,
// on the test frame.
#include <string>

#include <gtest/gtest.h>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/commands/menu.h"
#include "tradeshell/smallfuncs.h"
#include "tradeshell/winops.h"

namespace {

constexpr WORD kCommand = 34063, kShort = 34064;

class WindowOps : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        GxSetMainWindow(frame);
        HMENU bar = CreateMenu(), popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, kCommand, "Traitements");
        AppendMenuA(popup, MF_STRING, kShort, "Abc");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&Fichier");
        SetMenu(frame, bar);
    }
    void TearDown() override
    {
        HMENU bar = GetMenu(frame);
        SetMenu(frame, nullptr);
        DestroyMenu(bar);
        GxSetMainWindow(nullptr);
        ToolkitTest::TearDown();
    }
    static std::string Text(WORD id)
    {
        char text[256] = "";
        MenuGetItemText(id, text);
        return text;
    }
};

TEST_F(WindowOps, EllipsisAddedOnceRemovedOnceShortTextsLeftAlone)
{
    MenuTextSetEllipsis(kCommand, TRUE);
    EXPECT_EQ("Traitements...", Text(kCommand));
    MenuTextSetEllipsis(kCommand, TRUE);
    EXPECT_EQ("Traitements...", Text(kCommand));
    MenuTextSetEllipsis(kCommand, FALSE);
    EXPECT_EQ("Traitements", Text(kCommand));
    MenuTextSetEllipsis(kCommand, FALSE);
    EXPECT_EQ("Traitements", Text(kCommand));
    MenuTextSetEllipsis(kShort, TRUE);
    EXPECT_EQ("Abc", Text(kShort));
    MenuTextSetEllipsis(33333, TRUE); // not in the menu: nothing
}

TEST_F(WindowOps, APaletteIsNoOtherTopWindowABoxIs)
{
    EXPECT_FALSE(AppHasOtherTopWindows());
    HWND palette = CreateWindowExA(WS_EX_TOOLWINDOW, "Palette", "Palette", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                   10, 10, 100, 50, frame, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (palette) {
        gxtest::Pump();
        EXPECT_FALSE(AppHasOtherTopWindows());
        DestroyWindow(palette);
    }
    HWND popup = CreateWindowExA(0, "Static", "Bo\xEEte", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 100, 50,
                                 frame, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(popup);
    gxtest::Pump();
    EXPECT_TRUE(AppHasOtherTopWindows());
    DestroyWindow(popup);
    gxtest::Pump();
    EXPECT_FALSE(AppHasOtherTopWindows());
}

TEST_F(WindowOps, GroupedCodeOnlyTheLastGroupMayBeShort)
{
    HWND host = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 10, 10, frame, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    for (int i = 0; i < 9; ++i)
        CreateWindowExA(0, "Edit", "", WS_CHILD, 0, 0, 10, 10, host,
                        reinterpret_cast<HMENU>(INT_PTR(100 + i)), GetModuleHandleA(nullptr), nullptr);
    struct Case {
        const char* groups[9];
        int ok;
    } cases[] = {
        {{"ABCD", "EFGH", "I"}, 1},
        {{"ABCD", "EF", "GHIJ"}, 0},
        {{""}, 0},
        {{"AB"}, 1},
        {{"ABCD", "ABCD", "ABCD", "ABCD", "ABCD", "ABCD", "ABCD", "ABCD", "A"}, 1},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 9; ++i) SetDlgItemTextA(host, 100 + i, c.groups[i] ? c.groups[i] : "");
        EXPECT_EQ(c.ok, CheckGroupedCode(host, 100)) << c.groups[0];
    }
    DestroyWindow(host);
}

} // namespace
