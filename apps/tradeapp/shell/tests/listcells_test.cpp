// The cells the application gives the database toolkit's record lists,
// column by column, on a company made for the test.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cial/f_agenda.h"
#include "cial/f_article.h"
#include "cial/f_famcompta.h"
#include "companytest.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "tradeshell/listcells.h"
#include "tradeshell/valuecells.h"
#include "tradestate/cialcache.h"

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

} // namespace
