// The logistics and accounting page of the item window driven through its
// messages: the options stored when the user moves to another page, a
// shortcut of another item refused, debit sale offered only where it may
// be, and accounting rows written only while they differ from the family's.
#include "itempagestest.h"

using namespace itempagestest;

namespace {

TEST_F(ItemPages, LogisticsPageStoresItsOptionsWhenTheUserMovesToTheStockPage)
{
    const uint32_t alpha = AddItem("ALPHA", "Vis inox");
    HWND page = OpenOn(LOGISTICS, alpha);
    ASSERT_TRUE(page);
    EXPECT_EQ(LOGISTICS, WinGetTemplateId(page));
    char title[128] = {};
    GetWindowTextA(page, title, sizeof title);
    EXPECT_STREQ("Article : ALPHA Vis inox", title);
    EXPECT_TRUE(IsWindowEnabled(DlgGetItem(page, 4519)))
        << "debit sale for an item without range or packaging";
    vxmodeltest::Notices().clear();
    EXPECT_EQ(0, SendMessageA(page, GXM_QUERYCLOSE, 0, 0));
    EXPECT_EQ(0u, ItemRewrites()) << "nothing modified, nothing written";

    Edit(page, 4506, "2,5");
    Edit(page, 4511, "VISX");
    Edit(page, 4516, "24");
    Tick(page, 4522);
    Tick(page, 4525);
    gxtest::Shot(page, "item_logistics_edited");
    ASSERT_EQ(0, Tab(page, 4454));
    EXPECT_EQ(STOCK, WinGetTemplateId(page)) << "the window became the stock page";
    const A a = Item("ALPHA");
    EXPECT_EQ(0, RealCompare(2.5, a.GetAR_PoidsNet()));
    EXPECT_STREQ("VISX", a.GetAR_Raccourci());
    EXPECT_EQ(24, a.GetAR_Garantie());
    EXPECT_EQ(1, a.GetAR_Escompte());
    EXPECT_EQ(1, a.GetAR_Sommeil());
    EXPECT_EQ(0, a.GetAR_HorsStat());
    EXPECT_EQ(1u, ItemRewrites());
    gxtest::Shot(page, "item_stock_after_logistics");
}

TEST_F(ItemPages, LogisticsPageRefusesAnotherItemsShortcutAndKeepsItsOwn)
{
    const uint32_t alpha = AddItem("ALPHA", "Vis");
    AddItem("BETA", "Ecrou");
    {
        A b(&company.Cial());
        CIAL::CIAR_REF(&company.Cial()).ReadEqual(b, "BETA");
        b.SetAR_Raccourci("ECR");
        b.Update();
        A a(&company.Cial());
        CIAL::CIAR_REF(&company.Cial()).ReadEqual(a, "ALPHA");
        a.SetAR_Raccourci("VIS");
        a.Update();
    }
    HWND page = OpenOn(LOGISTICS, alpha);
    ASSERT_TRUE(page);
    vxmodeltest::Notices().clear();
    Edit(page, 4511, "ECR");
    boxes.Expect("ECR", IDOK);
    EXPECT_EQ(1, SendMessageA(page, GXM_QUERYCLOSE, 0, 0));
    EXPECT_STREQ("VIS", Item("ALPHA").GetAR_Raccourci());
    EXPECT_EQ(0u, ItemRewrites());
    boxes.Expect("ECR", IDOK);
    EXPECT_EQ(1, Tab(page, 4454)) << "the page stays while its shortcut is refused";
    EXPECT_EQ(LOGISTICS, WinGetTemplateId(page));

    Edit(page, 4511, "VIS");
    Tick(page, 4524);
    EXPECT_EQ(0, SendMessageA(page, GXM_QUERYCLOSE, 0, 0)) << "its own shortcut again";
    EXPECT_EQ(1, Item("ALPHA").GetAR_HorsStat());
}

TEST_F(ItemPages, AccountingLinksWriteARowOnlyWhileTheItemDiffersFromItsFamily)
{
    {
        auto& categories =
            dynamic_cast<CIAL::CPCATCOMPTA&>(company.Cial().GetVrac(CIAL::CPCATCOMPTA::VRAC_NUMBER));
        categories.Read();
        categories.SetCA_ComptaVen(0, "France");
        categories.SetCA_ComptaAch(0, "Import");
        categories.Write();
        company.LoadCaches();
        CIAL::CFFAMCOMPTA f(&company.Cial());
        f.SetFA_CodeFamille("FAM");
        f.SetFCP_Type(0);
        f.SetFCP_Champ(1);
        f.SetCPT_CompteG("701000");
        f.SetCPT_Taxe1("C01");
        f.Write();
        for (const char* number : {"701000", "707000"}) {
            CPTA::CFCOMPTEG g(&company.Cpta());
            g.SetCG_Num(number);
            g.SetCG_Intitule(number[2] == '1' ? "Ventes" : "Ventes de marchandises");
            g.Write();
        }
        CPTA::CFCOMPTEG total(&company.Cpta());
        total.SetCG_Num("445710");
        total.SetCG_Type(1);
        total.SetCG_Intitule("TVA");
        total.Write();
        CPTA::CFTAXE t(&company.Cpta());
        t.SetTA_Code("C01");
        t.SetTA_Intitule("TVA collectee");
        t.SetTA_Taux(20);
        t.SetCG_Num("445710");
        t.Write();
    }
    const uint32_t alpha = AddItem("ALPHA", "Vis");
    HWND page = OpenOn(LOGISTICS, alpha);
    ASSERT_TRUE(page);
    HWND list = DlgGetItem(page, 4528);
    EXPECT_EQ(5, ListGetRowCount(list));
    EXPECT_EQ("701000", gxtest::Text(page, 4530)) << "the family's account, the item having no row";
    auto rows = [&] { return company.Cial().GetFile(24).GetNbElem(); };

    SetFocus(DlgGetItem(page, 4530));
    DlgSetText(page, 4530, "999");
    boxes.Expect("999", IDOK);
    SendMessageA(page, GXM_COMMAND, 1, 0);
    gxtest::Pump(10);
    EXPECT_EQ(0u, rows()) << "an account that does not exist is refused";

    SetFocus(DlgGetItem(page, 4530));
    DlgSetText(page, 4530, "701000");
    SendMessageA(page, GXM_COMMAND, 1, 0);
    EXPECT_EQ(0u, rows()) << "the family's own value writes nothing";

    SetFocus(DlgGetItem(page, 4530));
    DlgSetText(page, 4530, "707000");
    SendMessageA(page, GXM_COMMAND, 1, 0);
    gxtest::Pump(10);
    ASSERT_EQ(1u, rows());
    CIAL::CFARTCOMPTA row(nullptr);
    std::memcpy(row.GetImage(), "ALPHA", 6);
    VX_Acces(CommercialDbHandle, 12, 76, row.GetImage());
    EXPECT_STREQ("707000", row.GetCPT_CompteG());
    EXPECT_STREQ("C01", row.GetCPT_Taxe1()) << "the family's other values are kept in the row";
    EXPECT_EQ(0, row.GetACP_Type());
    EXPECT_EQ(1, row.GetACP_Champ());
    gxtest::Shot(page, "item_accounting_links");

    ListSelectOnlyRow(list, 0, 0);
    SendMessageA(page, GXM_COMMAND, 153, 0);
    gxtest::Pump(10);
    EXPECT_EQ(0u, rows()) << "restoring the last difference deletes the row";
    EXPECT_EQ("701000", gxtest::Text(page, 4530));

    // Accounts dragged from an accounting list onto the general account's row.
    LISTREQ_CANDROP accounts{LREQ_CANDROP, 0, AccountingDbHandle, 1},
        sections{LREQ_CANDROP, 0, AccountingDbHandle, 6};
    EXPECT_EQ(1, SendMessageA(page, GXM_COMMAND, 4528, reinterpret_cast<LPARAM>(&accounts)));
    EXPECT_EQ(0, SendMessageA(page, GXM_COMMAND, 4528, reinterpret_cast<LPARAM>(&sections)));
    EXPECT_EQ(1, SendMessageA(page, GXM_COMMAND, 4530, reinterpret_cast<LPARAM>(&accounts)))
        << "the entry too";
    auto drop = [&](const char* number) {
        CPTA::CFCOMPTEG g(nullptr);
        std::memcpy(g.GetImage(), number, 7);
        VX_Acces(AccountingDbHandle, 12, 1, g.GetImage());
        LISTEACHNOTE note{1339, 0, 0, 0, 0, nullptr, 0};
        VX_GetRecordPos(AccountingDbHandle, 1, &note.record);
        SendMessageA(page, GXM_COMMAND, 4528, reinterpret_cast<LPARAM>(&note));
    };
    drop("445710");
    EXPECT_EQ(0u, rows()) << "a total account is not a detail account";
    drop("707000");
    ASSERT_EQ(1u, rows());
    VX_Acces(CommercialDbHandle, 12, 76, row.GetImage());
    EXPECT_STREQ("707000", row.GetCPT_CompteG());
}

TEST_F(ItemPages, DebitSaleIsOfferedOnlyToItemsWithoutLotsPackagingOrRange)
{
    struct CASE {
        const char* reference;
        short tracking, packaging, range;
        bool offered;
    } cases[] = {
        {"LIBRE", 2, 0, 0, true},   {"SERIE", 1, 0, 0, false},  {"LOT", 5, 0, 0, false},
        {"CARTON", 2, 1, 0, false}, {"TAILLE", 2, 0, 1, false},
    };
    for (const CASE& c : cases) {
        const uint32_t item = AddItemWith(c.reference, [&](A& a) {
            a.SetAR_SuiviStock(c.tracking);
            a.SetAR_Condition(c.packaging);
            a.SetAR_Gamme1(c.range);
        });
        HWND page = OpenOn(LOGISTICS, item);
        ASSERT_TRUE(page) << c.reference;
        EXPECT_EQ(c.offered, IsWindowEnabled(DlgGetItem(page, 4519)) != 0) << c.reference;
    }
}

} // namespace
