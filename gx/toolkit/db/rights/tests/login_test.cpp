// The login of a base of set 9300: when it asks, what it accepts, the rights
// it loads, and its dialog (the user names' drop-down, the refusals).
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "db/rights/rights_ids.h"
#include "gxcore/errcodes.h"
#include "gxtest/shot.h"
#include "gxtk/controls/pop.h"
#include "gxtk/ids.h"
#include "gxtk/window/dlgctrl.h"
#include "rights_fixture.h"

using namespace rightstest;
using namespace GXCore::ErrCodes;

namespace {

constexpr const char* kDialog = "Autorisation d'acc\xE8s";
constexpr uint16_t kNotInProtec = 4242;

class Login : public RightsTest {
protected:
    int Run(const char* proposed, const char* password, uint16_t protec = kProtec)
    {
        memset(name, 0, sizeof name);
        strncpy(name, proposed, sizeof name - 1);
        return ProtLogin(nullptr, protec, frame, Base, kUserFile, kRightsFile, kUserIndex, kRightsIndex, name,
                         password);
    }
    // The login through its dialog's steps.
    int RunWithDialog(const char* proposed, const char* password, std::vector<Step> steps)
    {
        return RunModal(kDialog, std::move(steps), [&] { return Run(proposed, password); });
    }
    // A box whose text holds part was seen, and no box is shown any more.
    bool BoxWasAnswered(const char* part)
    {
        for (const auto& seen : boxes.Seen())
            if (seen.text.find(part) != std::string::npos) return NoBox();
        return false;
    }
    static LRESULT Position(HWND dlg, short mode)
    {
        POPREQPOSITION req{POPN_POSITION, Base, kUserFile, kUserIndex, mode};
        return SendMessageA(dlg, GXM_COMMAND, IDC_LOGINUSERS, reinterpret_cast<LPARAM>(&req));
    }
    static std::string CurrentUser()
    {
        uint32_t pos = 0;
        PROTUSERRECORD u{};
        if (VX_GetRecordPos(Base, kUserFile, &pos) || VX_SetRecordPos(Base, kUserIndex, pos, &u)) return "?";
        return u.name;
    }

    char name[kProtNameSize] = {};
};

} // namespace

TEST_F(Login, ABaseWithoutProtectionIsTheAdministratorsWithoutDialog)
{
    struct Case {
        const char* user; // null: no user at all
        const char* password;
    };
    // No user; one user without a password, whatever its name.
    for (const Case& c : {Case{nullptr, nullptr}, Case{"Dupont", ""}}) {
        SCOPED_TRACE(c.user ? c.user : "no user");
        Empty(kUserFile, kUserIndex);
        Empty(kRightsFile, kRightsIndex);
        if (c.user) AddUser(c.user, c.password);
        AddRight(kAdmin, kOpen, PROT_NOREAD);
        AddRight("Dupont", kOpen, PROT_NOREAD);
        EXPECT_EQ(0, Run("Dupont", "xyz"));
        EXPECT_STREQ(kAdmin, name);
        EXPECT_EQ(PROT_ALL, ProtGetRight(kOpen)) << "no right is loaded";
        EXPECT_TRUE(MenuHasCommand(kOpen));
    }
    EXPECT_TRUE(boxes.Seen().empty()) << "no dialog";
}

TEST_F(Login, TheGivenNameAndPasswordLoadTheRightsOfTheResourcesCommands)
{
    AddUser("Alain", "Ab1"); // one user with a password: protected
    AddRight("Alain", kOpen, PROT_NOREAD);
    AddRight("Alain", kDelete, PROT_NOWRITE);
    AddRight("Alain", kNew, PROT_ALL);
    AddRight("Alain", kQuit, PROT_NODELETE);
    AddRight("Alain", kNotInProtec, PROT_NOREAD);
    AddRight("Alai", kOne, PROT_NOREAD);
    AddRight("Alain2", kOne, PROT_NOREAD);

    EXPECT_EQ(0, Run("Alain", "Ab1"));
    EXPECT_STREQ("Alain", name);
    EXPECT_EQ(PROT_NOREAD, ProtGetRight(kOpen));
    EXPECT_FALSE(MenuHasCommand(kOpen));
    EXPECT_EQ(PROT_NOWRITE, ProtGetRight(kDelete));
    EXPECT_EQ(PROT_NODELETE, ProtGetRight(kQuit));
    EXPECT_EQ(PROT_ALL, ProtGetRight(kNew)) << "a stored 0 ends with all rights";
    EXPECT_EQ(PROT_ALL, ProtGetRight(kNotInProtec)) << "not in the resource: not loaded";
    EXPECT_EQ(PROT_ALL, ProtGetRight(kOne)) << "another user's";
    EXPECT_TRUE(boxes.Seen().empty()) << "no dialog";

    ProtRemoveRights(frame, Base);
    EXPECT_EQ(PROT_ALL, ProtGetRight(kOpen));
    EXPECT_TRUE(CmdIsEnabled(kOpen));
}

TEST_F(Login, TwoUsersBringTheDialogEvenWithoutPasswords)
{
    AddUser("Alain");
    AddUser("Berthe");
    AddRight("Berthe", kDelete, PROT_NODELETE);
    boxes.Expect(kDialog, IDOK, "GxDialog");
    EXPECT_EQ(0, Run("Berthe", nullptr)) << "an empty password field fits an empty password";
    EXPECT_STREQ("Berthe", name);
    EXPECT_EQ(PROT_NODELETE, ProtGetRight(kDelete));
    boxes.Finish();
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_NE(std::string::npos, boxes.Seen()[0].text.find("Le fichier ")) << boxes.Seen()[0].text;
    EXPECT_NE(std::string::npos, boxes.Seen()[0].text.find(" est prot\xE9g\xE9..."));
    EXPECT_NE(std::string::npos, boxes.Seen()[0].text.find("droits"));
}

TEST_F(Login, APasswordInOtherLetterCasesIsRefused)
{
    AddUser("Alain", "Ab1");
    AddUser("Berthe");
    AddRight("Alain", kOpen, PROT_NOWRITE);
    boxes.Expect("Le mot de passe est incorrect\xA0!", IDOK);
    int result = RunWithDialog("Alain", "AB1",
                               {[&](HWND dlg) {
                                    EXPECT_EQ("Alain", gxtest::Text(dlg, IDC_LOGINNAME))
                                        << "the dialog proposes the given name";
                                    gxtest::Shot(dlg, "login");
                                    gxtest::SetText(dlg, IDC_LOGINPASSWORD, "ab1");
                                    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
                                    return true;
                                },
                                [&](HWND dlg) {
                                    if (!BoxWasAnswered("mot de passe est incorrect")) return false;
                                    EXPECT_TRUE(IsWindowVisible(dlg)) << "the dialog stays open";
                                    EXPECT_EQ(IDC_LOGINPASSWORD, DlgGetFocusId(dlg));
                                    gxtest::SetText(dlg, IDC_LOGINPASSWORD, "Ab1");
                                    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
                                    return true;
                                }});
    EXPECT_EQ(0, result);
    EXPECT_STREQ("Alain", name);
    EXPECT_EQ(PROT_NOWRITE, ProtGetRight(kOpen));
}

TEST_F(Login, AnUnknownNameKeepsTheDialogAndACancelEndsSilently)
{
    AddUser("Alain");
    AddUser("Berthe");
    boxes.Expect("Le nom de l'utilisateur est inconnu\xA0!", IDOK);
    int result =
        RunWithDialog("Zo\xE9", nullptr,
                      {[&](HWND dlg) {
                           // The password takes four characters.
                           gxtest::Type(dlg, IDC_LOGINPASSWORD, "12345");
                           EXPECT_EQ("1234", gxtest::Text(dlg, IDC_LOGINPASSWORD));
                           PostMessageA(dlg, WM_COMMAND, IDOK, 0);
                           return true;
                       },
                       [&](HWND dlg) {
                           if (!BoxWasAnswered("est inconnu")) return false;
                           EXPECT_TRUE(IsWindowVisible(dlg));
                           EXPECT_EQ(IDC_LOGINNAME, DlgGetFocusId(dlg));
                           DWORD from = 1, to = 0;
                           SendMessageA(DlgGetItem(dlg, IDC_LOGINNAME), EM_GETSEL,
                                        reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
                           EXPECT_EQ(0u, from);
                           EXPECT_EQ(3u, to) << "the name is selected";
                           PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
                           return true;
                       }});
    EXPECT_EQ(-1, result);
}

TEST_F(Login, TheUsersDropDownFollowsTheTypedName)
{
    for (const char* n : {"C", "BA", "B"}) AddUser(n);
    uint32_t posC = 0;
    ASSERT_TRUE(User("C"));
    VX_GetRecordPos(Base, kUserFile, &posC);
    int result = RunWithDialog(
        "B", nullptr, {[&](HWND dlg) {
            struct Case {
                const char* typed;
                short mode;
                LRESULT answer;
                const char* on; // the user read
            };
            const Case cases[] = {
                {"B", VXACC_LAST, 0, "BA"},
                {"BB", VXACC_LAST, GXERR_CONDITION, nullptr},
                {"", VXACC_LAST, 0, "C"},
                {"BB", VXACC_FIRST, 0, "C"},
                {"D", VXACC_FIRST, GXERR_CONDITION, nullptr},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.typed) + (c.mode == VXACC_LAST ? " last" : " first"));
                gxtest::SetText(dlg, IDC_LOGINNAME, c.typed);
                EXPECT_EQ(c.answer, Position(dlg, c.mode));
                if (c.on) {
                    EXPECT_EQ(c.on, CurrentUser());
                }
            }
            POPREQROW text{};
            text.code = POPN_ROWTEXT;
            text.base = Base;
            text.file = kUserFile;
            text.index = kUserIndex;
            text.position = posC;
            EXPECT_EQ(0, SendMessageA(dlg, GXM_COMMAND, IDC_LOGINUSERS, reinterpret_cast<LPARAM>(&text)));
            EXPECT_STREQ("C", text.text);
            POPREQROW chosen = text;
            chosen.code = POPN_ROWCHOSEN;
            SendMessageA(dlg, GXM_COMMAND, IDC_LOGINUSERS, reinterpret_cast<LPARAM>(&chosen));
            EXPECT_EQ("C", gxtest::Text(dlg, IDC_LOGINNAME));
            PostMessageA(dlg, WM_COMMAND, IDOK, 0);
            return true;
        }});
    EXPECT_EQ(0, result);
    EXPECT_STREQ("C", name);
}

TEST_F(Login, TheAccountingBaseIsIdentifiedWithoutRights)
{
    AddUser("Alain", "Ab1");
    AddRight("Alain", kOpen, PROT_NOREAD);
    EXPECT_EQ(0, Run("Alain", "Ab1", 0));
    EXPECT_STREQ("Alain", name);
    EXPECT_EQ(PROT_ALL, ProtGetRight(kOpen));
    EXPECT_TRUE(MenuHasCommand(kOpen));
}

TEST_F(Login, TheAdministratorOfANewBaseHasNoPassword)
{
    ASSERT_EQ(0, ProtCreateAdmin(Base, kUserFile));
    std::string password = "?";
    ASSERT_TRUE(User(kAdmin, &password));
    EXPECT_EQ("", password);
    EXPECT_EQ(1, Count(kUserFile, kUserIndex));
    EXPECT_EQ(0, Run("Alain", nullptr));
    EXPECT_STREQ(kAdmin, name);
}

TEST_F(Login, AMissingResourceFailsWithItsMessage)
{
    AddUser("Alain", "Ab1");
    boxes.Expect("Espace m\xE9moire insuffisant", IDOK);
    EXPECT_EQ(-1, Run("Alain", "Ab1", 9319));
}
