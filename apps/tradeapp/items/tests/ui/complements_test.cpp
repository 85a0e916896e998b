// The complements page of the item window driven through its messages: the
// fields written when the page is left (nothing when none changed), a bar
// code another item carries refused, glossaries attached in their order
// (before the selected row, or after the last), created when asked,
// refused when the item carries them already and removed, and one model
// kept per domain.
#include <string>

#include "cial/f_artgloss.h"
#include "cial/f_artmodele.h"
#include "cial/f_glossaire.h"
#include "cial/f_modele.h"
#include "gxtest/gui.h"
#include "gxtest/shot.h"
#include "gxtk/controls/pict.h"
#include "gxtk/controls/pop.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "itemuitest.h"
#include "recordtest.h"
#include "tradeitems/complements.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/mediapage.h"
#include "tradeitems/statpage.h"
#include "tradestate/userprefs.h"
#include "vodex/intf/objfile.h"

using namespace itemuitest;

namespace {

using A = CIAL::CFARTICLE;
using AG = CIAL::CFARTGLOSS;
using AM = CIAL::CFARTMODELE;

class Complements : public ItemWindowTest {
protected:
    void SetUp() override
    {
        ItemWindowTest::SetUp();
        ASSERT_EQ(0, PictRegister());
        for (auto [id, proc] : {std::pair<int16_t, WINPROC>{ITEM_COMPLEMENTS_PAGE, ArticleComplementsProc},
                                {ITEM_MEDIA_PAGE, ArticleMediaProc},
                                {ITEM_STAT_PAGE, ItemStatPageProc}})
            ASSERT_EQ(0, WinRegisterProc(id, proc));
        AddFamily("FAM");
        position = AddItem("ART", "Article");
        ItemLastPage = ITEM_COMPLEMENTS_PAGE;
        UserPrefs.deleteConfirmation = 0;
    }
    void TearDown() override
    {
        ItemLastPage = ITEM_CARD_WINDOW;
        ItemWindowTest::TearDown();
        PictUnregister();
    }
    HWND Open()
    {
        HWND page = ArticleOpenCard({position, 1});
        gxtest::Pump(20);
        return page;
    }
    void AddGlossary(const char* title)
    {
        CIAL::CFGLOSSAIRE g(&company.Cial());
        g.SetGL_Intitule(title);
        g.Write();
    }
    void AddModel(const char* title)
    {
        CIAL::CFMODELE m(&company.Cial());
        m.SetMO_Intitule(title);
        m.Write();
    }
    // The title typed in the entry, then OK.
    static void Attach(HWND page, const char* title)
    {
        SetFocus(gxtest::Item(page, 4561));
        gxtest::SetText(page, 4561, title);
        gxtest::GxCommand(page, 1, 0);
        gxtest::Pump(10);
    }
    // The item's glossary titles in their order, with their numbers.
    std::string Glossaries()
    {
        std::string out;
        AG row(nullptr);
        std::memcpy(row.GetImage(), "ART", 3);
        for (short rc = VX_Acces(CommercialDbHandle, 12, 75, row.GetImage());
             rc != -1 && !VX_GetFI(CommercialDbHandle, AG::FILE_NUMBER) &&
             std::string(row.GetAR_Ref()) == "ART";
             rc = VX_Acces(CommercialDbHandle, 8, 75, row.GetImage())) {
            CIAL::CFGLOSSAIRE g(nullptr);
            *reinterpret_cast<int32_t*>(g.GetImage()) = static_cast<int32_t>(row.GetGL_No());
            VX_Acces(CommercialDbHandle, 12, 82, g.GetImage());
            out += std::to_string(row.GetAGL_Num()) + ":" + g.GetGL_Intitule() + " ";
        }
        return out;
    }
    size_t Count(short file) { return company.Cial().GetFile(file).GetNbElem(); }
    static A Item()
    {
        A a(nullptr);
        VX_SetRecordPos(CommercialDbHandle, 21, PositionOf("ART"), a.GetImage());
        return a;
    }

    uint32_t position = 0;
};

} // namespace

TEST_F(Complements, TheFieldsAreWrittenWhenThePageIsLeft)
{
    HWND page = Open();
    ASSERT_TRUE(page);
    EXPECT_EQ(ITEM_COMPLEMENTS_PAGE, WinGetTemplateId(page));
    vxmodeltest::Notices().clear();
    EXPECT_EQ(0, SendMessageA(page, GXM_QUERYCLOSE, 0, 0));
    EXPECT_TRUE(vxmodeltest::Notices().empty()); // nothing changed, nothing written

    gxtest::SetText(page, 4541, "Item in English");
    gxtest::SetText(page, 4548, "EDI-1");
    gxtest::SetText(page, 4557, "Belgique");
    DlgSetModified(page, 4541, 1);
    gxtest::Shot(page, "itemcomplements_fields");
    EXPECT_EQ(0, SendMessageA(page, GXM_QUERYCLOSE, 0, 0));
    const A item = Item();
    EXPECT_STREQ("Item in English", item.GetAR_Langue1());
    EXPECT_STREQ("EDI-1", item.GetED_Code1());
    EXPECT_STREQ("Belgique", item.GetAR_Pays());
    WinClose(page);
}

TEST_F(Complements, ABarCodeOfAnotherItemIsRefusedAndNothingIsWritten)
{
    {
        A other(&company.Cial());
        other.SetAR_Ref("AUTRE");
        other.SetAR_Design("Autre");
        other.SetFA_CodeFamille("FAM");
        other.SetAR_CodeBarre("3000000000001");
        other.Write();
    }
    HWND page = Open();
    ASSERT_TRUE(page);
    gxtest::SetText(page, 4553, "3000000000001");
    gxtest::SetText(page, 4541, "English");
    DlgSetModified(page, 4553, 1);
    boxes.Expect("3000000000001", IDOK);
    EXPECT_EQ(1, SendMessageA(page, GXM_QUERYCLOSE, 0, 0));
    EXPECT_STREQ("", Item().GetAR_Langue1());
    gxtest::SetText(page, 4553, "3000000000002");
    EXPECT_EQ(0, SendMessageA(page, GXM_QUERYCLOSE, 0, 0));
    EXPECT_STREQ("3000000000002", Item().GetAR_CodeBarre());
    WinClose(page);
}

TEST_F(Complements, GlossariesAreAttachedInTheirOrderCreatedWhenAskedAndRemoved)
{
    for (const char* title : {"Alpha", "Beta", "Gamma"}) AddGlossary(title);
    HWND page = Open();
    ASSERT_TRUE(page);
    HWND list = gxtest::Item(page, 4563);
    for (const char* title : {"Alpha", "Beta", "Gamma"}) Attach(page, title);
    EXPECT_EQ("1:Alpha 2:Beta 3:Gamma ", Glossaries());
    EXPECT_EQ(3, ListGetRowCount(list));
    EXPECT_EQ("", gxtest::Text(page, 4561));

    // Before the selected second row: a new glossary, created on Yes.
    ListSelectOnlyRow(list, 1, 0);
    boxes.Expect("Delta", IDYES);
    Attach(page, "Delta");
    EXPECT_EQ("1:Alpha 2:Delta 3:Beta 4:Gamma ", Glossaries());
    EXPECT_EQ(4u, Count(CIAL::CFGLOSSAIRE::FILE_NUMBER));
    // No creates nothing and attaches nothing.
    boxes.Expect("Epsilon", IDNO);
    Attach(page, "Epsilon");
    EXPECT_EQ(4u, Count(CIAL::CFGLOSSAIRE::FILE_NUMBER));
    // A glossary the item carries already.
    boxes.Expect("Alpha", IDOK);
    Attach(page, "Alpha");
    EXPECT_EQ(4u, Count(AG::FILE_NUMBER));
    gxtest::Shot(page, "itemcomplements_glossaries");

    // The middle row goes; the next one attached comes after the last.
    ListSelectOnlyRow(list, 1, 0);
    gxtest::GxCommand(page, 153, 0);
    EXPECT_EQ("1:Alpha 3:Beta 4:Gamma ", Glossaries());
    Attach(page, "Delta");
    EXPECT_EQ("1:Alpha 3:Beta 4:Gamma 5:Delta ", Glossaries());
    WinClose(page);
}

TEST_F(Complements, AGlossaryShortcutTypedInTheEntryGivesItsTitle)
{
    {
        CIAL::CFGLOSSAIRE g(&company.Cial());
        g.SetGL_Intitule("Livraison offerte");
        g.SetGL_Raccourci("LIV");
        g.Write();
    }
    HWND page = Open();
    ASSERT_TRUE(page);
    struct CASE {
        const char* typed;
        bool inEntry;
        const char* shown;
    } cases[] = {{"LIV", true, "Livraison offerte"}, {"XYZ", true, ""}, {"LIV", false, ""}};
    for (const CASE& c : cases) {
        gxtest::SetText(page, 4561, "");
        SetFocus(gxtest::Item(page, c.inEntry ? 4561 : 4541));
        SendMessageA(page, GXM_CTRLSHIFTTEXT, 0, reinterpret_cast<LPARAM>(c.typed));
        EXPECT_EQ(c.shown, gxtest::Text(page, 4561)) << c.typed << c.inEntry;
    }
    WinClose(page);
}

TEST_F(Complements, TheEntryAndTheListsTakeOnlyTheRecordsOfTheirTab)
{
    HWND page = Open();
    ASSERT_TRUE(page);
    struct CASE {
        short tab;
        int control;
        short file;
        bool taken;
    } cases[] = {
        {541, 4561, CIAL::CFGLOSSAIRE::FILE_NUMBER, true}, {541, 4561, CIAL::CFMODELE::FILE_NUMBER, false},
        {541, 4563, CIAL::CFGLOSSAIRE::FILE_NUMBER, true}, {541, 4563, A::FILE_NUMBER, false},
        {542, 4561, CIAL::CFMODELE::FILE_NUMBER, true},    {542, 4561, CIAL::CFGLOSSAIRE::FILE_NUMBER, false},
        {542, 4671, CIAL::CFMODELE::FILE_NUMBER, true},
    };
    for (const CASE& c : cases) {
        TabSelectPage(gxtest::Item(page, 4670), c.tab);
        gxtest::GxCommand(page, c.tab, 0);
        LISTREQ_CANDROP query{LREQ_CANDROP, 0, CommercialDbHandle, c.file};
        EXPECT_EQ(c.taken, SendMessageA(page, GXM_COMMAND, c.control, reinterpret_cast<LPARAM>(&query)) != 0)
            << c.tab << " " << c.control << " " << c.file;
    }
    WinClose(page);
}

TEST_F(Complements, AnItemKeepsOneModelPerDomain)
{
    AddModel("Facture simple");
    AddModel("Facture export");
    HWND page = Open();
    ASSERT_TRUE(page);
    TabSelectPage(gxtest::Item(page, 4670), 542);
    gxtest::GxCommand(page, 542, 0);
    EXPECT_TRUE(IsWindowVisible(gxtest::Item(page, 4671)));
    EXPECT_FALSE(IsWindowVisible(gxtest::Item(page, 4563)));
    Attach(page, "Facture simple");
    Attach(page, "Facture export");
    ASSERT_EQ(1u, Count(AM::FILE_NUMBER));
    AM row(nullptr);
    std::memcpy(row.GetImage(), "ART", 3);
    ASSERT_EQ(0, VX_Acces(CommercialDbHandle, 12, 77, row.GetImage()));
    CIAL::CFMODELE model(nullptr);
    *reinterpret_cast<int32_t*>(model.GetImage()) = static_cast<int32_t>(row.GetMO_No());
    VX_Acces(CommercialDbHandle, 12, 200, model.GetImage());
    EXPECT_STREQ("Facture export", model.GetMO_Intitule());
    // Another domain takes a row of its own.
    PopSetCur(gxtest::Item(page, 4672), 1);
    SetFocus(gxtest::Item(page, 4561));
    gxtest::SetText(page, 4561, "Facture simple");
    ListClearSelection(gxtest::Item(page, 4671), FALSE);
    gxtest::GxCommand(page, 1, 0);
    EXPECT_EQ(2u, Count(AM::FILE_NUMBER));
    gxtest::Shot(page, "itemcomplements_models");
    WinClose(page);
}

TEST_F(Complements, TheWindowMovesBetweenItsPagesAndEachPageStoresItsFieldsWhenLeft)
{
    ItemLastPage = ITEM_CARD_WINDOW;
    HWND window = Open();
    ASSERT_TRUE(window);
    auto tab = [&](int16_t id) {
        int16_t code = 0;
        const LRESULT answer =
            SendMessageA(window, GXM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&code));
        gxtest::Pump(20);
        return answer;
    };
    EXPECT_EQ(0, tab(4452));
    EXPECT_EQ(ITEM_COMPLEMENTS_PAGE, WinGetTemplateId(window));
    gxtest::SetText(window, 4541, "English");
    DlgSetModified(window, 4541, 1);
    EXPECT_EQ(0, tab(4453));
    EXPECT_EQ(ITEM_MEDIA_PAGE, WinGetTemplateId(window));
    EXPECT_STREQ("English", Item().GetAR_Langue1());
    boxes.Expect("Fonction invalide", IDOK); // no SQL connection on a local base
    EXPECT_EQ(0, tab(4455));
    EXPECT_EQ(ITEM_STAT_PAGE, WinGetTemplateId(window));
    gxtest::Shot(window, "itempages_statistics");
    EXPECT_EQ(0, tab(4450));
    EXPECT_EQ(ITEM_CARD_WINDOW, WinGetTemplateId(window));
    EXPECT_EQ("ART", gxtest::Text(window, 4460));
    WinClose(window);
}

TEST_F(Complements, WithoutTheWriteRightEveryFieldIsDisabledAndNothingIsWritten)
{
    ASSERT_EQ(0, ProtInit());
    ASSERT_EQ(0, ProtApplyRight(nullptr, CommercialDbHandle, 4867, 0, PROT_NOWRITE));
    HWND page = Open();
    ASSERT_TRUE(page);
    for (int id : {4541, 4543, 4548, 4553, 4556, 4557, 4558, 4561, 4562})
        EXPECT_FALSE(IsWindowEnabled(gxtest::Item(page, id))) << id;
    EXPECT_EQ(2, SendMessageA(page, 28977, 0, 0));
    // A title typed anyway attaches nothing.
    AddModel("Facture simple");
    TabSelectPage(gxtest::Item(page, 4670), 542);
    gxtest::GxCommand(page, 542, 0);
    Attach(page, "Facture simple");
    EXPECT_EQ(0u, Count(AM::FILE_NUMBER));
    WinClose(page);
    ProtRemoveRights(nullptr, CommercialDbHandle);
    ProtTerm();
}
