// Messages arriving through the engine (kind 14): shown with their sender,
// or taken and not shown under a modal dialog.
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxtk/ids.h"
#include "gxtk/window/winstate.h"
#include "sysinfo_fixture.h"

using namespace sysinfotest;

namespace {

class UserMessages : public SysInfoTest {
protected:
    static std::string Received(short base, short sender)
    {
        return "ReceiveMessage " + std::to_string(base) + " " + std::to_string(sender);
    }
};

} // namespace

TEST_F(UserMessages, AMessageIsShownWithItsSenderOverTheMainWindow)
{
    short a = Open("a.pip");
    AddUser(a, kOwn, kOwnName);
    AddUser(a, 2, "Alice");
    QueueMessage(a, 2, "R\xE9union \xE0 10 h");
    QueueNotice(USERNOTE_MESSAGE, 2);
    std::string from, text;
    HWND owner = nullptr;
    RunModal<short>("R\xE9"
                    "ception message",
                    {[&](HWND dlg) {
                        from = gxtest::Text(dlg, IDC_MSGFROM);
                        text = gxtest::Text(dlg, IDC_MSGTEXT);
                        owner = GetWindow(dlg, GW_OWNER);
                        gxtest::Click(dlg, IDOK);
                        return true;
                    }},
                    [&] { return VX_Poll(a); });
    EXPECT_EQ("De : Alice", from);
    EXPECT_EQ("R\xE9union \xE0 10 h", text);
    EXPECT_EQ(Frame, owner);
    EXPECT_EQ(1, Count(Received(a, 2)));
}

TEST_F(UserMessages, AMessageArrivingUnderAModalDialogIsTakenAndNotShown)
{
    short a = Open("a.pip");
    AddUser(a, 2, "Alice");
    AddUser(a, 3, "Bruno");
    QueueMessage(a, 2, "Premier");
    QueueMessage(a, 3, "Second");
    int shown = 0;
    bool secondShown = true;
    RunModal<int>("R\xE9"
                  "ception message",
                  {[&](HWND dlg) {
                       ++shown;
                       // The second arrives while the first is on screen.
                       UserNotify(USERNOTE_MESSAGE, a, 0, Frame);
                       return true;
                   },
                   [&](HWND dlg) {
                       secondShown = gxtest::Text(dlg, IDC_MSGTEXT) != "Premier";
                       gxtest::Click(dlg, IDOK);
                       return true;
                   }},
                  [&] {
                      UserNotify(USERNOTE_MESSAGE, a, 0, Frame);
                      return 0;
                  });
    EXPECT_EQ(1, shown);
    EXPECT_FALSE(secondShown) << "the dialog on screen is the first one's";
    EXPECT_EQ(1, Count(Received(a, 3))) << "the second is taken from the engine";
    gxtest::Pump(100);
    EXPECT_FALSE(Dialog("R\xE9"
                        "ception message"))
        << "and never shown";
}

TEST_F(UserMessages, AMessageArrivingOverAPopupOfTheMainWindowIsNotShown)
{
    short a = Open("a.pip");
    AddUser(a, 2, "Alice");
    QueueMessage(a, 2, "Bonjour");
    HWND popup = CreateWindowExA(0, "STATIC", "Fen\xEAtre", WS_POPUP | WS_VISIBLE | WS_CAPTION, 10, 10, 200,
                                 100, Frame, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(popup);
    SetActiveWindow(popup);
    gxtest::Pump();
    EXPECT_EQ(popup, GetLastActivePopup(Frame));
    UserNotify(USERNOTE_MESSAGE, a, 0, Frame);
    gxtest::Pump(50);
    EXPECT_FALSE(Dialog("R\xE9"
                        "ception message"));
    EXPECT_EQ(1, Count(Received(a, 2)));
    DestroyWindow(popup);
}
