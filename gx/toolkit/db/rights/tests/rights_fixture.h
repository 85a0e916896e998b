// The rights tests' world: the test frame as the main window with the
// command tests' menu bar and command table, the rights started, and a base
// of set 9300 (users and rights) emptied before each test. Modal dialogs are
// driven by steps run from a timer of the test thread, inside their loops.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "gxtest/boxwatch.h"
#include "gxtest/gui.h"
#include "gxtest/modalsteps.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/db/rights/login.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/list/list.h"
#include "vodex/intf/vodexintf.h"

namespace rightstest {

// The command tests' menu bar 9500 and command table 9500.
constexpr WORD kMenu = 9500;
constexpr short kCmdTable = 9500;
constexpr uint16_t kFileTitle = 1000, kNew = 1001, kOpen = 1002, kDelete = 1003, kLocked = 1004, kQuit = 1005,
                   kOne = 1006, kTwo = 1007;
// "PROTEC" 9300 (rights_test.rc): kNew, kDelete and kQuit take rights,
// kOpen and kOne are forbidden or not, kTwo takes rights under kLocked.
constexpr uint16_t kProtec = 9300;
constexpr int kProtecEntries = 9;
// Set 9300: users in file 0 by index 1, rights in file 1 by index 0.
constexpr short kSet = 9300;
constexpr int16_t kUserFile = 0, kRightsFile = 1, kRightsIndex = 0, kUserIndex = 1;
constexpr const char* kAdmin = "<Administrateur>";

inline short CALLBACK Quiet(short, short, short, short, LPARAM, short, uint32_t)
{
    return 0;
}

// A step of a modal dialog: true when done, false to be run again later.
using Step = gxtest::ModalSteps::Step;

class RightsTest : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        ListRegisterClasses();
        char folder[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, folder, MAX_PATH);
        *strrchr(folder, '\\') = 0;
        Path = std::string(folder) + "\\droits.vdb";
        DbError = VX_Init(Quiet, 50, "Tests des droits", VX_INTF_VERSION);
        if (DbError) return;
        DeleteFileA(Path.c_str());
        PATHREF p{};
        strncpy(p.szPath, Path.c_str(), sizeof p.szPath - 1);
        DbError = VX_Create(GetModuleHandleA(nullptr), &p, 0, 0x54505254, 0x51554F52, 256 * 1024, kSet);
        if (!DbError) DbError = VX_Ouvre(GetModuleHandleA(nullptr), &p, 0, kSet, &Base);
    }
    static void TearDownTestSuite()
    {
        if (Base >= 0) VX_Ferme(Base);
        Base = -1;
        VX_End();
        DeleteFileA(Path.c_str());
        ToolkitTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ASSERT_EQ(0, DbError);
        ASSERT_EQ(0, ProtInit());
        HINSTANCE self = GetModuleHandleA(nullptr);
        HMENU old = GetMenu(frame);
        SetMenu(frame, LoadMenuA(self, MAKEINTRESOURCEA(kMenu)));
        if (old) DestroyMenu(old);
        ASSERT_EQ(0, CmdLoad(nullptr, kCmdTable));
        Empty(kUserFile, kUserIndex);
        Empty(kRightsFile, kRightsIndex);
    }
    void TearDown() override
    {
        ToolkitTest::TearDown();
        ProtTerm();
        CmdFreeAll();
        HMENU menu = GetMenu(frame);
        SetMenu(frame, nullptr);
        if (menu) DestroyMenu(menu);
    }

    static void Empty(int16_t file, int16_t index)
    {
        while (VX_Acces(Base, VXACC_FIRST, index, nullptr) == 0 && !VX_GetFI(Base, file))
            ASSERT_EQ(0, VX_Acces(Base, VXACC_DELETE, file, nullptr));
    }
    static void AddUser(const char* name, const char* password = "")
    {
        PROTUSERRECORD u{};
        strncpy(u.name, name, sizeof u.name - 1);
        strncpy(u.password, password, sizeof u.password - 1);
        ASSERT_EQ(0, VX_Acces(Base, VXACC_INSERT, kUserFile, &u));
    }
    static void AddRight(const char* name, uint16_t command, int16_t right)
    {
        PROTRIGHTRECORD r{};
        strncpy(r.name, name, sizeof r.name - 1);
        r.menu = static_cast<int16_t>(command);
        r.type = right;
        ASSERT_EQ(0, VX_Acces(Base, VXACC_INSERT, kRightsFile, &r));
    }
    // The stored rights of a name, {command, right} in index order.
    static std::vector<std::pair<int, int>> StoredRights(const char* name)
    {
        std::vector<std::pair<int, int>> rights;
        PROTRIGHTRECORD r{};
        strncpy(r.name, name, sizeof r.name - 1);
        r.menu = INT16_MIN;
        VX_Acces(Base, VXACC_EQGREATER, kRightsIndex, &r);
        while (!VX_GetFI(Base, kRightsFile) && strncmp(r.name, name, sizeof r.name) == 0) {
            rights.push_back({static_cast<uint16_t>(r.menu), r.type});
            if (VX_Acces(Base, VXACC_NEXT, kRightsIndex, &r) < 0) break;
        }
        return rights;
    }
    // Whether a user of that name exists, and its password.
    static bool User(const char* name, std::string* password = nullptr)
    {
        PROTUSERRECORD u{};
        strncpy(u.name, name, sizeof u.name - 1);
        if (VX_Acces(Base, VXACC_EQGREATER, kUserIndex, &u) != 0) return false;
        if (password) *password = std::string(u.password, strnlen(u.password, sizeof u.password));
        return true;
    }
    static long Count(int16_t file, int16_t index)
    {
        uint32_t n = 0;
        VX_GetNbElem(Base, file, index, &n);
        return static_cast<long>(n);
    }

    // Runs a modal dialog (run) through its steps, each retried every
    // 50 ms until it is done; the dialog is the visible "GxDialog" of this
    // thread with that caption. run's result.
    int RunModal(const char* caption, std::vector<Step> steps, const std::function<int()>& run)
    {
        int result = 0;
        gxtest::ModalSteps(caption).Run(std::move(steps), [&] { result = run(); });
        return result;
    }
    // No message box of this process is shown.
    static bool NoBox()
    {
        return !FindWindowA("#32770", nullptr) || !IsWindowVisible(FindWindowA("#32770", nullptr));
    }

    static inline short Base = -1;
    static inline short DbError = 0;
    static inline std::string Path;
};

} // namespace rightstest
