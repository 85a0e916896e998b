// Link and image labels, and the tool bar built from a TOOLBARDESCR
// resource over the command table.
#include <cstring>

#include "controls_fixture.h"
#include "gxtest/shot.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/link.h"
#include "gxtk/controls/toolbar.h"
#include "gxtk/files/net.h"
#include "gxtk/text/textcheck.h"

namespace {

constexpr int16_t kScreen = 9720, kBar = 9720, kWebLink = 9721, kLink = 9722, kImage = 9723;
constexpr short kCommands = 9500;

class Labels : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        ASSERT_EQ(0, CmdLoad(nullptr, kCommands));
        screen = Open(kScreen);
        ASSERT_TRUE(screen);
        bar = DlgGetItem(screen, kBar);
        ASSERT_TRUE(bar);
    }
    void TearDown() override
    {
        SetShowTooltips(TRUE);
        ControlsTest::TearDown();
        CmdFreeAll();
    }
    // A press at a point of the control and its release at another.
    void Press(HWND w, POINT down, POINT up)
    {
        PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
        SendMessageA(w, WM_LBUTTONDOWN, 0, MAKELPARAM(down.x, down.y));
    }
    std::string TipOf(uint16_t command)
    {
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = ToolbarGetTooltips(bar);
        info.hdr.idFrom = command;
        info.hdr.code = TTN_GETDISPINFOA;
        SendMessageA(bar, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        return info.lpszText ? info.lpszText : "";
    }
    HWND screen = nullptr, bar = nullptr;
};

} // namespace

TEST(LinkText, SplitsAtTheFirstCaret)
{
    struct CASE {
        const char* text;
        const char* caption;
        const char* url;
    } cases[] = {
        {"Site^http://a.invalid/", "Site", "http://a.invalid/"},
        {"Fin^", "Fin", ""},
        {"Sans adresse", "Sans adresse", ""},
        {"Un^deux^trois", "Un", "deux^trois"},
    };
    for (const CASE& c : cases) {
        char caption[256], url[256];
        LinkSplitText(c.text, caption, sizeof caption, url);
        EXPECT_STREQ(c.caption, caption) << c.text;
        EXPECT_STREQ(c.url, url) << c.text;
    }
}

TEST_F(Labels, ToolBarIsFilledFromItsEntries)
{
    ASSERT_EQ(1, ToolbarLoadButtons(bar));
    EXPECT_EQ(3, SendMessageA(bar, TB_BUTTONCOUNT, 0, 0)) << "1001, a separator, 1002";
    EXPECT_EQ(0, ToolbarFindButton(bar, 1001));
    EXPECT_EQ(2, ToolbarFindButton(bar, 1002));
    EXPECT_EQ(-1, ToolbarFindButton(bar, 1003)) << "offered only";

    TBBUTTON b{};
    char name[256];
    ASSERT_EQ(1, ToolbarGetEntry(bar, 3, &b, name));
    EXPECT_EQ(1003, b.idCommand);
    EXPECT_STREQ("Supprimer", name);
    EXPECT_EQ(0, ToolbarGetEntry(bar, 9, &b, name));
    EXPECT_EQ(TBSTYLE_SEP, b.fsStyle);
    EXPECT_STREQ("", name);

    // Appending takes a command's first entry; one without entry is a
    // separator; a locked command stays disabled.
    const uint16_t more[] = {1003, 1004};
    ASSERT_EQ(1, ToolbarAddButtons(bar, 2, more));
    EXPECT_EQ(5, SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    EXPECT_EQ(3, ToolbarFindButton(bar, 1003));
    EXPECT_EQ(1, ToolbarAddButtons(bar, 0, nullptr));
    TBBUTTON last{};
    SendMessageA(bar, TB_GETBUTTON, 4, reinterpret_cast<LPARAM>(&last));
    EXPECT_EQ(TBSTYLE_SEP, last.fsStyle);

    // A command listed twice goes everywhere from the entry list.
    ToolbarRemoveEntry(bar, 1001);
    ASSERT_EQ(1, ToolbarGetEntry(bar, 2, &b, name));
    EXPECT_EQ(1003, b.idCommand);
    EXPECT_EQ(0, ToolbarGetEntry(bar, 3, &b, name));
    EXPECT_EQ(0, ToolbarFindButton(bar, 1001)) << "the buttons on the bar stay";
    EXPECT_FALSE(gxtest::Shot(frame, "toolbar-labels").empty());
}

TEST_F(Labels, ToolBarTooltipsFollowTheOption)
{
    ASSERT_EQ(1, ToolbarLoadButtons(bar));
    char expected[300] = {};
    ASSERT_EQ(0, CmdGetTooltip(1001, expected));
    EXPECT_EQ(expected, TipOf(1001));
    EXPECT_FALSE(TipOf(1001).empty());
    SetShowTooltips(FALSE);
    EXPECT_EQ("", TipOf(1001));
}

TEST_F(Labels, ClicksBetweenButtonsFallThrough)
{
    ASSERT_EQ(1, ToolbarLoadButtons(bar));
    RECT first{}, sep{};
    SendMessageA(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageA(bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&sep));
    auto hit = [&](int x, int y) {
        POINT p{x, y};
        ClientToScreen(bar, &p);
        return SendMessageA(bar, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    };
    EXPECT_EQ(HTCLIENT, hit((first.left + first.right) / 2, (first.top + first.bottom) / 2));
    EXPECT_EQ(HTTRANSPARENT, hit((sep.left + sep.right) / 2, (sep.top + sep.bottom) / 2));
    RECT client{};
    GetClientRect(bar, &client);
    EXPECT_EQ(HTTRANSPARENT, hit(client.right - 2, 2));
}

TEST_F(Labels, CommandLinkReportsAClickAndIsVisitedWhenAnswered)
{
    HWND link = DlgGetItem(screen, kLink);
    char text[64];
    GetWindowTextA(link, text, sizeof text);
    EXPECT_STREQ("&D\xE9tails", text);
    POINT on{4, 4}, off{4, 200};
    ASSERT_TRUE(LinkHitText(link, on));
    EXPECT_FALSE(LinkHitText(link, POINT{300, 4}));

    Press(link, on, off);
    EXPECT_TRUE(Codes(kLink).empty()) << "released away from the text";

    onCommand = [](HWND, int16_t id, LPARAM) -> LRESULT { return id == kLink ? 1 : 0; };
    Press(link, on, on);
    ASSERT_EQ(std::vector<int16_t>{0}, Codes(kLink));
    EXPECT_EQ(1, LinkGetState(link));
    DlgSetItemState(screen, kLink, 0);
    EXPECT_EQ(0, LinkGetState(link));
}

TEST_F(Labels, WebLinkFailsQuietlyWithoutANavigator)
{
    HWND web = DlgGetItem(screen, kWebLink);
    char url[256];
    LinkGetUrl(web, url);
    EXPECT_STREQ("http://aide.exemple.invalid/", url);
    // Wine has no hyperlink navigation: the failure is a code, the link
    // stays unvisited and nothing is sent to the window.
    EXPECT_NE(0, NetOpenUrl(url));
    SendMessageA(web, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(0, LinkGetState(web));
    EXPECT_TRUE(Codes(kWebLink).empty());
}

TEST_F(Labels, ImageLabelShowsTheBitmapOfItsTextAndLetsTheWindowPaint)
{
    HWND image = DlgGetItem(screen, kImage);
    EXPECT_EQ(9711, GetWindowWord(image, 0));
    EXPECT_EQ(HTTRANSPARENT, SendMessageA(image, WM_NCHITTEST, 0, 0));
    sent.clear();
    InvalidateRect(image, nullptr, TRUE);
    UpdateWindow(image);
    EXPECT_EQ(std::vector<int16_t>{XSN_PAINT}, Codes(kImage));
}
