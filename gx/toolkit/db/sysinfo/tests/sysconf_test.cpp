// Window IDD_SYSCONF over shared bases of the recording back-end: the
// values of the configuration page, the drop-down as bases open and close,
// the registrations across tab switches, the connected users and the
// messages sent to them.
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/errcodes.h"
#include "gxtest/shot.h"
#include "gxtk/controls/pop.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "sysinfo_fixture.h"

using namespace sysinfotest;

namespace {

class SysConf : public SysInfoTest {
protected:
    static HWND Window() { return WinFindChild(IDD_SYSCONF, 0, nullptr); }
    static HWND Pop(HWND w) { return DlgGetItem(w, IDC_SYSBASES); }
    static HWND Users(HWND w) { return DlgGetItem(w, IDC_SYSUSERLIST); }
    static std::string Text(HWND w, int16_t id) { return gxtest::Text(w, id); }
    static void Choose(HWND w, long index)
    {
        long old = PopGetCur(Pop(w));
        PopSetCur(Pop(w), index);
        POPREQITEM req{POPN_ITEMCHOSEN, index, old, static_cast<int16_t>(PopGetItemCode(Pop(w), index))};
        SendMessageA(w, GXM_COMMAND, IDC_SYSBASES, reinterpret_cast<LPARAM>(&req));
        gxtest::Pump();
    }
    // The rows of the users' list as "name/application/file/state/base/user".
    static std::vector<std::string> Rows(HWND w)
    {
        std::vector<std::string> rows;
        HDLARRAY array = ListGetRowArray(Users(w));
        EXPECT_EQ(HdlArrayCount(array), ListGetRowCount(Users(w))) << "the list shows the array";
        for (long i = 0, n = HdlArrayCount(array); i < n; ++i) {
            USERROW r{};
            HdlArrayGet(array, i, &r);
            rows.push_back(std::string(r.name) + "/" + r.appl + "/" + r.file + "/" + r.state + "/" +
                           std::to_string(r.base) + "/" + std::to_string(r.user));
        }
        return rows;
    }
    static std::string Row(const char* name, const char* appl, const char* file, const char* state,
                           short base, short user)
    {
        return std::string(name) + "/" + appl + "/" + file + "/" + state + "/" + std::to_string(base) + "/" +
               std::to_string(user);
    }
    static void ShowPage(HWND w, int16_t page)
    {
        gxtest::GxCommand(w, page, 0);
        gxtest::Pump();
    }
    // The window opened on that page (it opens on the page last shown).
    static HWND OpenOn(int16_t page)
    {
        SysConfOpen();
        HWND w = Window();
        if (w && WinGetTemplateId(w) != (page == IDC_USERSPAGE ? IDD_SYSUSERS : IDD_SYSCONF))
            ShowPage(w, page);
        return w;
    }
    static std::string Reg(const char* what, short base)
    {
        return std::string(what) + " " + std::to_string(base);
    }
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(SysConf, TheConfigurationPageShowsTheBaseInKilobytesAndPercent)
{
    short base = Open("config.pip");
    AddUser(base, kOwn, kOwnName);
    AddUser(base, 2, "Alice");
    SetSpace(4096, 1024);
    HWND w = OpenOn(IDC_SYSCONFIGPAGE);
    ASSERT_TRUE(w);
    EXPECT_EQ(1, PopGetCount(Pop(w))) << "one open base, one item";
    EXPECT_EQ(0, PopGetCur(Pop(w)));
    EXPECT_EQ("config.pip", Text(w, IDC_SYSFILE));
    EXPECT_NE(std::string::npos, Text(w, IDC_SYSPATH).find("\\config.pip"));
    EXPECT_EQ("4 Ko", Text(w, IDC_SYSSIZE));
    EXPECT_EQ("1 Ko", Text(w, IDC_SYSFREE));
    EXPECT_EQ("25 %", Text(w, IDC_SYSFREEPERCENT));
    EXPECT_EQ("Acc\xE8s de test par tubes", Text(w, IDC_SYSACCESS));
    EXPECT_EQ("Serveur de test", Text(w, IDC_SYSSERVER));
    EXPECT_EQ("2", Text(w, IDC_SYSUSERCOUNT));
    gxtest::Shot(w, "sysconf_1610");

    struct Case {
        uint32_t size, freeSpace;
        const char *kb, *freeKb, *percent;
    } cases[] = {
        {4096, 1023, "4 Ko", "0 Ko", "24 %"}, // whole kilobytes, truncated
        {4095, 4095, "3 Ko", "3 Ko", "100 %"},
        {2048 * 1024, 1024 * 1024 + 1023, "2 048 Ko", "1 024 Ko", "50 %"},
    };
    for (const Case& c : cases) {
        SetSpace(c.size, c.freeSpace);
        EXPECT_EQ(0, SysConfShowBase(w, 0));
        EXPECT_EQ(c.kb, Text(w, IDC_SYSSIZE)) << c.size;
        EXPECT_EQ(c.freeKb, Text(w, IDC_SYSFREE)) << c.freeSpace;
        EXPECT_EQ(c.percent, Text(w, IDC_SYSFREEPERCENT)) << c.size << " " << c.freeSpace;
    }
}

TEST_F(SysConf, TheDropDownFollowsTheBasesOpenedAndClosed)
{
    short a = Open("a.pip"), b = Open("b.pip"), c = Open("c.pip");
    HWND w = OpenOn(IDC_SYSCONFIGPAGE);
    ASSERT_TRUE(w);
    EXPECT_EQ(3, PopGetCount(Pop(w)));
    EXPECT_EQ("a.pip", Text(w, IDC_SYSFILE));
    Choose(w, 1);
    EXPECT_EQ("b.pip", Text(w, IDC_SYSFILE));

    Close(c); // not the one shown: only its item goes
    EXPECT_EQ(2, PopGetCount(Pop(w)));
    EXPECT_EQ(1, PopGetCur(Pop(w)));
    EXPECT_EQ("b.pip", Text(w, IDC_SYSFILE));

    Close(b); // the one shown: item 0 is chosen and shown
    EXPECT_EQ(1, PopGetCount(Pop(w)));
    EXPECT_EQ(0, PopGetCur(Pop(w)));
    EXPECT_EQ("a.pip", Text(w, IDC_SYSFILE));

    ResetBackEnd();
    short d = Open("d.pip");
    EXPECT_EQ(2, PopGetCount(Pop(w)));
    EXPECT_EQ(1, Count(Reg("RegisterUser", d)));
    EXPECT_EQ(1, Count(Reg("RegisterMessage", d))) << "every base opened takes the messages";

    Close(a);
    EXPECT_TRUE(Window()) << "one base left";
    Close(d);
    gxtest::Pump();
    EXPECT_FALSE(Window()) << "the last base closed closes the window";
    EXPECT_EQ(1, Count(Reg("UnRegisterUser", d))) << "released once, by the closing window";
    EXPECT_EQ(1, Count(Reg("UnRegisterMessage", d)));
}

TEST_F(SysConf, RegistrationsAreTakenAgainOnEachPageAndReleasedOnClosing)
{
    short a = Open("a.pip"), b = Open("b.pip");
    ResetBackEnd();
    HWND w = OpenOn(IDC_SYSCONFIGPAGE);
    ASSERT_TRUE(w);
    auto held = [&](short base) {
        return Count(Reg("RegisterUser", base)) - Count(Reg("UnRegisterUser", base));
    };
    int taken = Count(Reg("RegisterUser", a));
    EXPECT_EQ(1, held(a)) << "one registration while open";
    EXPECT_EQ(1, held(b));

    ShowPage(w, IDC_USERSPAGE);
    ASSERT_EQ(w, Window()) << "the same window";
    EXPECT_EQ(IDD_SYSUSERS, WinGetTemplateId(w));
    EXPECT_EQ(IDC_USERSPAGE, DlgGetSelectedTab(w, IDC_SYSTEMTABS));
    EXPECT_EQ(taken + 1, Count(Reg("RegisterUser", a))) << "released and taken again";
    EXPECT_EQ(1, held(a));
    EXPECT_EQ(1, held(b));

    SysConfOpen();
    EXPECT_EQ(w, Window()) << "activated, not opened again";
    EXPECT_EQ(IDD_SYSUSERS, WinGetTemplateId(w));

    ShowPage(w, IDC_SYSCONFIGPAGE);
    EXPECT_EQ(IDD_SYSCONF, WinGetTemplateId(w));
    EXPECT_EQ(IDC_SYSCONFIGPAGE, DlgGetSelectedTab(w, IDC_SYSTEMTABS));
    EXPECT_EQ(2, PopGetCount(Pop(w)));
    EXPECT_EQ(taken + 2, Count(Reg("RegisterUser", a)));
    EXPECT_EQ(1, held(b));

    ShowPage(w, IDC_USERSPAGE);
    WinClose(w);
    gxtest::Pump();
    EXPECT_FALSE(Window());
    EXPECT_EQ(0, held(a)) << "every registration released";
    EXPECT_EQ(0, held(b));

    SysConfOpen();
    ASSERT_TRUE(Window());
    EXPECT_EQ(IDD_SYSUSERS, WinGetTemplateId(Window())) << "the page last shown";
}

TEST_F(SysConf, TheUsersPageListsEverySlotOfEveryBase)
{
    short a = Open("a.pip"), b = Open("b.pip");
    AddUser(a, kOwn, kOwnName, "Gestion", 0);
    AddUser(a, 2, "Alice", "Gestion", 0);
    AddUser(a, 3, "Bruno", "Comptabilit\xE9", 1, 20);
    AddUser(b, 2, "Alice", "Paie", 0);
    HWND w = OpenOn(IDC_USERSPAGE);
    EXPECT_EQ((Strings{Row(kOwnName, "Tests configuration", "a.pip", "Actif", a, kOwn),
                       Row("Alice", "Gestion", "a.pip", "Actif", a, 2),
                       Row("Bruno", "Comptabilit\xE9", "a.pip", "En attente", a, 3),
                       Row("Alice", "Paie", "b.pip", "Actif", b, 2)}),
              Rows(w));
    EXPECT_FALSE(IsWindowEnabled(DlgGetItem(w, IDC_SYSSEND))) << "nothing selected";
    gxtest::GxCommand(w, IDM_SELECTALL, 0);
    EXPECT_TRUE(IsWindowEnabled(DlgGetItem(w, IDC_SYSSEND)));
    gxtest::Shot(w, "sysconf_1611");
}

TEST_F(SysConf, UsersConnectingAndLeavingThroughTheEngineChangeTheirRows)
{
    short a = Open("a.pip");
    AddUser(a, kOwn, kOwnName);
    AddUser(a, 2, "Alice");
    HWND w = OpenOn(IDC_SYSCONFIGPAGE);
    AddUser(a, 4, "Chlo\xE9", "Gestion", 0, 30);
    AddUser(a, 4, "Chlo\xE9", "Gestion", 0, 40);
    QueueNotice(USERNOTE_CONNECTED, 4);
    EXPECT_EQ(0, VX_Poll(a));
    EXPECT_EQ("4", Text(w, IDC_SYSUSERCOUNT)) << "the configuration page counts again";

    ShowPage(w, IDC_USERSPAGE);
    ASSERT_EQ(4u, Rows(w).size());
    AddUser(a, 5, "Denis", "Gestion", 0, 50);
    AddUser(a, 5, "Denis", "Gestion", 0, 51);
    QueueNotice(USERNOTE_CONNECTED, 5);
    VX_Poll(a);
    Strings rows = Rows(w);
    ASSERT_EQ(6u, rows.size()) << "one row per slot of the user";
    EXPECT_EQ(Row("Denis", "Gestion", "a.pip", "Actif", a, 5), rows[4]);
    EXPECT_EQ(rows[4], rows[5]);

    RemoveUser(a, 4);
    QueueNotice(USERNOTE_GONE, 4);
    VX_Poll(a);
    rows = Rows(w);
    ASSERT_EQ(4u, rows.size()) << "every row of the user goes";
    EXPECT_EQ(Row("Denis", "Gestion", "a.pip", "Actif", a, 5), rows[2]);

    QueueNotice(USERNOTE_GONE, kOwn);
    VX_Poll(a);
    EXPECT_EQ(4u, Rows(w).size()) << "the station's own rows stay";

    WinClose(w);
    gxtest::Pump();
    size_t notes = Notes.size();
    QueueNotice(USERNOTE_CONNECTED, 5);
    QueueNotice(USERNOTE_GONE, 5);
    VX_Poll(a);
    VX_Poll(a);
    EXPECT_EQ(notes + 2, Notes.size()) << "heard, with no window to tell";
}

TEST_F(SysConf, AMessageGoesToEverySelectedUserButTheStationsOwn)
{
    short a = Open("a.pip"), b = Open("b.pip");
    AddUser(a, kOwn, kOwnName);
    AddUser(a, 2, "Alice");
    AddUser(a, 3, "Bruno");
    AddUser(b, kOwn, kOwnName);
    AddUser(b, 2, "Alice");
    HWND w = OpenOn(IDC_USERSPAGE);
    HWND list = Users(w);

    ListSelectOnlyRow(list, 0, 0); // the own row only: no dialog, nothing sent
    UserMsgSend(w);
    ListSelectOnlyRow(list, 3, 0);
    UserMsgSend(w); // the own row of b
    EXPECT_EQ(0, Count("SendMessage")) << Journal();

    ListSelectAll(list, TRUE);
    std::string to, from;
    bool stayed = false;
    RunModal<int>("Envoi message",
                  {[&](HWND dlg) {
                       to = gxtest::Text(dlg, IDC_MSGTO);
                       from = gxtest::Text(dlg, IDC_MSGFROM);
                       gxtest::Click(dlg, IDOK); // empty: stays
                       return true;
                   },
                   [&](HWND dlg) {
                       stayed = IsWindowVisible(dlg) != 0;
                       gxtest::SetText(dlg, IDC_MSGTEXT, "Bonjour");
                       gxtest::Click(dlg, IDOK);
                       return true;
                   }},
                  [&] {
                      UserMsgSend(w);
                      return 0;
                  });
    EXPECT_EQ("Message pour : Alice", to) << "the first recipient only";
    EXPECT_EQ("De : " + std::string(kOwnName), from);
    EXPECT_TRUE(stayed) << "\"Envoyer\" does nothing while the text is empty";
    std::string sent = ";" + Journal();
    size_t first = sent.find(";SendMessage " + std::to_string(a) + " 2 Bonjour;");
    size_t second = sent.find(";SendMessage " + std::to_string(a) + " 3 Bonjour;");
    size_t third = sent.find(";SendMessage " + std::to_string(b) + " 2 Bonjour;");
    EXPECT_TRUE(first < second && second < third && third != std::string::npos) << Journal();
    EXPECT_EQ(3, Prefixed("SendMessage ")) << "none to the station's own user";
    EXPECT_EQ(0, Count("SendMessage " + std::to_string(a) + " " + std::to_string(kOwn) + " Bonjour"));
}

TEST_F(SysConf, CancelSendsNothingAndAFailedSendStopsTheRest)
{
    short a = Open("a.pip");
    AddUser(a, kOwn, kOwnName);
    AddUser(a, 2, "Alice");
    AddUser(a, 3, "Bruno");
    AddUser(a, 4, "Chlo\xE9");
    HWND w = OpenOn(IDC_USERSPAGE);
    ListSelectAll(Users(w), TRUE);
    auto send = [&](int button) {
        RunModal<int>("Envoi message", {[&](HWND dlg) {
                          gxtest::SetText(dlg, IDC_MSGTEXT, "Salut");
                          gxtest::Click(dlg, button);
                          return true;
                      }},
                      [&] {
                          UserMsgSend(w);
                          return 0;
                      });
    };
    send(IDCANCEL);
    EXPECT_EQ(0, Count("SendMessage " + std::to_string(a) + " 2 Salut"));

    FailSend(3, GXCore::ErrCodes::VXERR_UNKNOWNUSER);
    boxes.Expect("Utilisateur inconnu", IDOK);
    send(IDOK);
    EXPECT_EQ(1, Count("SendMessage " + std::to_string(a) + " 2 Salut"));
    EXPECT_EQ(0, Count("SendMessage " + std::to_string(a) + " 4 Salut")) << "the rest is not sent";
}
