// The toolkit's parts working together: the start makes and frees the shared
// drawing objects, the frame renews the face brush with the system colours,
// and the edit commands' menu states follow the focused edit.
#include <cstring>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/commands/menu.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/draw/draw.h"

namespace {

TEST(ToolkitStart, MakesAndFreesTheSharedDrawingObjects)
{
    HINSTANCE program = GetModuleHandleA(nullptr);
    ASSERT_EQ(0, ResModuleListInit());
    ASSERT_EQ(0, ResModuleAdd(program));
    ASSERT_EQ(0, GxToolkitInit(program));
    HFONT font = GetDialogFont();
    HBRUSH face = GetFaceBrush();
    EXPECT_TRUE(font && GetDialogBoldFont() && GetDitherBrush() && face);
    GxToolkitDone();
    EXPECT_EQ(nullptr, GetDialogFont());
    EXPECT_EQ(nullptr, GetFaceBrush());
    EXPECT_EQ(0u, GetObjectType(font));
    EXPECT_EQ(0u, GetObjectType(face));
    ResModuleListFree();
}

class Wiring : public ToolkitTest {};

TEST_F(Wiring, SystemColourChangeRenewsTheFaceBrush)
{
    HBRUSH old = GetFaceBrush();
    ASSERT_NE(nullptr, old);
    SendMessageA(frame, WM_SYSCOLORCHANGE, 0, 0);
    HBRUSH renewed = GetFaceBrush();
    ASSERT_NE(nullptr, renewed);
    EXPECT_NE(old, renewed);
    EXPECT_EQ(0u, GetObjectType(old)); // the old brush is deleted
    LOGBRUSH lb{};
    ASSERT_TRUE(GetObjectA(renewed, sizeof lb, &lb));
    EXPECT_EQ(static_cast<UINT>(BS_SOLID), lb.lbStyle);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), lb.lbColor);
}

constexpr WORD kUndo = 33281, kCut = 33283, kCopy = 33284, kPaste = 33285, kClear = 33286;

void PutClipboardText(const char* text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (text) {
        size_t n = strlen(text) + 1;
        HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, n);
        memcpy(GlobalLock(data), text, n);
        GlobalUnlock(data);
        SetClipboardData(CF_TEXT, data);
    }
    CloseClipboard();
}

TEST_F(Wiring, EditCommandsFollowTheFocusedEdit)
{
    HMENU edit = CreatePopupMenu();
    for (WORD id : {kUndo, kCut, kCopy, kPaste, kClear}) AppendMenuA(edit, MF_STRING, id, "x");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "Edition");
    ASSERT_TRUE(SetMenu(frame, bar));
    HWND field = CreateWindowExA(0, "EDIT", "abc", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 120, 22, frame,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(500)),
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, field);
    SetForegroundWindow(frame);
    SetFocus(field);
    ASSERT_TRUE(gxtest::WaitFor([&] { return GetFocus() == field; }));

    auto update = [] {
        EditUpdateUndoCommand(kUndo);
        EditUpdateCutCommand(kCut);
        EditUpdateCopyCommand(kCopy);
        EditUpdatePasteCommand(kPaste);
        EditUpdateClearCommand(kClear);
    };
    struct Step {
        const char* what;
        bool undo, cut, copy, paste, clear;
    };
    auto check = [&](const Step& s) {
        update();
        EXPECT_EQ(s.undo, MenuIsCommandEnabled(kUndo)) << s.what;
        EXPECT_EQ(s.cut, MenuIsCommandEnabled(kCut)) << s.what;
        EXPECT_EQ(s.copy, MenuIsCommandEnabled(kCopy)) << s.what;
        EXPECT_EQ(s.paste, MenuIsCommandEnabled(kPaste)) << s.what;
        EXPECT_EQ(s.clear, MenuIsCommandEnabled(kClear)) << s.what;
    };

    PutClipboardText(nullptr);
    SendMessageA(field, EM_SETSEL, 0, 0);
    check({"no selection, empty clipboard", false, false, false, false, true});
    SendMessageA(field, EM_SETSEL, 0, -1);
    PutClipboardText("");
    check({"selection, empty text on the clipboard", false, true, true, false, true});
    PutClipboardText("12");
    SendMessageA(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("z"));
    check({"after a change, text on the clipboard", true, false, false, true, true});
    EXPECT_TRUE((GetMenuState(bar, 0, MF_BYPOSITION) & MF_GRAYED) == 0);

    SetFocus(frame);
    check({"no edit focused", false, false, false, false, false});
    // The pop-up's last command greyed greys its title.
    EXPECT_TRUE((GetMenuState(bar, 0, MF_BYPOSITION) & MF_GRAYED) != 0);

    PutClipboardText(nullptr);
    DestroyWindow(field);
    SetMenu(frame, nullptr);
    DestroyMenu(bar);
}

} // namespace
