// The rights table: the tests by right, the order of entries of several
// bases, the comparison of rights, and the look of the commands in the
// command-state table and the main window's menu.
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "db/rights/rights_internal.h"
#include "gxcore/errcodes.h"
#include "rights_fixture.h"

using namespace rightstest;
using namespace GXCore::ErrCodes;

namespace {

class RightsTable : public RightsTest {
protected:
    LONG Flags(uint16_t command)
    {
        LONG flags = 0;
        EXPECT_EQ(0, CmdGetFlags(command, &flags));
        return flags;
    }
    HBITMAP UncheckedMark(uint16_t command)
    {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_CHECKMARKS;
        if (!GetMenuItemInfoA(GetMenu(frame), command, FALSE, &info)) return nullptr;
        return info.hbmpUnchecked;
    }
    int TopItems() { return GetMenuItemCount(GetMenu(frame)); }
};

constexpr uint16_t kNotACommand = 4242;

} // namespace

TEST_F(RightsTable, EachRightAllowsWhatItsRowSays)
{
    struct Case {
        int16_t right;
        bool read, write, remove;
    };
    const Case cases[] = {
        {PROT_ALL, true, true, true},
        {PROT_NOWRITE, true, false, false},
        {PROT_NOREAD, false, false, false},
        {PROT_NODELETE, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        ASSERT_EQ(0, ProtApplyRight(frame, 1, kNotACommand, 0, c.right));
        EXPECT_EQ(c.right, ProtGetRight(kNotACommand));
        EXPECT_EQ(c.read, ProtCanRead(kNotACommand));
        EXPECT_EQ(c.write, ProtCanWrite(kNotACommand));
        EXPECT_EQ(c.remove, ProtCanDelete(kNotACommand));
    }
    ProtRemoveRights(frame, 1);
    EXPECT_EQ(PROT_ALL, ProtGetRight(kNotACommand)) << "a command without entry has every right";
    EXPECT_TRUE(ProtCanRead(kNotACommand) && ProtCanWrite(kNotACommand) && ProtCanDelete(kNotACommand));
}

TEST_F(RightsTable, TheEntryAddedFirstAnswersWhateverItsBase)
{
    ASSERT_EQ(0, ProtApplyRight(frame, 2, kNotACommand, 1, PROT_NODELETE));
    ASSERT_EQ(0, ProtApplyRight(frame, 1, kNotACommand, 1, PROT_NOREAD));
    ASSERT_EQ(0, ProtApplyRight(frame, 1, kNotACommand + 1, 1, PROT_NOWRITE));
    EXPECT_EQ(PROT_NODELETE, ProtGetRight(kNotACommand));
    // One entry per base and command: a second right replaces the first.
    ASSERT_EQ(0, ProtApplyRight(frame, 2, kNotACommand, 1, PROT_NOWRITE));
    EXPECT_EQ(PROT_NOWRITE, ProtGetRight(kNotACommand));

    ProtRemoveRights(frame, 7); // a base without entries
    EXPECT_EQ(PROT_NOWRITE, ProtGetRight(kNotACommand));
    ProtRemoveRights(frame, 2);
    EXPECT_EQ(PROT_NOREAD, ProtGetRight(kNotACommand)) << "the other base's entry stays";
    EXPECT_EQ(PROT_NOWRITE, ProtGetRight(kNotACommand + 1));
    ProtRemoveRights(frame, 1);
    EXPECT_EQ(PROT_ALL, ProtGetRight(kNotACommand));
    EXPECT_EQ(PROT_ALL, ProtGetRight(kNotACommand + 1));
}

TEST_F(RightsTable, RightsCompareByRestrictiveness)
{
    // Rows a, columns b.
    const int expected[4][4] = {{0, -1, -1, -1}, {1, 0, -1, 1}, {1, 1, 0, 1}, {1, -1, -1, 0}};
    for (int16_t a = 0; a < 4; ++a)
        for (int16_t b = 0; b < 4; ++b) EXPECT_EQ(expected[a][b], ProtCompareRights(a, b)) << a << " " << b;
    EXPECT_EQ(1, ProtCompareRights(5, 0));
    EXPECT_EQ(1, ProtCompareRights(0, -1));
}

TEST_F(RightsTable, RightTwoRemovesTheItemAndALowerRightEnablesOnlyTheCommand)
{
    ASSERT_TRUE(MenuHasCommand(kOpen));
    ASSERT_EQ(0, ProtApplyRight(frame, 1, kOpen, 0, PROT_NOREAD));
    EXPECT_FALSE(MenuHasCommand(kOpen));
    EXPECT_FALSE(CmdIsEnabled(kOpen));
    EXPECT_TRUE(Flags(kOpen) & CMD_LOCKED);
    CmdEnable(kOpen, TRUE);
    EXPECT_FALSE(CmdIsEnabled(kOpen)) << "a screen cannot enable a forbidden command";

    ASSERT_EQ(0, ProtApplyRight(frame, 1, kOpen, 0, PROT_NOWRITE));
    EXPECT_TRUE(CmdIsEnabled(kOpen));
    EXPECT_FALSE(Flags(kOpen) & CMD_LOCKED);
    EXPECT_FALSE(MenuHasCommand(kOpen)) << "the menu item does not come back";
    EXPECT_EQ(PROT_NOWRITE, ProtGetRight(kOpen));
}

TEST_F(RightsTable, RestrictedItemsCarryTheirMark)
{
    ASSERT_EQ(0, ProtApplyRight(frame, 1, kNew, 1, PROT_NOWRITE));
    ASSERT_EQ(0, ProtApplyRight(frame, 1, kDelete, 1, PROT_NODELETE));
    HBITMAP noWrite = UncheckedMark(kNew), noDelete = UncheckedMark(kDelete);
    EXPECT_TRUE(noWrite);
    EXPECT_TRUE(noDelete);
    EXPECT_NE(noWrite, noDelete);
    LONG dims = GetMenuCheckMarkDimensions();
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(noWrite, sizeof bm, &bm));
    EXPECT_EQ(LOWORD(dims), bm.bmWidth);
    EXPECT_EQ(HIWORD(dims), bm.bmHeight);

    ASSERT_EQ(0, ProtApplyRight(frame, 1, kNew, 1, PROT_ALL));
    EXPECT_FALSE(UncheckedMark(kNew));
    EXPECT_EQ(PROT_ALL, ProtGetRight(kNew));
    EXPECT_EQ(noDelete, UncheckedMark(kDelete));
}

TEST_F(RightsTable, RightZeroWithoutEntryStillUnlocksTheCommand)
{
    ASSERT_EQ(0, ProtApplyRight(frame, 1, kNotACommand, 0, PROT_NOWRITE));
    // A command locked and disabled, marked, without an entry of its own.
    ASSERT_EQ(0, CmdSetFlags(kNew, Flags(kNew) | CMD_LOCKED));
    ASSERT_EQ(0, CmdEnable(kNew, FALSE));
    ASSERT_TRUE(SetMenuItemBitmaps(GetMenu(frame), kNew, MF_BYCOMMAND,
                                   LoadBitmapA(nullptr, MAKEINTRESOURCEA(32760)), nullptr));

    ASSERT_EQ(0, ProtApplyRight(frame, 1, kNew, 0, PROT_ALL));
    EXPECT_TRUE(CmdIsEnabled(kNew));
    EXPECT_FALSE(Flags(kNew) & CMD_LOCKED);
    EXPECT_FALSE(UncheckedMark(kNew));
    EXPECT_EQ(PROT_NOWRITE, ProtGetRight(kNotACommand)) << "the table keeps what it had";
    EXPECT_EQ(PROT_ALL, ProtGetRight(kNew));
}

TEST_F(RightsTable, ACommandUnknownEverywhereOnlyGetsItsEntry)
{
    int items = TopItems();
    ASSERT_FALSE(CmdIsKnown(kNotACommand));
    EXPECT_EQ(0, ProtApplyRight(frame, 1, kNotACommand, 0, PROT_NOREAD));
    EXPECT_EQ(PROT_NOREAD, ProtGetRight(kNotACommand));
    EXPECT_EQ(items, TopItems());
    EXPECT_FALSE(CmdIsKnown(kNotACommand));
}

TEST_F(RightsTable, ApplyingAllAgainDropsRightZeroAndCleansTheMenu)
{
    // As the login leaves them: a right 0 first, then the others.
    ASSERT_EQ(0, ProtTableAppend({1, kOpen, 0, PROT_ALL}));
    ASSERT_EQ(0, ProtTableAppend({2, kOpen, 0, PROT_NOWRITE}));
    ASSERT_EQ(0, ProtTableAppend({1, kOne, 0, PROT_NOREAD}));
    ASSERT_EQ(0, ProtTableAppend({1, kTwo, 1, PROT_NOREAD}));
    EXPECT_EQ(PROT_ALL, ProtGetRight(kOpen));
    HMENU tools = GetSubMenu(GetMenu(frame), 2);
    ASSERT_EQ(3, GetMenuItemCount(tools)); // "Un", a separator, "Deux"

    EXPECT_EQ(0, ProtApplyAllRights());
    EXPECT_EQ(PROT_NOWRITE, ProtGetRight(kOpen)) << "the entry of right 0 went";
    EXPECT_EQ(PROT_NOREAD, ProtGetRight(kOne));
    EXPECT_FALSE(MenuHasCommand(kOne));
    EXPECT_FALSE(MenuHasCommand(kTwo));
    EXPECT_EQ(0, GetMenuItemCount(tools)) << "the separator left alone is removed";
}

TEST_F(RightsTable, ProtecEntriesReadInOrderUpToTheEmptyName)
{
    PROTECRES res{};
    ASSERT_TRUE(ProtecLoad(nullptr, kProtec, &res));
    PROTECRES missing{};
    EXPECT_FALSE(ProtecLoad(nullptr, 9319, &missing));
    std::vector<std::string> names;
    std::vector<int> levels, commands, kinds;
    DWORD offset = 0;
    PROTECENTRY e{};
    while (ProtecNext(res, &offset, &e)) {
        names.push_back(e.name);
        levels.push_back(e.level);
        commands.push_back(e.command);
        kinds.push_back(e.kind);
    }
    ASSERT_EQ(kProtecEntries, static_cast<int>(names.size()));
    EXPECT_EQ("Fichier", names[0]);
    EXPECT_EQ("Quitter l'op\xE9ration", names[8]);
    EXPECT_EQ((std::vector<int>{0, 1, 1, 1, 0, 1, 1, 2, 0}), levels);
    EXPECT_EQ((std::vector<int>{kFileTitle, kNew, kOpen, kDelete, 0, kOne, kLocked, kTwo, kQuit}), commands);
    EXPECT_EQ((std::vector<int>{2, 1, 0, 1, 2, 0, 1, 1, 1}), kinds);
    EXPECT_EQ(res.size - 1, offset) << "only the ending NUL is left";

    ASSERT_TRUE(ProtecFind(res, kTwo, &e));
    EXPECT_STREQ("Deux", e.name);
    EXPECT_FALSE(ProtecFind(res, kNotACommand, &e));
    // A resource cut inside an entry ends there.
    PROTECRES cut{res.data, 20};
    offset = 0;
    EXPECT_TRUE(ProtecNext(cut, &offset, &e)); // "Fichier" and its numbers: 14 bytes
    EXPECT_FALSE(ProtecNext(cut, &offset, &e));
    EXPECT_EQ(14u, offset);
}

TEST_F(RightsTable, StartingTwiceFailsAndLeavesTheWindowUnbound)
{
    EXPECT_EQ(GXERR_NOMEMORY, ProtInit());
    EXPECT_EQ(nullptr, WinGetProc(IDD_PROTRIGHTS));
    EXPECT_EQ(GXERR_HANDLE, ProtApplyRight(frame, 1, kNew, 0, PROT_NOWRITE)) << "no table";
    EXPECT_EQ(PROT_ALL, ProtGetRight(kNew));
    ASSERT_EQ(0, ProtInit());
    EXPECT_NE(nullptr, WinGetProc(IDD_PROTRIGHTS));
}
