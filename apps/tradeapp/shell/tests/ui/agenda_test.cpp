// The agenda event window's save on the desk: the event window of the
// resource module, its controls filled as the user would, and the answer
// to "may the window close".
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_agenda.h"
#include "cial/f_agenda_indexes.h"
#include "cial/f_agendadet.h"
#include "cial/f_agendadet_indexes.h"
#include "companyhost.h"
#include "cpta/f_comptet.h"
#include "gxtest/boxwatch.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/controls/pop.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "tradeshell/agendasave.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

namespace {

constexpr int16_t kEventWindow = 14050;
constexpr int16_t kVisitField = 3;

class AgendaSave : public ToolkitTest {
protected:
    COMPANYHOST company{"agenda"};
    HWND screen = nullptr;

    void SetUp() override
    {
        ToolkitTest::SetUp();
        company.Open();
        screen = WinCreateFromTemplate(nullptr, kEventWindow, kEventWindow, desk, nullptr, 0, FALSE);
        ASSERT_TRUE(screen);
        AGENDAWINDATA data{};
        data.lockFlag = 1;
        data.typeFields[0] = kVisitField;
        ASSERT_EQ(WinAllocData(screen, sizeof data, &data), 0);
        Fill(IDC_AGENDA_DOMAIN, {"Dépôt", "Client", "Fournisseur", "Représentant", "Article"});
        Fill(IDC_AGENDA_TYPE, {"Visites"});
        Fill(IDC_AGENDA_PERIOD, {"Le", "Jusqu'au", "A partir du", "Du"});
        ShowWindow(screen, SW_SHOW);
        gxtest::Pump();
    }
    void TearDown() override
    {
        if (screen) WinClose(screen);
        gxtest::Pump();
        ToolkitTest::TearDown();
        company.Close();
    }
    void Fill(int16_t id, std::initializer_list<const char*> items)
    {
        HWND pop = DlgGetItem(screen, id);
        int16_t code = 0;
        for (const char* item : items) PopInsertItem(pop, code, 0, item, code), ++code;
        PopSetCur(pop, 0);
    }
    void Type(int16_t id, const char* text)
    {
        DlgSetText(screen, id, text);
        DlgSetModified(screen, id, 1);
    }
    void Customer(const char* number)
    {
        CPTA::CFCOMPTET t(&company.Cpta());
        t.SetCT_Num(number);
        t.SetCT_Intitule(number);
        t.SetCT_Type(0);
        ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, CPTA::CFCOMPTET::FILE_NUMBER, t.GetImage()), 0);
    }
    static unsigned long Count(short file, short index)
    {
        unsigned char row[512] = {};
        unsigned long n = 0;
        for (short mode = VXACC_FIRST;
             VX_Acces(CommercialDbHandle, mode, index, row) == 0 && VX_GetFI(CommercialDbHandle, file) == 0;
             mode = VXACC_NEXT)
            ++n;
        return n;
    }
    unsigned long Events() { return Count(CIAL::CFAGENDA::FILE_NUMBER, CIAL::CIAG_INTERES::INDEX_NUMBER); }
    unsigned long Names() { return Count(CIAL::CFAGENDADET::FILE_NUMBER, CIAL::CIAD_EVENEM::INDEX_NUMBER); }
};

TEST_F(AgendaSave, AnUnknownPartyKeepsTheWindowOpen)
{
    PopSetCur(DlgGetItem(screen, IDC_AGENDA_DOMAIN), AGENDA_CUSTOMER);
    Type(IDC_AGENDA_PARTY, "INCONNU");
    Type(IDC_AGENDA_NAME, "Rendez-vous");
    Type(IDC_AGENDA_FIRSTDATE, "171226");
    gxtest::Shot(screen, "agenda_unknown_party");
    boxes.Expect("INCONNU n'existe pas", IDOK);
    EXPECT_EQ(CreateAgendaEvent(screen), 1);
    EXPECT_EQ(Events(), 0u);
    EXPECT_TRUE(IsWindowEnabled(DlgGetItem(screen, IDC_AGENDA_PARTY)));
}

TEST_F(AgendaSave, ANewEventNameIsCreatedBeforeTheEvent)
{
    Customer("CLIENT1");
    PopSetCur(DlgGetItem(screen, IDC_AGENDA_DOMAIN), AGENDA_CUSTOMER);
    Type(IDC_AGENDA_PARTY, "CLIENT1");
    Type(IDC_AGENDA_NAME, "Rendez-vous");
    Type(IDC_AGENDA_FIRSTDATE, "171226");
    EnableWindow(DlgGetItem(screen, IDC_AGENDA_SECONDDATE), FALSE);
    Type(IDC_AGENDA_COMMENT, "Présentation du catalogue");
    gxtest::Shot(screen, "agenda_new_event");
    boxes.Expect("Rendez-vous", IDYES); // the name is new: create it
    ASSERT_EQ(CreateAgendaEvent(screen), 0);
    EXPECT_EQ(Names(), 1u);
    EXPECT_EQ(Events(), 1u);
    AGENDAWINDATA data{};
    WinGetData(screen, &data);
    EXPECT_NE(data.pos, 0u);
    EXPECT_FALSE(IsWindowEnabled(DlgGetItem(screen, IDC_AGENDA_PARTY)));
    // Stored as one day: start and end on the first date.
    CIAL::CFAGENDA stored(&company.Cial());
    ASSERT_EQ(
        VX_SetRecordPos(CommercialDbHandle, CIAL::CIAG_INTERES::INDEX_NUMBER, data.pos, stored.GetImage()),
        0);
    EXPECT_STREQ(stored.GetAG_Interes(), "CLIENT1");
    EXPECT_EQ(stored.GetAD_Champ(), kVisitField);
    EXPECT_NE(stored.GetAG_Debut(), 0);
    EXPECT_EQ(stored.GetAG_Debut(), stored.GetAG_Fin());
    // Unchanged since: closing writes nothing.
    EXPECT_EQ(CreateAgendaEvent(screen), 0);
    EXPECT_EQ(Events(), 1u);
    gxtest::Shot(screen, "agenda_saved_event");
}

TEST_F(AgendaSave, RefusingANewNameWritesNothing)
{
    Customer("CLIENT1");
    PopSetCur(DlgGetItem(screen, IDC_AGENDA_DOMAIN), AGENDA_CUSTOMER);
    Type(IDC_AGENDA_PARTY, "CLIENT1");
    Type(IDC_AGENDA_NAME, "Relance");
    Type(IDC_AGENDA_FIRSTDATE, "171226");
    boxes.Expect("Relance", IDNO);
    EXPECT_EQ(CreateAgendaEvent(screen), 1);
    EXPECT_EQ(Names(), 0u);
    EXPECT_EQ(Events(), 0u);
}

TEST_F(AgendaSave, AReadOnlyWindowWritesNothing)
{
    AGENDAWINDATA data{};
    WinGetData(screen, &data);
    data.lockFlag = 0;
    WinSetData(screen, &data);
    Type(IDC_AGENDA_PARTY, "X");
    EXPECT_EQ(CreateAgendaEvent(screen), 0);
    EXPECT_EQ(Events(), 0u);
}

TEST_F(AgendaSave, TheEventNamePickerReadsTheNamesOfTheEventType)
{
    for (const char* n : {"Relance", "Rendez-vous", "Visite"}) {
        CIAL::CFAGENDADET name(&company.Cial());
        name.SetAD_Champ(kVisitField);
        name.SetAD_Evenem(n);
        ASSERT_EQ(VX_Acces(CommercialDbHandle, VXACC_INSERT, CIAL::CFAGENDADET::FILE_NUMBER, name.GetImage()),
                  0);
    }
    uint32_t pos = 0;
    ASSERT_EQ(VX_GetRecordPos(CommercialDbHandle, CIAL::CFAGENDADET::FILE_NUMBER, &pos), 0);
    POPREQROW row{};
    row.code = POPN_ROWTEXT;
    row.position = pos;
    EXPECT_EQ(AgendaEventNameProc(screen, IDC_AGENDA_NAMEPICK, &row), 0);
    EXPECT_STREQ(row.text, "Visite");
    row.code = POPN_ROWCHOSEN;
    EXPECT_EQ(AgendaEventNameProc(screen, IDC_AGENDA_NAMEPICK, &row), 0);
    char text[64] = {};
    DlgGetTextN(screen, IDC_AGENDA_NAME, text, sizeof text);
    EXPECT_STREQ(text, "Visite");
    EXPECT_TRUE(DlgIsModified(screen, IDC_AGENDA_NAME));
    // Searching by the start of a name: "Re" finds a name, "X" none.
    POPREQPOSITION where{POPN_POSITION, CommercialDbHandle, CIAL::CFAGENDADET::FILE_NUMBER, 1, VXACC_FIRST};
    DlgSetText(screen, IDC_AGENDA_NAME, "Re");
    EXPECT_EQ(AgendaEventNameProc(screen, IDC_AGENDA_NAMEPICK, &where), 0);
    where.mode = VXACC_LAST;
    EXPECT_EQ(AgendaEventNameProc(screen, IDC_AGENDA_NAMEPICK, &where), 0);
    DlgSetText(screen, IDC_AGENDA_NAME, "X");
    EXPECT_EQ(AgendaEventNameProc(screen, IDC_AGENDA_NAMEPICK, &where), 1);
}

} // namespace
