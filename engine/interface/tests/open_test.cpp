// Opening, creating and closing bases: the choice of the back-end by mode,
// its fallbacks, the table of 30 bases.
#include "intf_test_util.h"

using namespace intftest;

namespace {

short AccesOf(short base)
{
    short a = 0;
    EXPECT_EQ(VX_GetAcces(base, &a), 0);
    return a;
}

short ModeOf(short base)
{
    short m = -1;
    EXPECT_EQ(VX_GetBaseMode(base, &m), 0);
    return m;
}

class OpenLocal : public CENGINE {};
class OpenStandIns : public CENGINESTANDINS {};

} // namespace

TEST_F(OpenLocal, CreateLeavesNoBaseOpenAndSendsItsWaitMessages)
{
    ASSERT_EQ(CreateBase(BasePath("create.vdb")), 0);
    short n = -1;
    VX_GetNbOpenBase(&n);
    EXPECT_EQ(n, 0);
    ASSERT_GE(Messages().size(), 2u);
    EXPECT_EQ(Messages().front().message, 1);
    EXPECT_EQ(Messages().front().wParam, 100);
    EXPECT_EQ(Messages().front().lParam, -1);
    EXPECT_EQ(Messages().back().message, 3);
    EXPECT_EQ(Messages().back().wParam, 100);

    short base = -1;
    Messages().clear();
    ASSERT_EQ(OpenBase(BasePath("create.vdb"), 1, &base), 0);
    EXPECT_EQ(base, 0) << "the creation gave its number back";
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().message, 10);
    EXPECT_EQ(Messages().back().base, 0);

    Messages().clear();
    EXPECT_EQ(VX_Ferme(base), 0);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().front().message, 11);
    EXPECT_EQ(VX_Ferme(base), -2013);
}

TEST_F(OpenLocal, EveryModeEndsOnTheLocalBackEndOrIsRefused)
{
    ASSERT_EQ(CreateBase(BasePath("modes.vdb")), 0);
    struct CASE {
        short mode, result;
    } cases[] = {{0, 0}, {1, 0},     {2, 0},  {3, -2631}, {4, -2631}, {5, 0},  {6, 0},  {7, 0},
                 {8, 0}, {9, -2720}, {10, 0}, {11, 0},    {12, 0},    {13, 0}, {14, 0}, {200, 0}};
    for (const CASE& c : cases) {
        short base = -1;
        EXPECT_EQ(OpenBase(BasePath("modes.vdb"), c.mode, &base), c.result) << "mode " << c.mode;
        if (c.result == 0) {
            EXPECT_EQ(AccesOf(base), 1) << "mode " << c.mode;
            EXPECT_EQ(VX_Ferme(base), 0);
        } else {
            EXPECT_EQ(base, -1) << "a refused open writes no number";
        }
    }
    short n = -1;
    VX_GetNbOpenBase(&n);
    EXPECT_EQ(n, 0) << "refused opens leave no engine object";
}

TEST_F(OpenLocal, ThirtyBasesThenTooMany)
{
    // An open local base holds its file: one copy per base.
    ASSERT_EQ(CreateBase(BasePath("many.vdb")), 0);
    auto copy = [](int i) {
        std::string p = BasePath("many" + std::to_string(i) + ".vdb");
        CopyFileA(BasePath("many.vdb").c_str(), p.c_str(), FALSE);
        return p;
    };
    for (int i = 0; i < 31; ++i) {
        short b = -1;
        ASSERT_EQ(OpenBase(copy(i), 1, &b), i < 30 ? 0 : -2418) << i;
        if (i < 30) {
            EXPECT_EQ(b, i);
        }
    }
    short b = -1;
    EXPECT_EQ(CreateBase(BasePath("many2.vdb")), -2418);
    short n = 0, ref = -1;
    VX_GetNbOpenBase(&n);
    EXPECT_EQ(n, 30);
    EXPECT_EQ(VX_GetIndBaseRef(29, &ref), 0);
    EXPECT_EQ(ref, 29);
    EXPECT_EQ(VX_GetIndBaseRef(30, &ref), -2013);

    // A freed place is the lowest given out next.
    ASSERT_EQ(VX_Ferme(7), 0);
    EXPECT_EQ(VX_GetIndBaseRef(7, &ref), 0);
    EXPECT_EQ(ref, 8);
    ASSERT_EQ(OpenBase(BasePath("many7.vdb"), 1, &b), 0);
    EXPECT_EQ(b, 7);
    for (short x = 29; x >= 0; --x) EXPECT_EQ(VX_Ferme(x), 0);
}

TEST_F(OpenStandIns, ModesChooseTheBackEndAndItsFinalMode)
{
    ASSERT_EQ(CreateBase(BasePath("a.vdb")), 0);
    ASSERT_EQ(CreateBase(BasePath("a.pip")), 0);
    ASSERT_EQ(CreateBase(BasePath("a.sql")), 0);
    struct CASE {
        const char* file;
        short mode, result, acces, finalMode;
    } cases[] = {
        {"a.pip", 0, 0, 3, 0}, {"a.pip", 1, 0, 3, 1},     {"a.vdb", 0, 0, 1, 1},  {"a.sql", 3, 0, 5, 0},
        {"a.sql", 4, 0, 5, 1}, {"a.vdb", 3, -2720, 0, 0}, {"a.sql", 5, 0, 5, 5},  {"a.pip", 5, 0, 3, 1},
        {"a.vdb", 5, 0, 1, 1}, {"a.sql", 6, 0, 5, 0},     {"a.pip", 7, 0, 3, 1},  {"a.vdb", 8, 0, 1, 1},
        {"a.sql", 9, 0, 5, 9}, {"a.pip", 9, -2720, 0, 0}, {"a.pip", 10, 0, 1, 1}, {"a.vdb", 12, 0, 1, 1},
    };
    for (const CASE& c : cases) {
        short base = -1;
        ASSERT_EQ(OpenBase(BasePath(c.file), c.mode, &base), c.result) << c.file << " mode " << c.mode;
        if (c.result != 0) continue;
        EXPECT_EQ(AccesOf(base), c.acces) << c.file << " mode " << c.mode;
        if (c.acces != 1) {
            const char* dll = c.acces == 3 ? "vodexpipe.dll" : "vodexsql.dll";
            std::string want = "Open " + std::to_string(c.finalMode) + ";";
            EXPECT_NE(Journal(dll).find(want), std::string::npos)
                << c.file << " mode " << c.mode << Journal(dll);
            ResetJournal(dll);
            EXPECT_EQ(ModeOf(base), c.finalMode);
        }
        EXPECT_EQ(VX_Ferme(base), 0);
    }
}

TEST_F(OpenStandIns, ApplicationImplementationModes)
{
    ASSERT_EQ(CreateBase(BasePath("b.pip")), 0);
    ASSERT_EQ(CreateBase(BasePath("b.vdb")), 0);
    ASSERT_EQ(VX_SetApplImplementation(3), 0);
    short base = -1;
    ASSERT_EQ(OpenBase(BasePath("b.pip"), 11, &base), 0);
    EXPECT_EQ(AccesOf(base), 3);
    EXPECT_EQ(ModeOf(base), 0);
    EXPECT_EQ(VX_Ferme(base), 0);
    // Refused by the application implementation: local for 10, refused for 12.
    ASSERT_EQ(OpenBase(BasePath("b.vdb"), 10, &base), 0);
    EXPECT_EQ(AccesOf(base), 1);
    EXPECT_EQ(VX_Ferme(base), 0);
    EXPECT_EQ(OpenBase(BasePath("b.vdb"), 12, &base), -2631);
}

TEST_F(OpenStandIns, CreationModes)
{
    struct CASE {
        short appl, mode, result;
        const char* createdBy; // which journal shows the creation, "" for the local back-end
        short finalMode;
    } cases[] = {
        {1, 0, 0, "", 0},
        {1, 3, -2720, "", 0},
        {1, 6, 0, "", 0},
        {5, 3, 0, "vodexsql.dll", 0},
        {5, 4, 0, "vodexsql.dll", 1},
        {5, 6, 0, "vodexsql.dll", 0},
        {5, 2, 0, "", 1},
        {5, 13, 0, "vodexsql.dll", 0},
        {3, 5, 0, "", 1},
    };
    for (const CASE& c : cases) {
        ASSERT_EQ(VX_SetApplImplementation(c.appl), 0);
        ResetJournal("vodexsql.dll");
        EXPECT_EQ(CreateBase(BasePath("c.vdb"), c.mode), c.result) << "appl " << c.appl << " mode " << c.mode;
        if (c.result != 0) continue;
        if (*c.createdBy) {
            std::string want = "Create " + std::to_string(c.finalMode) + ";";
            EXPECT_EQ(Journal(c.createdBy), want) << "appl " << c.appl << " mode " << c.mode;
        } else {
            EXPECT_EQ(Journal("vodexsql.dll"), "") << "appl " << c.appl << " mode " << c.mode;
        }
        short n = -1;
        VX_GetNbOpenBase(&n);
        EXPECT_EQ(n, 0);
    }
}

TEST_F(OpenLocal, FailedOpenLeavesNoBase)
{
    short base = -1;
    EXPECT_NE(OpenBase(BasePath("missing.vdb"), 1, &base), 0);
    EXPECT_EQ(base, -1);
    short n = -1;
    VX_GetNbOpenBase(&n);
    EXPECT_EQ(n, 0);
    // A base already open exclusively refuses a second exclusive open.
    ASSERT_EQ(CreateBase(BasePath("twice.vdb")), 0);
    ASSERT_EQ(OpenBase(BasePath("twice.vdb"), 1, &base), 0);
    short other = -1;
    EXPECT_NE(OpenBase(BasePath("twice.vdb"), 1, &other), 0);
    VX_GetNbOpenBase(&n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(VX_Ferme(base), 0);
}
