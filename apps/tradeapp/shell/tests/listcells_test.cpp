// The cells the application gives the database toolkit's record lists,
// column by column, on a company made for the test.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cial/f_agenda.h"
#include "cial/f_artclient.h"
#include "cial/f_artcompo.h"
#include "cial/f_artfourniss.h"
#include "cial/f_article.h"
#include "cial/f_artprix.h"
#include "cial/f_famcompta.h"
#include "cial/f_nomenclat.h"
#include "cial/f_ressourceprod.h"
#include "cial/f_tarif.h"
#include "cial/f_tarifgam.h"
#include "companytest.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_enumanal.h"
#include "cpta/f_modeleg.h"
#include "cpta/f_pays.h"
#include "cpta/f_taxe.h"
#include "gxtk/text/dates.h"
#include "tradeshell/listcells.h"
#include "tradeshell/valuecells.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"

namespace {

class ListCells : public tradestatetest::COMPANYTEST {
protected:
    ListCells() : COMPANYTEST("tradeshell_work", "listcells") {}
    LISTCELL Cell(bool accounting, int16_t file, int16_t column, const void* record, int16_t list = 0)
    {
        LISTCELL c{};
        EXPECT_TRUE(ListCellContent(accounting, file, list, column, record, c));
        return c;
    }
};

TEST_F(ListCells, ItemColumnsByList)
{
    CIAL::CFARTICLE a(&Cial());
    a.SetAR_Ref("VIS");
    a.SetAR_Design("Vis à bois");
    a.SetAR_PrixAch(12.5);
    a.SetAR_UniteVen(2);
    std::memcpy(CialParameterImage(3) + 22, "Boîte", 6); // the second unit
    const void* r = a.GetImage();
    // A plain item: bitmap 4408 in the general lists, none in the lists of
    // bills of materials.
    EXPECT_EQ(Cell(false, 11, 1, r).bitmap, 4408);
    EXPECT_EQ(Cell(false, 11, 1, r, 17526).bitmap, 0);
    EXPECT_EQ(Cell(false, 11, 1, r, 17563).bitmap, 0);
    EXPECT_STREQ(Cell(false, 11, 2, r).text, "VIS");
    EXPECT_STREQ(Cell(false, 11, 3, r, 17526).text, "Vis à bois");
    EXPECT_STREQ(Cell(false, 11, 5, r).text, "Boîte");
    EXPECT_STREQ(Cell(false, 11, 11, r).text, "") << "no sale price";
    LISTCELL price = Cell(false, 11, 10, r);
    EXPECT_TRUE(price.right);
    EXPECT_NE(std::string(price.text).find("12"), std::string::npos) << price.text;
    EXPECT_STREQ(Cell(false, 11, 8, r, 17526).text, price.text) << "the purchase price moves to column 8";
    // Columns outside the file's draw an empty cell.
    for (int16_t col : {int16_t(0), int16_t(16), int16_t(-1)}) {
        LISTCELL c = Cell(false, 11, col, r);
        EXPECT_STREQ(c.text, "") << col;
        EXPECT_EQ(c.bitmap, 0) << col;
    }
    EXPECT_STREQ(Cell(false, 11, 13, r, 17526).text, "");
}

TEST_F(ListCells, AccountingRowsAgendaAndAccounts)
{
    CIAL::CFFAMCOMPTA row(&Cial());
    row.SetFA_CodeFamille("FAM");
    row.SetFCP_Type(1);
    row.SetFCP_Champ(2);
    row.SetCPT_CompteG("60100000");
    std::memcpy(CialParameterImage(16) + 360 + 36, "Achats France", 14);
    EXPECT_STREQ(Cell(false, 9, 2, row.GetImage()).text, "Achats France");
    EXPECT_STREQ(Cell(false, 9, 3, row.GetImage()).text, "60100000");

    CIAL::CFAGENDA event(&Cial());
    event.SetAG_Domaine(1);
    event.SetAG_Interes("CLIENT1");
    event.SetAD_Evenem("Visite");
    EXPECT_STREQ(Cell(false, 28, 2, event.GetImage()).text, "CLIENT1");
    EXPECT_STREQ(Cell(false, 28, 4, event.GetImage()).text, "") << "no event type";
    EXPECT_STREQ(Cell(false, 28, 5, event.GetImage()).text, "Visite");
    // The period's picture tells its pattern.
    const PACKEDDATE day = DateToday(nullptr, nullptr), later = static_cast<PACKEDDATE>(day + 1);
    const struct {
        PACKEDDATE start, end;
        uint16_t bitmap;
    } periods[] = {{day, day, 14501}, {0, day, 14502}, {day, 0, 14503}, {day, later, 14504}, {0, 0, 0}};
    for (const auto& p : periods) {
        event.SetAG_Debut(p.start);
        event.SetAG_Fin(p.end);
        EXPECT_EQ(Cell(false, 28, 3, event.GetImage()).bitmap, p.bitmap) << p.start << "-" << p.end;
    }

    CPTA::CFCOMPTEG account(&Cpta());
    account.SetCG_Num("401000");
    EXPECT_EQ(Cell(true, 1, 1, account.GetImage()).bitmap, 2374);
    EXPECT_STREQ(Cell(true, 1, 6, account.GetImage()).text, "") << "no reporting account";
    CPTA::CFCOMPTET tiers(&Cpta());
    tiers.SetCT_Num("CLIENT1");
    EXPECT_STREQ(Cell(true, 10, 1, tiers.GetImage()).text, "CLIENT1");
    EXPECT_STREQ(Cell(true, 10, 19, tiers.GetImage()).text, "") << "no representative";

    LISTCELL none{};
    EXPECT_FALSE(ListCellContent(false, 45, 0, 1, row.GetImage(), none)) << "a file without columns";
}

TEST_F(ListCells, ValuesOfTheFieldsTheApplicationKeeps)
{
    std::memcpy(CialParameterImage(16) + 360, "Achats France", 14); // first purchase category
    std::memcpy(CialParameterImage(16), "Ventes France", 14);       // first sale category
    const int16_t two = 2, zero = 0, seven = 7;
    const struct {
        bool accounting;
        int16_t file, list;
        uint16_t id;
        const void* value;
        const char* text;
    } cases[] = {
        {false, 11, 0, 0x0619, &two, "Oui"}, // any nonzero flag is yes
        {false, 11, 0, 0x0619, &zero, "Non"},
        {false, 11, 0, 0x0607, &seven, "7"},
        {false, 11, 0, 0x0602, "Vis à bois", "Vis à bois"},
        {true, 10, 17529, 0x021A, &zero, "Achats France"}, // a supplier list
        {true, 10, 17528, 0x021A, &zero, "Ventes France"},
        {true, 1, 0, 0x0117, &zero, "Aucune"},
        {false, 11, 0, 0x0601, "VIS", ""}, // drawn by the toolkit itself
        {false, 11, 0, 0x8045, "x", ""},   // beyond the items' free fields
    };
    for (const auto& c : cases) {
        char text[256] = {};
        ValueCellText(c.accounting, c.file, c.list, c.id, c.value, text);
        EXPECT_STREQ(text, c.text) << std::hex << c.id;
    }
}

class ProductCells : public ListCells {
protected:
    void AddItem(const char* ref, const char* design, double purchase, double sale, double standard = 0)
    {
        CIAL::CFARTICLE a(&Cial());
        a.SetAR_Ref(ref);
        a.SetAR_Design(design);
        a.SetFA_CodeFamille("FAM");
        a.SetAR_PrixAch(purchase);
        a.SetAR_PrixVen(sale);
        a.SetAR_CoutStd(standard);
        a.Write();
    }
    static bool Holds(const LISTCELL& c, const char* part) { return std::strstr(c.text, part) != nullptr; }
};

TEST_F(ProductCells, ItemRowsOfSuppliersAndCustomers)
{
    AddItem("VIS", "Vis à bois", 4, 10);
    CIAL::CFARTFOURNISS s(&Cial());
    s.SetAR_Ref("VIS");
    s.SetCT_Num("FOURN1");
    s.SetAF_RefFourniss("V-100");
    s.SetAF_PrixAch(3.25);
    s.SetAF_Principal(1);
    const void* r = s.GetImage();
    EXPECT_EQ(Cell(false, 14, 1, r).bitmap, 4407) << "the main supplier";
    EXPECT_STREQ(Cell(false, 14, 2, r).text, "FOURN1");
    EXPECT_STREQ(Cell(false, 14, 4, r).text, "V-100");
    LISTCELL price = Cell(false, 14, 5, r);
    EXPECT_TRUE(price.right);
    EXPECT_TRUE(Holds(price, "3,25")) << price.text;
    EXPECT_STREQ(Cell(false, 14, 6, r).text, "") << "no discount";
    s.SetAF_Remise(5);
    EXPECT_TRUE(Holds(Cell(false, 14, 6, r), "5")) << Cell(false, 14, 6, r).text;
    EXPECT_TRUE(Holds(Cell(false, 14, 6, r), "%"));
    s.SetAF_QteMont(1);
    EXPECT_STREQ(Cell(false, 14, 6, r).text, "Qt\xE9") << "the discount depends on the quantity";
    // A priced range tariff of the item and supplier replaces the price.
    CIAL::CFTARIFGAM g(&Cial());
    g.SetAR_Ref("VIS");
    g.SetTG_RefCF("FOURN1");
    g.SetAG_No1(1);
    g.SetTG_Prix(2.5);
    g.Write();
    EXPECT_STREQ(Cell(false, 14, 5, r).text, "Variable");

    CIAL::CFARTCLIENT c(&Cial());
    c.SetAR_Ref("VIS");
    c.SetCT_Num("CLIENT1");
    c.SetAC_PrixVen(9);
    EXPECT_STREQ(Cell(false, 15, 1, c.GetImage()).text, "CLIENT1");
    EXPECT_STREQ(Cell(false, 15, 2, c.GetImage()).text, "VIS");
    EXPECT_TRUE(Holds(Cell(false, 15, 4, c.GetImage()), "9")) << Cell(false, 15, 4, c.GetImage()).text;
    // No price of its own: the item's sale price.
    c.SetAC_PrixVen(0);
    EXPECT_TRUE(Holds(Cell(false, 15, 4, c.GetImage()), "10")) << Cell(false, 15, 4, c.GetImage()).text;
    EXPECT_TRUE(Cell(false, 15, 5, c.GetImage()).right);
}

TEST_F(ProductCells, BillsOfMaterialsAndRoutings)
{
    AddItem("ARMOIRE", "Armoire", 0, 300);
    AddItem("PLANCHE", "Planche", 5, 15, 7.5);
    CIAL::CFNOMENCLAT n(&Cial());
    n.SetAR_Ref("ARMOIRE");
    n.SetNO_RefDet("PLANCHE");
    n.SetNO_Qte(4);
    n.SetNO_Type(1);
    const void* r = n.GetImage();
    const struct {
        int16_t column;
        const char* text;
        uint16_t bitmap;
    } cases[] = {
        {1, "ARMOIRE", 0}, {2, "Armoire", 0}, {3, "PLANCHE", 0}, {4, "Planche", 0},
        {6, "4", 0},       {8, "", 4883},     {9, "7,5", 0},     {10, "15", 0},
    };
    for (const auto& c : cases) {
        const LISTCELL cell = Cell(false, 20, c.column, r);
        EXPECT_TRUE(Holds(cell, c.text)) << c.column << ": " << cell.text;
        EXPECT_EQ(cell.bitmap, c.bitmap) << c.column;
    }
    // A component of a range: the standard cost of the range pair, else the
    // unit cost (the item's purchase price here).
    n.SetAG_No1(3);
    EXPECT_TRUE(Holds(Cell(false, 20, 9, r), "5,")) << Cell(false, 20, 9, r).text;
    CIAL::CFARTPRIX p(&Cial());
    p.SetAR_Ref("PLANCHE");
    p.SetAG_No1(3);
    p.SetAR_CoutStd(6.75);
    p.Write();
    EXPECT_TRUE(Holds(Cell(false, 20, 9, r), "6,75")) << Cell(false, 20, 9, r).text;
    n.SetNO_Qte(0);
    EXPECT_STREQ(Cell(false, 20, 6, r).text, "") << "no quantity";

    CIAL::CFRESSOURCEPROD res(&Cial());
    res.SetRP_Code("SCIE");
    res.SetRP_Intitule("Scie circulaire");
    res.SetRP_CoutStd(30);
    res.Write();
    CIAL::CFARTCOMPO op(&Cial());
    op.SetAR_Ref("ARMOIRE");
    op.SetRP_Code("SCIE");
    op.SetAT_Type(2);
    op.SetAT_Temps(HMSTIME{0, 30, 1});
    op.SetAT_Description("Découpe\r\ndes planches");
    EXPECT_STREQ(Cell(false, 66, 2, op.GetImage()).text, "Armoire");
    EXPECT_STREQ(Cell(false, 66, 4, op.GetImage()).text, "SCIE Scie circulaire");
    EXPECT_STREQ(Cell(false, 66, 5, op.GetImage()).text, "Découpe  des planches") << "line breaks as blanks";
    EXPECT_EQ(Cell(false, 66, 6, op.GetImage()).bitmap, 4884);
    EXPECT_TRUE(Holds(Cell(false, 66, 8, op.GetImage()), "45")) << "an hour and a half at 30";
    op.SetAT_Description(std::string(250, 'x').c_str());
    EXPECT_EQ(std::strlen(Cell(false, 66, 5, op.GetImage()).text), 240u);
}

TEST_F(ProductCells, ResourcesAndTariffScales)
{
    CIAL::CFRESSOURCEPROD res(&Cial());
    res.SetRP_Code("FOUR");
    res.SetRP_Type(2);
    res.SetRP_TypeCapacite(1);
    res.SetRP_Sommeil(1);
    const void* r = res.GetImage();
    EXPECT_EQ(Cell(false, 65, 1, r).bitmap, 11512);
    EXPECT_STREQ(Cell(false, 65, 2, r).text, "FOUR");
    EXPECT_STREQ(Cell(false, 65, 6, r).text, "") << "no revision date";
    EXPECT_EQ(Cell(false, 65, 9, r).bitmap, 9301);
    EXPECT_STREQ(Cell(false, 65, 11, r).text, "Semaine");

    PACKEDDATE today = DateToday(nullptr, nullptr);
    char shown[32] = {};
    DateToText(today, shown);
    CIAL::CFTARIF t(&Cial());
    t.SetTF_Intitule("Barème");
    t.SetTF_Debut(today);
    t.SetREM_Valeur(0, 5);
    t.SetREM_Type(0, 1); // a percentage
    // By scale type: where the start date lies, and what the second column is.
    const struct {
        int16_t type, party, dateColumn;
        const char* second;
    } cases[] = {
        {0, 1, 3, "Equipe commerciale"},
        {0, 0, 3, "Repr\xE9sentant"},
        {1, 2, 2, nullptr},
        {2, 3, 3, "5%"},
    };
    for (const auto& c : cases) {
        t.SetTF_Type(c.type);
        t.SetTF_Interes(c.party);
        EXPECT_STREQ(Cell(false, 31, 1, t.GetImage()).text, "Barème") << c.type;
        EXPECT_STREQ(Cell(false, 31, c.dateColumn, t.GetImage()).text, shown) << c.type;
        EXPECT_STREQ(Cell(false, 31, c.dateColumn + 1, t.GetImage()).text, "") << "no end: " << c.type;
        if (c.second) {
            EXPECT_TRUE(Holds(Cell(false, 31, 2, t.GetImage()), c.second))
                << c.type << ": " << Cell(false, 31, 2, t.GetImage()).text;
        }
        EXPECT_STREQ(Cell(false, 31, c.dateColumn + 2, t.GetImage()).text, "") << "beyond: " << c.type;
    }
}

TEST_F(ListCells, TaxesGridModelsAnalyticValuesAndCountries)
{
    CPTA::CFTAXE tax(&Cpta());
    tax.SetTA_Code("C20");
    tax.SetTA_Sens(1);
    tax.SetTA_Type(1);
    tax.SetTA_Provenance(2);
    tax.SetTA_Assujet(100);
    const struct {
        int16_t kind;
        double rate;
        const char *number, *unit;
    } rates[] = {
        {0, 20, "20,00", " %"},
        {1, 12.5, "12,50", ""},
        {2, 1.5, "1,5", " F/U"},
    };
    for (const auto& c : rates) {
        tax.SetTA_TTaux(c.kind);
        tax.SetTA_Taux(c.rate);
        const LISTCELL cell = Cell(true, 18, 5, tax.GetImage());
        const std::string text = cell.text;
        EXPECT_TRUE(cell.right);
        EXPECT_NE(text.find(c.number), std::string::npos) << c.kind << ": " << text;
        if (*c.unit) {
            EXPECT_EQ(text.substr(text.size() - std::strlen(c.unit)), c.unit) << c.kind;
        }
    }
    EXPECT_EQ(Cell(true, 18, 1, tax.GetImage()).bitmap, 2386);
    EXPECT_STREQ(Cell(true, 18, 7, tax.GetImage()).text, "Encaissement");
    EXPECT_STREQ(Cell(true, 18, 8, tax.GetImage()).text, "Importation");
    EXPECT_STREQ(Cell(true, 18, 9, tax.GetImage()).text, "100,00 %");

    CPTA::CFMODELEG grid(&Cpta());
    grid.SetMG_Type(1);
    EXPECT_EQ(Cell(true, 27, 1, grid.GetImage()).bitmap, 2387);
    EXPECT_EQ(Cell(true, 27, 3, grid.GetImage()).bitmap, 0) << "no shortcut";
    grid.SetMG_Raccourci("AB");
    EXPECT_EQ(Cell(true, 27, 3, grid.GetImage()).bitmap, 2350);
    EXPECT_STREQ(Cell(true, 27, 3, grid.GetImage()).text, "AB");

    // The second plan is "Activités", its third break "Atelier".
    std::memcpy(CptaParameterImage(1) + 210, "Activités", 10);
    std::memcpy(CptaParameterImage(1) + 210 + 36 + 2 * 26, "Atelier", 8);
    CPTA::CFENUMANAL value(&Cpta());
    value.SetN_Analytique(2);
    value.SetEA_Rupture(3);
    value.SetEA_Num("AT01");
    EXPECT_STREQ(Cell(true, 47, 1, value.GetImage()).text, "Activités");
    EXPECT_STREQ(Cell(true, 47, 2, value.GetImage()).text, "Atelier");
    EXPECT_STREQ(Cell(true, 47, 3, value.GetImage()).text, "AT01");
    value.SetN_Analytique(0);
    EXPECT_STREQ(Cell(true, 47, 1, value.GetImage()).text, "") << "no plan";
    EXPECT_STREQ(Cell(true, 47, 2, value.GetImage()).text, "");

    CPTA::CFPAYS country(&Cpta());
    country.SetPA_Assurance(1.25);
    EXPECT_TRUE(Cell(true, 48, 4, country.GetImage()).right);
    EXPECT_NE(std::string(Cell(true, 48, 4, country.GetImage()).text).find("1,25"), std::string::npos);
}

} // namespace
