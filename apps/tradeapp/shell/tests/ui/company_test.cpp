// The company file on the test display: a new file's size, the checks of
// an opening, the rights derived once the pair is open, the new-document
// commands of the purchases and a closing that a screen refuses.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "cialrules/cialdatabase.h"
#include "cpta/f_eprotcpta.h"
#include "cpta/p_dossier.h"
#include "cptarules/cptadatabase.h"
#include "gxtest/modalsteps.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/messages.h"
#include "gxtk/settings/workspace.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "recordtest.h"
#include "tradehk/cptadatabase.h"
#include "tradeshell/company.h"
#include "tradeshell/prefs.h"
#include "tradeshell/workspace.h"
#include "tradestate/cialcache.h"
#include "tradestate/databases.h"
#include "tradestate/session.h"
#include "tradestate/userprefs.h"
#include "vodex/intf/vodexintf.h"

namespace {

constexpr short kTestCommands = 7034;
constexpr int16_t kRefusingScreen = 7035;

std::string WorkFile(const char* suffix)
{
    const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
    return vxmodeltest::WorkPath("shell_work", std::string(t->test_suite_name()) + "_" + t->name() + suffix);
}

// The description version of a local base, kept big-endian at byte 48.
void SetDescVersion(const std::string& path, uint32_t version)
{
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_TRUE(f);
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(version >> 24), static_cast<unsigned char>(version >> 16),
        static_cast<unsigned char>(version >> 8), static_cast<unsigned char>(version)};
    std::fseek(f, 48, SEEK_SET);
    std::fwrite(bytes, 1, 4, f);
    std::fclose(f);
}

uint32_t DescVersion(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    unsigned char b[4] = {};
    if (f) {
        std::fseek(f, 48, SEEK_SET);
        if (std::fread(b, 1, 4, f) != 4) b[0] = b[1] = b[2] = b[3] = 0;
        std::fclose(f);
    }
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

// A screen whose Cancel is refused: the closing of every window stops there.
LRESULT CALLBACK RefusingProc(HWND, UINT msg, WPARAM wp, LPARAM)
{
    return msg == WM_COMMAND && LOWORD(wp) == IDCANCEL ? 1 : 0;
}

class CompanyFile : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // A program run before may leave its quit message behind: it would
        // end every message box at once.
        MSG quit;
        while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        GxSetMainWindow(frame);
        ASSERT_TRUE(vxmodeltest::ResourceModule());
        ASSERT_EQ(ResModuleAdd(vxmodeltest::ResourceModule()), 0);
        ASSERT_EQ(ProtInit(), 0);
        ASSERT_TRUE(WinFileRegInit());
        ASSERT_EQ(VX_Init(&vxmodeltest::QuietProc, 100, "Tests de la société", VX_INTF_VERSION), 0);
        ASSERT_EQ(CmdLoad(GetModuleHandleA(nullptr), kTestCommands), 0);
        cial = WorkFile("_cial.vdr");
        cpta = WorkFile("_cpta.qcx");
        DeleteFileA(cial.c_str());
        DeleteFileA(cpta.c_str());
        ASSERT_EQ(CreateCommercialFile(cial.c_str(), 409600, 1), 1);
        ASSERT_EQ(CreateCptaDatabaseWith(cpta.c_str(), 400, CptaDefaultInitValues(DateMake(15, 3, 2003), 1)),
                  1);
    }
    void TearDown() override
    {
        CloseCommercialBase();
        CloseCptaDatabase();
        for (int i = 0; i < 4; ++i) VX_End();
        CmdFreeAll();
        ProtTerm();
        WinFileRegFree();
        ResModuleRemove(vxmodeltest::ResourceModule());
        GxSetMainWindow(nullptr);
        ToolkitTest::TearDown();
    }
    bool OpenPair()
    {
        return OpenCompanyFile(cial.c_str(), 1, nullptr, nullptr, 1) &&
               OpenCptaDatabase(cpta.c_str(), 1, nullptr, nullptr, 1);
    }
    std::string cial, cpta;
};

TEST_F(CompanyFile, ANewFileIsNeverSmallerThan400KB)
{
    EXPECT_EQ(CompanyFileSizeKb(0), 400);
    EXPECT_EQ(CompanyFileSizeKb(399), 400);
    EXPECT_EQ(CompanyFileSizeKb(401), 401);
    const std::string small = WorkFile("_small.vdr");
    DeleteFileA(small.c_str());
    ASSERT_EQ(CreateCommercialFile(small.c_str(), static_cast<uint32_t>(CompanyFileSizeKb(100)) * 1024, 0),
              1);
    CCIALDATABASEAPPL db;
    ASSERT_EQ(OpenCommercialBase(small.c_str(), 1, db, nullptr, nullptr, 0), 1);
    // The engine puts its header page in front of the 400 KB asked.
    EXPECT_EQ(db.GetLen(), 409600u + 512u);
    CloseBaseQuietly(db);
}

TEST_F(CompanyFile, AFileOfAnotherKindOrVersionIsRefusedAndLeftClosed)
{
    const uint32_t version = DescVersion(cial);
    ASSERT_NE(version, 0u);
    const std::string older = WorkFile("_older.vdr"), newer = WorkFile("_newer.vdr");
    ASSERT_TRUE(CopyFileA(cial.c_str(), older.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(cial.c_str(), newer.c_str(), FALSE));
    SetDescVersion(older, version - 1);
    SetDescVersion(newer, version + 1);
    const struct {
        std::string path;
        const char* text; // of messages 2031 to 2033
    } cases[] = {
        {cpta, "pas un fichier commercial"},
        {older, "version ant"},
        {newer, "plus r"},
    };
    for (const auto& c : cases) {
        boxes.Expect(c.text, IDOK);
        CCIALDATABASEAPPL db;
        EXPECT_EQ(OpenCommercialBase(c.path.c_str(), 1, db, nullptr, nullptr, 1), 0) << c.path;
        EXPECT_FALSE(db.IsOpen()) << c.path;
    }
    // The accounting side's own checks: a commercial file is not one, and a
    // file of another description version is refused with 2101 or 2103.
    const std::string cptaOlder = WorkFile("_older.qcx");
    ASSERT_TRUE(CopyFileA(cpta.c_str(), cptaOlder.c_str(), FALSE));
    SetDescVersion(cptaOlder, DescVersion(cpta) - 1);
    boxes.Expect("pas un fichier comptable", IDOK);
    EXPECT_EQ(OpenCptaDatabaseLogin(cial.c_str(), 1, AccountingDatabase(), nullptr, nullptr, 0), 0);
    boxes.Expect("version ant", IDOK);
    EXPECT_EQ(OpenCptaDatabaseLogin(cptaOlder.c_str(), 1, AccountingDatabase(), nullptr, nullptr, 0), 0);
    EXPECT_FALSE(AccountingDatabase().IsOpen());
    // The file itself still opens.
    EXPECT_TRUE(OpenPair());
}

TEST_F(CompanyFile, TheCompanyParametersCommandIsWithdrawnWhenNoneOfItsFunctionsIsReadable)
{
    ASSERT_TRUE(OpenPair());
    const uint16_t functions[] = {0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x100A, 0x100B};
    for (uint16_t f : functions) ASSERT_EQ(ProtApplyRight(frame, CommercialDbHandle, f, 0, PROT_NOREAD), 0);
    // One still readable keeps it.
    ASSERT_EQ(ProtApplyRight(frame, CommercialDbHandle, 0x100B, 0, PROT_NOWRITE), 0);
    DeriveCommandRights();
    EXPECT_TRUE(ProtCanRead(0x8105));
    ASSERT_EQ(ProtApplyRight(frame, CommercialDbHandle, 0x100B, 0, PROT_NOREAD), 0);
    DeriveCommandRights();
    EXPECT_FALSE(ProtCanRead(0x8105));
    // A parent's right caps its children: sales no-write makes quotes no-write.
    ASSERT_EQ(ProtApplyRight(frame, CommercialDbHandle, 0x8501, 0, PROT_NOWRITE), 0);
    DeriveCommandRights();
    EXPECT_EQ(ProtGetRight(0x1801), PROT_NOWRITE);
    EXPECT_TRUE(ProtCanRead(0x1801));
}

TEST_F(CompanyFile, APurchaseRecordUsingOnlyEntryZeroDisablesEveryPurchaseCommand)
{
    ASSERT_TRUE(OpenPair());
    const uint16_t purchases[] = {30072, 30073, 30074, 30075, 30076, 30077, 30078, 30079, 30083, 30084};
    auto setInUse = [](int entry, int16_t inUse) {
        std::memcpy(OrgaAchTable + entry * 292, &inUse, sizeof inUse);
    };
    auto states = [] {
        std::vector<std::pair<uint16_t, bool>> s;
        NewDocCommandStates(1, s);
        return std::map<uint16_t, bool>(s.begin(), s.end());
    };
    for (int e = 0; e < 10; ++e) setInUse(e, e == 0 ? 1 : 0);
    auto only0 = states();
    for (uint16_t c : purchases) EXPECT_FALSE(only0[c]) << c;
    for (uint16_t c : purchases) CmdEnable(c, TRUE);
    EnableNewDocCommands(1);
    for (uint16_t c : purchases) EXPECT_FALSE(CmdIsEnabled(c)) << c;
    // Entry 1 in use: its command, the list command and the "any" command.
    setInUse(1, 1);
    auto entry1 = states();
    EXPECT_TRUE(entry1[30074]);
    EXPECT_TRUE(entry1[30072]);
    EXPECT_TRUE(entry1[30073]);
    EXPECT_FALSE(entry1[30075]);
    // The document windows are not built: their commands stay disabled.
    EnableNewDocCommands(1);
    EXPECT_FALSE(CmdIsEnabled(30074));
    // Not writable: the command goes, the list stays.
    ASSERT_EQ(ProtApplyRight(frame, CommercialDbHandle, 0x1901, 0, PROT_NOWRITE), 0);
    auto noWrite = states();
    EXPECT_FALSE(noWrite[30074]);
    EXPECT_FALSE(noWrite[30072]);
    EXPECT_TRUE(noWrite[30073]);
}

TEST_F(CompanyFile, AScreenRefusingToCloseKeepsTheCompanyOpen)
{
    ASSERT_TRUE(OpenPair());
    AppOnFileOpened(1);
    char before[256] = {};
    GetWindowTextA(frame, before, sizeof before);
    EXPECT_NE(std::string(before).find("_cial.vdr"), std::string::npos) << before;
    // The closing command, enabled while the company is open.
    CmdEnable(33027, TRUE);

    ASSERT_EQ(WinRegisterProc(kRefusingScreen, RefusingProc), 0);
    HWND screen = WinCreate(GetModuleHandleA(nullptr), kRefusingScreen, kRefusingScreen, nullptr, TRUE, 0);
    ASSERT_TRUE(screen);
    EXPECT_EQ(AppCloseCompany(), 0);
    EXPECT_TRUE(CommercialDatabase().IsOpen());
    EXPECT_TRUE(AccountingDatabase().IsOpen());
    char after[256] = {};
    GetWindowTextA(frame, after, sizeof after);
    EXPECT_STREQ(before, after);
    EXPECT_TRUE(CmdIsEnabled(33027));

    WinClose(screen);
    gxtest::Pump();
    EXPECT_EQ(AppCloseCompany(), 1);
    EXPECT_FALSE(CmdIsEnabled(33027));
    EXPECT_FALSE(CommercialDatabase().IsOpen());
    EXPECT_FALSE(AccountingDatabase().IsOpen());
}

TEST_F(CompanyFile, TheAccountingRightsOfTheUserCapTheCommercialCommands)
{
    // Rights of the administrator in the accounting file: no read on 33537,
    // all on 33538 (never relaxing a stricter commercial right), no delete
    // on 34049 (read as all).
    {
        CCPTADATABASEAPPL db;
        ASSERT_EQ(OpenCptaDatabaseLogin(cpta.c_str(), 1, db, nullptr, nullptr, 0), 1);
        const struct {
            int16_t function, right;
        } rights[] = {{static_cast<int16_t>(33537), 2},
                      {static_cast<int16_t>(33538), 0},
                      {static_cast<int16_t>(34049), 3}};
        for (const auto& r : rights) {
            CPTA::CFEPROTCPTA record(&db);
            record.SetPR_Nom("<Administrateur>");
            record.SetEP_Menu(r.function);
            record.SetEP_Type(r.right);
            record.Write();
        }
        db.Close();
    }
    ASSERT_TRUE(OpenCompanyFile(cial.c_str(), 1, nullptr, nullptr, 1));
    ASSERT_EQ(ProtApplyRight(frame, CommercialDbHandle, 34818, 1, PROT_NOWRITE), 0);
    ASSERT_TRUE(OpenCptaDatabase(cpta.c_str(), 1, "<Administrateur>", nullptr, 1));
    EXPECT_FALSE(ProtCanRead(34817));
    EXPECT_EQ(ProtGetRight(34818), PROT_NOWRITE);
    EXPECT_TRUE(ProtCanRead(34819));
    EXPECT_EQ(CptaFunctionRights[0], 0);
    // Closed: what the mapping stored for the commercial commands stays.
    CloseCptaDatabase();
    EXPECT_FALSE(AccountingDatabase().IsOpen());
    EXPECT_FALSE(ProtCanRead(34817));
    EXPECT_EQ(CloseCptaDatabase(), 0);
}

TEST_F(CompanyFile, AWorkspaceNamesTheBasesItReopens)
{
    WORKSPACEBASES bases{};
    WORKSPACEBLOCK block{&bases};
    // Filled: the commercial path, an empty accounting path while none is open.
    ASSERT_TRUE(OpenCompanyFile(cial.c_str(), 1, nullptr, nullptr, 1));
    EXPECT_EQ(OnOpenScreenRequest(WSQ_FILLBLOCK, reinterpret_cast<LPARAM>(&block)), 0);
    EXPECT_NE(std::string(bases.commercial).find("_cial.vdr"), std::string::npos) << bases.commercial;
    EXPECT_STREQ(bases.accounting, "");
    // Reopened without an accounting path: nothing to link, the company closes.
    CloseCommercialBase();
    EXPECT_EQ(OnOpenScreenRequest(WSQ_APPLYBLOCK, reinterpret_cast<LPARAM>(&block)), 1);
    EXPECT_FALSE(CommercialDatabase().IsOpen());
    // Both paths: both open, linked, the title names the company.
    std::strncpy(bases.accounting, cpta.c_str(), sizeof bases.accounting - 1);
    EXPECT_EQ(OnOpenScreenRequest(WSQ_APPLYBLOCK, reinterpret_cast<LPARAM>(&block)), 0);
    EXPECT_TRUE(CommercialDatabase().IsOpen());
    EXPECT_TRUE(AccountingDatabase().IsOpen());
    char path[260] = {};
    EXPECT_EQ(GetLinkedCptaPath(path), 1);
    EXPECT_NE(std::string(path).find("_cpta.qcx"), std::string::npos) << path;
}

TEST_F(CompanyFile, AnExistingLinkOpensTheAccountingFileWithoutAsking)
{
    ASSERT_TRUE(OpenCompanyFile(cial.c_str(), 1, nullptr, nullptr, 1));
    char path[260];
    std::memset(path, 'x', sizeof path);
    LinkCptaDatabase((WorkFile("_gone.qcx")).c_str());
    EXPECT_EQ(GetLinkedCptaPath(path), 0);
    EXPECT_EQ(std::count(path, path + sizeof path, 0), 260);
    LinkCptaDatabase(cpta.c_str());
    EXPECT_EQ(GetLinkedCptaPath(path), 1);
    int created = -1;
    EXPECT_EQ(ChooseCptaDatabase(&created), 1); // no dialog: the watcher would fail the test
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(AccountingDatabase().IsOpen());
    EXPECT_EQ(AccountingDbHandle, AccountingDatabase().GetRef());
}

TEST_F(CompanyFile, ANewAccountingFileProposesThisYearAndChecksItsLengths)
{
    const std::string path = WorkFile("_new.qcx");
    DeleteFileA(path.c_str());
    const PACKEDDATE today = DateToday(nullptr, nullptr);
    PACKEDDATE shownStart = 0, shownEnd = 0;
    gxtest::ModalSteps steps("Nouveau fichier comptable");
    steps.Run({[&](HWND dlg) {
                   shownStart = DlgGetDate(dlg, 2101);
                   shownEnd = DlgGetDate(dlg, 2104);
                   gxtest::Shot(dlg, "new-accounting-file");
                   gxtest::SetText(dlg, 2116, "2");
                   boxes.Expect("comptes g", IDOK);
                   gxtest::Click(dlg, IDOK);
                   return true;
               },
               [&](HWND dlg) {
                   gxtest::SetText(dlg, 2116, "8");
                   gxtest::Click(dlg, IDOK);
                   return true;
               }},
              [&] { EXPECT_EQ(CreateCptaDatabase(path.c_str(), 400, 1, nullptr), 1); });
    EXPECT_EQ(shownStart, DateMake(1, 1, DateYear(today)));
    EXPECT_EQ(shownEnd, DateMake(31, 12, DateYear(today)));
    CCPTADATABASEAPPL db;
    ASSERT_EQ(OpenCptaDatabaseLogin(path.c_str(), 1, db, nullptr, nullptr, 0), 1);
    auto& dossier = dynamic_cast<CPTA::CPDOSSIER&>(db.GetVrac(CPTA::CPDOSSIER::VRAC_NUMBER));
    dossier.Read();
    EXPECT_EQ(dossier.GetD_LgCg(), 8);
    EXPECT_EQ(dossier.GetD_DebutExo(0), DateMake(1, 1, DateYear(today)));
    CloseBaseQuietly(db);

    // Cancelled: the file made for it is deleted, without a message.
    DeleteFileA(path.c_str());
    gxtest::ModalSteps cancel("Nouveau fichier comptable");
    cancel.Run({[&](HWND dlg) {
                   gxtest::Click(dlg, IDCANCEL);
                   return true;
               }},
               [&] { EXPECT_EQ(CreateCptaDatabase(path.c_str(), 400, 1, nullptr), 0); });
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CompanyFile, ThePreferencesDialogBoundsWhatTheFileAllows)
{
    // No company: the margin and stock checks are off and disabled.
    UserPrefs.marginDisplay = 1;
    UserPrefs.stockDisplay = 1;
    UserPrefs.pollingInterval = 9;
    UserPrefs.deleteConfirmation = 2;
    bool marginEnabled = true, stockEnabled = true;
    gxtest::ModalSteps steps("Pr\xe9"
                             "f\xe9rences");
    steps.Run({[&](HWND dlg) {
                  marginEnabled = IsWindowEnabled(gxtest::Item(dlg, 5754));
                  stockEnabled = IsWindowEnabled(gxtest::Item(dlg, 5755));
                  gxtest::Shot(dlg, "preferences");
                  gxtest::SetText(dlg, 5789, "0");
                  gxtest::Click(dlg, IDOK);
                  return true;
              }},
              [&] { EXPECT_EQ(PrefDialogOpen(), 1); });
    EXPECT_FALSE(marginEnabled);
    EXPECT_FALSE(stockEnabled);
    EXPECT_EQ(UserPrefs.marginDisplay, 0);
    EXPECT_EQ(UserPrefs.stockDisplay, 0);
    EXPECT_EQ(UserPrefs.pollingInterval, 5);    // 0 entered
    EXPECT_EQ(UserPrefs.deleteConfirmation, 2); // its three states kept

    // Cancel changes nothing.
    gxtest::ModalSteps cancel("Pr\xe9"
                              "f\xe9rences");
    cancel.Run({[&](HWND dlg) {
                   gxtest::SetText(dlg, 5789, "30");
                   gxtest::Click(dlg, IDCANCEL);
                   return true;
               }},
               [&] { EXPECT_EQ(PrefDialogOpen(), 2); });
    EXPECT_EQ(UserPrefs.pollingInterval, 5);
}

} // namespace
